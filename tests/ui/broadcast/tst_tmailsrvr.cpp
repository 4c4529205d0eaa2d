// The broadcast window driven like a user would, against the test name and mail servers.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include "../../core/broadcast/mailpeers.h"
#include "inifile.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "tmaillist.h"
#include "tmailsrvr.h"

using namespace trelvax;
using namespace trelvax::test;

// Two servers are shared by every test function. m_dns answers MX for good.test with
// mail.good.test, which resolves to 127.0.0.1. m_mail receives on that address at m_port. Each
// test builds its own home and window and points the window at these servers through the home's
// settings file.
class TestTMailSrvr : public QObject {
    Q_OBJECT

    DnsServer m_dns;
    // Messages pile up here across test functions. fillAndSend does not clear it, so its count of
    // one relies on no earlier function having sent mail (QTest runs the slots in declaration
    // order). abortThenResume clears it first.
    SmtpPeer m_mail;
    // Picked once in initTestCase and written into each home as Broadcast/SmtpPort, so every
    // window's sender reaches m_mail.
    quint16 m_port = 0;

    // Looks a widget up by objectName; on a miss it logs the name and returns null, so the log
    // says which widget was missing.
    template <typename T>
    static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        if (!c) qWarning("no child %s", name);
        return c;
    }

    // Texts of one column from every top-level row, in display order, so a whole column compares
    // in one QCOMPARE.
    static QStringList column(QTreeWidget* list, int col) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(col);
        return out;
    }

    // Labels Panel0..Panel4 in order. The tests expect elapsed, total, waiting, good and bad; they
    // compare from index 1 when the elapsed time can vary.
    static QStringList panels(QWidget& w) {
        QStringList out;
        for (int i = 0; i < 5; ++i)
            out << child<QLabel>(w, QStringLiteral("Panel%1").arg(i).toLatin1().constData())->text();
        return out;
    }

    // Answers the recipient editor when it comes up: checks what it shows, then types `text`.
    static void answerEditor(const QString& expectShown, const std::optional<QString>& text, bool* seen) {
        QTimer::singleShot(0, [=] {
            auto* editor = qobject_cast<TMailList*>(QApplication::activeModalWidget());
            if (!editor) return;
            *seen = editor->windowTitle() == u"Recipient List" && editor->text() == expectShown;
            if (text) {
                editor->setText(*text);
                editor->accept();
            } else {
                editor->reject();
            }
        });
    }

private Q_SLOTS:
    // If initTestCase fails, QTest runs none of the test functions. The DNS arguments give
    // good.test an MX of priority 10 pointing at mail.good.test, and give mail.good.test the
    // loopback address.
    void initTestCase() {
        QString error;
        m_port = freePort(QHostAddress(u"127.0.0.1"_qs));
        QVERIFY2(m_dns.start({u"--mx-host=good.test,mail.good.test,10"_qs,
                              u"--host-record=mail.good.test,127.0.0.1"_qs},
                             &error),
                 qPrintable(error));
        QVERIFY2(m_mail.start(u"127.0.0.1"_qs, m_port, {}, &error), qPrintable(error));
    }

    void opensWithSettingsSelectionAndCaptions() {
        TempHome home;
        IniFile ini(home.home().settingsPath());
        ini.writeString(u"Address"_qs, u"Company"_qs, u"Midwest Machinery"_qs);
        ini.writeString(u"Email"_qs, u"Address"_qs, u"sales@dealer.test"_qs);
        ini.writeString(u"Broadcast"_qs, u"DNS"_qs, u"192.0.2.53"_qs);
        ScriptedUi ui;
        TMailSrvr w(home.home(), ui, home.path(u"none.htm"_qs),
                    QList<SelectedContact>{{u"ann@good.test"_qs, u"Ann"_qs, u"Lee"_qs, false},
                                           {u"off@good.test"_qs, u"Off"_qs, u"List"_qs, true}});
        QCOMPARE(w.windowTitle(), u"Broadcast Email"_qs);
        QCOMPARE(child<QPushButton>(w, "Button1")->text(), u"&Fill Recipient List"_qs);
        QCOMPARE(child<QPushButton>(w, "Button2")->text(), u"&Start"_qs);
        QCOMPARE(child<QPushButton>(w, "Button3")->text(), u"&Abort"_qs);
        QVERIFY(!child<QPushButton>(w, "Button3")->isEnabled());
        QCOMPARE(child<QLineEdit>(w, "edFrom")->toolTip(), u"< Click here to type your name >"_qs);
        QCOMPARE(child<QLineEdit>(w, "edSenderMail")->toolTip(), u"< Click here to type your email >"_qs);
        QCOMPARE(child<QLineEdit>(w, "edSubject")->toolTip(), u"< Click here to type the subject >"_qs);
        // Only labels with a buddy are taken, and they are sorted, so widget creation order does
        // not matter.
        QStringList labels;
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->buddy()) labels << l->text();
        labels.sort();
        QCOMPARE(labels,
                 (QStringList{u"DNS:"_qs, u"S&ubject:"_qs, u"Sender's &Name:"_qs, u"Senders's &Email:"_qs,
                              u"Sessions:"_qs, u"Timeout:"_qs, u"Type:"_qs}));
        QCOMPARE(child<QLineEdit>(w, "edFrom")->text(), u"Midwest Machinery"_qs);
        QCOMPARE(child<QLineEdit>(w, "edSenderMail")->text(), u"sales@dealer.test"_qs);
        QCOMPARE(child<QLineEdit>(w, "edDNS")->text(), u"192.0.2.53"_qs);
        QCOMPARE(child<QComboBox>(w, "edEmailType")->currentText(), u"Text"_qs);
        QCOMPARE(child<QPlainTextEdit>(w, "Memo1")->toPlainText(), u"Write your message here! \n\n"_qs);
        QCOMPARE(child<QSpinBox>(w, "edConnections")->value(), 1);
        QCOMPARE(child<QSpinBox>(w, "edTimeOut")->value(), 60);
        auto* list = child<QTreeWidget>(w, "ListView1");
        QCOMPARE(list->headerItem()->text(0), u"E-mail"_qs);
        QCOMPARE(list->headerItem()->text(1), u"Name"_qs);
        QCOMPARE(list->headerItem()->text(2), u"Result"_qs);
        QCOMPARE(column(list, 0), QStringList{u"ann@good.test"_qs});
        QCOMPARE(panels(w), (QStringList{u"Elapsed: 00:00:00"_qs, u"Total: 1"_qs, u"Waiting: 0"_qs,
                                         u"Good: 0"_qs, u"Bad: 0"_qs}));
    }

    // Fill the list in the editor, start, and read the outcome off the list and the status bar.
    void fillAndSend() {
        // With no document and nullopt contacts the window starts with an empty list. DNS and
        // SmtpPort come from the test servers.
        TempHome home;
        IniFile ini(home.home().settingsPath());
        ini.writeString(u"Email"_qs, u"Address"_qs, u"sales@dealer.test"_qs);
        ini.writeString(u"Broadcast"_qs, u"DNS"_qs, m_dns.address());
        ini.writeInteger(u"Broadcast"_qs, u"SmtpPort"_qs, m_port);
        ScriptedUi ui;
        TMailSrvr w(home.home(), ui, QString(), std::nullopt);
        // Fixes the name the sender greets the mail peer with.
        w.run().sender().setHeloName(u"client.test"_qs);
        w.show();
        auto* list = child<QTreeWidget>(w, "ListView1");
        QCOMPARE(list->topLevelItemCount(), 0);

        // Start on an empty list only shows a message through ui. ui.clear then makes later checks
        // see new texts only.
        child<QPushButton>(w, "Button2")->click();
        QCOMPARE(ui.texts(), QStringList{u"Please fill the recipient list"_qs});
        ui.clear();

        bool seen = false;
        // The editor first shows an empty text. Each typed line is "address, name"; the second
        // line has no name, so its Name cell stays empty.
        answerEditor(QString(), u"ann@good.test, Ann Lee\nnobody@good.test\n"_qs, &seen);
        child<QPushButton>(w, "Button1")->click();
        QVERIFY(seen);
        QCOMPARE(column(list, 0), (QStringList{u"ann@good.test"_qs, u"nobody@good.test"_qs}));
        QCOMPARE(column(list, 1), (QStringList{u"Ann Lee"_qs, QString()}));

        // Cancel keeps the list.
        answerEditor(u"ann@good.test, Ann Lee\nnobody@good.test"_qs, std::nullopt, &seen);
        child<QPushButton>(w, "Button1")->click();
        QVERIFY(seen);
        QCOMPARE(list->topLevelItemCount(), 2);

        child<QLineEdit>(w, "edSubject")->setText(u"Arrivals"_qs);
        child<QPlainTextEdit>(w, "Memo1")->setPlainText(u"Dear <NAME>"_qs);
        child<QPushButton>(w, "Button2")->click();
        // While the run is going, only Abort accepts clicks.
        QVERIFY(child<QPushButton>(w, "Button3")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "Button2")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "Button1")->isEnabled());
        // QTRY keeps processing events for up to 30 s until ui has shown "Finished"; the run works
        // through the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(ui.wasShown(u"Finished"_qs), 30000);
        QCOMPARE(column(list, 2), (QStringList{u"Delivered and available to the recipient!"_qs,
                                               u"Failed: Mailbox unavailable"_qs}));
        QCOMPARE(panels(w).mid(1),
                 (QStringList{u"Total: 2"_qs, u"Waiting: 0"_qs, u"Good: 1"_qs, u"Bad: 1"_qs}));
        QVERIFY(!child<QPushButton>(w, "Button3")->isEnabled());
        QVERIFY(child<QPushButton>(w, "Button2")->isEnabled());
        // Every busy state raised during the run has been ended.
        QCOMPARE(ui.busyDepth(), 0);

        const QJsonArray all = m_mail.messages();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0][u"body"_qs].toString(), u"Dear Ann Lee\n"_qs);
        QCOMPARE(all[0][u"subject"_qs].toString(), u"Arrivals"_qs);
    }

    // Abort after the first delivery leaves the run unfinished: Resume, in a window opened later
    // on no document, sends to the others with the run's own message, and none twice.
    void abortThenResume() {
        // The document is HTML with a lowercase <name> placeholder. Five contacts r0..r4 are named
        // Buyer 0..Buyer 4.
        TempHome home;
        IniFile ini(home.home().settingsPath());
        ini.writeString(u"Email"_qs, u"Address"_qs, u"sales@dealer.test"_qs);
        ini.writeString(u"Broadcast"_qs, u"DNS"_qs, m_dns.address());
        ini.writeInteger(u"Broadcast"_qs, u"SmtpPort"_qs, m_port);
        const QString doc = home.path(u"Email.htm"_qs);
        QFile f(doc);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<p>Dear <name></p>");
        f.close();
        // Drops fillAndSend's message so the counts below start at zero.
        m_mail.clear();
        QList<SelectedContact> contacts;
        for (int i = 0; i < 5; ++i)
            contacts.append({u"r%1@good.test"_qs.arg(i), u"Buyer"_qs, QString::number(i), false});
        ScriptedUi ui;
        {
            // The scope destroys this window before the second one opens, so the later window can
            // only learn of the unfinished run from the home.
            TMailSrvr w(home.home(), ui, doc, contacts);
            w.run().sender().setHeloName(u"client.test"_qs);
            // In a fresh home there is no unfinished run, so Resume starts disabled.
            QVERIFY(!child<QPushButton>(w, "Button4")->isEnabled());
            QCOMPARE(child<QPushButton>(w, "Button4")->text(), u"&Resume"_qs);
            // Abort is clicked as soon as any entry reaches Delivered. good() of 1 shows that no
            // other entry was delivered before the abort took hold.
            connect(&w.run(), &BroadcastRun::entryChanged, &w, [&](int i) {
                if (w.run().entries()[i].state == BroadcastRun::EntryState::Delivered)
                    child<QPushButton>(w, "Button3")->click();
            });
            child<QLineEdit>(w, "edSubject")->setText(u"Arrivals"_qs);
            child<QPushButton>(w, "Button2")->click();
            QTRY_VERIFY_WITH_TIMEOUT(ui.wasShown(u"Finished"_qs), 30000);
            QCOMPARE(w.run().good(), 1);
            QVERIFY(child<QPushButton>(w, "Button4")->isEnabled());
        }
        QCOMPARE(m_mail.messages().size(), 1);

        ui.clear();
        // The window opens on no document and no contacts; the type shows Text until Resume loads
        // the run.
        TMailSrvr w(home.home(), ui, QString(), std::nullopt);
        w.run().sender().setHeloName(u"client.test"_qs);
        QCOMPARE(child<QComboBox>(w, "edEmailType")->currentText(), u"Text"_qs);
        QVERIFY(child<QPushButton>(w, "Button4")->isEnabled());
        QVERIFY(child<QPushButton>(w, "Button4")->toolTip().contains(u"Email.htm"_qs));
        // Resume restores the subject and the HTML type from the run, sends to the four
        // undelivered recipients, and lists all five as delivered.
        child<QPushButton>(w, "Button4")->click();
        QCOMPARE(child<QLineEdit>(w, "edSubject")->text(), u"Arrivals"_qs);
        QCOMPARE(child<QComboBox>(w, "edEmailType")->currentText(), u"HTML"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(ui.wasShown(u"Finished"_qs), 30000);
        auto* list = child<QTreeWidget>(w, "ListView1");
        QCOMPARE(column(list, 2), QStringList(5, u"Delivered and available to the recipient!"_qs));
        QCOMPARE(panels(w).mid(1),
                 (QStringList{u"Total: 5"_qs, u"Waiting: 0"_qs, u"Good: 5"_qs, u"Bad: 0"_qs}));
        QVERIFY(!child<QPushButton>(w, "Button4")->isEnabled());
        QSet<QString> rcpts;
        const QJsonArray all = m_mail.messages();
        // Five messages with five distinct first envelope recipients means no recipient got the
        // mail twice.
        for (const auto& m : all) rcpts.insert(m[u"envelope"_qs][u"rcpt_tos"_qs][0].toString());
        QCOMPARE(all.size(), 5);
        QCOMPARE(rcpts.size(), 5);
    }
};

// With widgets linked, QTEST_MAIN creates a QApplication, which the windows here need.
QTEST_MAIN(TestTMailSrvr)
#include "tst_tmailsrvr.moc"
