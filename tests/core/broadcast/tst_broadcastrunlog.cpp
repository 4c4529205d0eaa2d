// The record of a broadcast run, and what Start and Resume make of it before anything is sent.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "broadcastrun.h"
#include "broadcastrunlog.h"
#include "deliveryresult.h"
#include "scriptedui.h"

using namespace trelvax;

namespace {
// The message holds quotes, a newline, CRLF and non-ASCII characters, so reading it back checks
// that the record's format keeps them; recipient i is r<i>@good.test with a name containing a
// comma.
BroadcastRunLog::Run runOf(const QString& document, int recipients) {
    BroadcastRunLog::Run run;
    run.document = document;
    run.started = QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC);
    run.message = {u"Midwest \"Machinery\""_qs, u"sales@dealer.test"_qs, u"Lathes\nand mills"_qs, u"HTML"_qs,
                   u"<p>Dear <name>,</p>\r\ncafé €"_qs};
    for (int i = 0; i < recipients; ++i)
        run.recipients.append({u"r%1@good.test"_qs.arg(i), u"Buyer, %1"_qs.arg(i)});
    return run;
}

// A record with the results given (recipient index -> code); `end` adds the closing line.
bool writeLog(const QString& path, const BroadcastRunLog::Run& run, const QList<QPair<int, int>>& results,
              bool end = false) {
    // Lock, create and commit must come in this order; the first failure returns false with
    // nothing more written.
    BroadcastRunLog log;
    QString error;
    if (!log.lock(path, &error) || !log.create(run, &error) || !log.commit(&error)) return false;
    // Each result names its recipient by index and address, so a reader can reject lines whose
    // pair does not match.
    for (const auto& [i, code] : results)
        if (!log.recordResult(i, run.recipients[i].email, code, &error)) return false;
    // Without the closing line the record stays unfinished.
    return !end || log.recordEnd(&error);
}
}  // namespace

class TestBroadcastRunLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What goes in comes back: the message and list as started, final results only, lines that
    // are not this run's or were cut short left out.
    void recordsAndReadsBack() {
        QTemporaryDir dir;
        const BroadcastRunLog::Run run = runOf(dir.filePath(u"Email.htm"_qs), 4);
        const QString path = BroadcastRunLog::pathFor(dir.path(), run.document);
        // The aborted result is not final, so reading back must leave it out.
        QVERIFY(writeLog(path, run, {{0, 0}, {1, 550}, {2, DeliveryResult::Aborted}}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        // Two lines for index 3 are appended: one with another address, one cut short without its
        // closing brace and newline; both must be ignored.
        f.write("{\"i\":3,\"e\":\"someone@else.test\",\"c\":0}\n{\"i\":3,\"e\":\"r3@good.test\",\"c\":0");
        f.close();

        const auto back = BroadcastRunLog::read(path);
        QVERIFY(back);
        QCOMPARE(back->document, run.document);
        QCOMPARE(back->started, run.started);
        QCOMPARE(back->message.fromName, run.message.fromName);
        QCOMPARE(back->message.subject, run.message.subject);
        QCOMPARE(back->message.emailType, run.message.emailType);
        QCOMPARE(back->message.body, run.message.body);
        QCOMPARE(back->recipients, run.recipients);
        // Only indexes 0 and 1 remain: the aborted result and both appended lines are dropped.
        QCOMPARE(back->results, (QHash<int, int>{{0, 0}, {1, 550}}));
        QVERIFY(back->unfinished());
        // Looking the record up by document counts the same two results.
        QCOMPARE(BroadcastRunLog::findUnfinished(dir.path(), run.document)->resultCount(), 2);
    }

    // With a document, its own run; without one, the newest unfinished run of all, passing over
    // finished ones.
    void findsTheRunToResume() {
        QTemporaryDir dir;
        const QString finished = dir.filePath(u"Done.htm"_qs);
        const QString older = dir.filePath(u"Older.htm"_qs);
        const QString newer = dir.filePath(u"Newer.htm"_qs);
        QVERIFY(writeLog(BroadcastRunLog::pathFor(dir.path(), older), runOf(older, 3), {{0, 0}}));
        QVERIFY(writeLog(BroadcastRunLog::pathFor(dir.path(), newer), runOf(newer, 3), {{0, 0}}));
        QVERIFY(writeLog(BroadcastRunLog::pathFor(dir.path(), finished), runOf(finished, 2),
                         {{0, 0}, {1, -2}}, true));
        // Modification times make the older run oldest and the finished run newest, so the search
        // without a document must pass over the newest file.
        const QDateTime now = QDateTime::currentDateTime();
        const QList<QPair<QString, int>> ages{{older, 300}, {newer, 200}, {finished, 100}};
        for (const auto& [doc, age] : ages) {
            QFile f(BroadcastRunLog::pathFor(dir.path(), doc));
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(now.addSecs(-age), QFileDevice::FileModificationTime));
        }
        QCOMPARE(BroadcastRunLog::findUnfinished(dir.path(), QString())->document, newer);
        // With a document, its own run is returned even though a newer one exists.
        QCOMPARE(BroadcastRunLog::findUnfinished(dir.path(), older)->document, older);
        // A finished run is never offered for resuming.
        QVERIFY(!BroadcastRunLog::findUnfinished(dir.path(), finished));
        QVERIFY(!BroadcastRunLog::findUnfinished(dir.path(), dir.filePath(u"Never.htm"_qs)));
        // Each document has its own record file, so the two runs cannot overwrite each other.
        QVERIFY(BroadcastRunLog::pathFor(dir.path(), older) != BroadcastRunLog::pathFor(dir.path(), newer));
    }

    // Start over an unfinished run asks first; cancelled, the record stays as it was. A run
    // held by another program is neither started nor resumed.
    void startAndResumeGuardTheRecord() {
        QTemporaryDir dir;
        const QString doc = dir.filePath(u"Email.htm"_qs);
        // An empty document file is created so that opening finds it.
        QFile(doc).open(QIODevice::WriteOnly);
        const QString path = BroadcastRunLog::pathFor(dir.path(), doc);
        // The record is written for the document's absolute path, matching what the run looks up.
        QVERIFY(writeLog(path, runOf(QFileInfo(doc).absoluteFilePath(), 3), {{0, 0}}));

        ScriptedUi ui;
        BroadcastRun run(ui);
        // The directory is set before opening so that the run finds the record.
        run.setRunLogDirectory(dir.path());
        run.open(dir.filePath(u"trelvaxall.ini"_qs), doc, std::nullopt);
        // The new list has one recipient, yet the question counts from the record: 1 of 3.
        run.setRecipients({{u"new@good.test"_qs, {}}});
        QVERIFY(run.resumable());
        ui.answer(MsgButton::Cancel);
        // Cancelling the question makes start return false.
        QVERIFY(!run.start());
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(
            ui.shown()[0].text,
            u"The last run of Email.htm stopped after 1 of 3 recipients. Start mails every recipient again, "
            "so some will get the message twice; Resume mails only the others.\n\n"
            "Start again from the first recipient?"_qs);
        QCOMPARE(ui.shown()[0].kind, int(MsgKind::OkCancel));
        // The record still lists three recipients, so the cancelled start did not replace it.
        QCOMPARE(BroadcastRunLog::read(path)->recipients.size(), 3);
        // Any busy state taken during start is released again on the cancel path.
        QCOMPARE(ui.busyDepth(), 0);

        BroadcastRunLog other;
        QString error;
        // A second log holding the lock acts as the other program.
        QVERIFY(other.lock(path, &error));
        ui.clear();
        QVERIFY(!run.resume());
        QVERIFY(!run.start());
        const QString held =
            u"This message is being sent by another window or program. Wait until it has finished."_qs;
        // Resume and start each show the same message once and both return false.
        QCOMPARE(ui.texts(), (QStringList{held, held}));
        // Releasing the lock lets the record be rewritten below.
        other.close();

        // The record is replaced by a finished one-recipient run.
        QVERIFY(writeLog(path, runOf(QFileInfo(doc).absoluteFilePath(), 1), {{0, 0}}, true));
        ui.clear();
        // The record is read again, and a finished run is not resumable.
        QVERIFY(!run.resumable());
        QVERIFY(!run.resume());
        QCOMPARE(ui.texts(), QStringList{u"There is no unfinished run to resume."_qs});
    }
};

// The test runs without a widget application, as all dialogs go through ScriptedUi.
QTEST_GUILESS_MAIN(TestBroadcastRunLog)
#include "tst_broadcastrunlog.moc"
