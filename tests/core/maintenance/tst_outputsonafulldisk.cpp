// The command line's outputs on a disk that has filled up: each says why with a non-zero exit,
// leaves the file it would have replaced as it was, and leaves no temporary or empty file behind.
#include <sys/stat.h>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QUuid>

#include "connection.h"
#include "smallfilesystem.h"
#include "testsupport.h"

using namespace trelvax;

namespace {

struct Run {
    int code = -1;
    QString out, err;
};

Run cli(const QString& home, QStringList args) {
    QProcess p;
    args << u"--home"_qs << home;
    p.start(QStringLiteral(TRELVAX_BIN_DIR) + u"/trelvax-cli"_qs, args);
    p.closeWriteChannel();
    Run r;
    if (!p.waitForFinished(300000)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Files of a folder, hidden ones too (where a writer's temporary file would be).
QStringList files(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

class TestOutputsOnAFullDisk : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyOutputKeepsTheOldFile() {
        TRELVAX_SMALL_FS(fs, 48 * 1024);
        const QString home = fs.path(u"home"_qs);
        Run r = cli(home,
                    {u"demo"_qs, u"--contacts"_qs, u"60"_qs, u"--equipment"_qs, u"30"_qs, u"--no-photos"_qs});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        // This connection keeps the database's shared-memory file, which a full disk could not give
        // to a new one: the programs can still read, and only their outputs meet the full disk.
        const QString name = QUuid::createUuid().toString();
        OpenedDatabase db = openDatabase(ConnectionSettings::forHome(Home(home)), name);
        QVERIFY2(db.ok(), qPrintable(db.error));
        QSqlQuery q(db.db);
        QVERIFY(q.exec(u"SELECT StockNo, MachID FROM Machine WHERE WebGen ORDER BY MachID LIMIT 1"_qs) &&
                q.next());
        const QString stock = q.value(0).toString();
        const int machId = q.value(1).toInt();
        QVERIFY(q.exec(u"SELECT CustID FROM Customer ORDER BY CustID LIMIT 1"_qs) && q.next());
        const QString contact = q.value(0).toString();
        q.finish();

        struct Output {
            QStringList args;
            QString file;  // relative to the home
        };
        const QList<Output> outputs{
            {{u"export"_qs, u"contacts"_qs, u"Contacts.csv"_qs}, u"data/Contacts.csv"_qs},
            {{u"export"_qs, u"contacts"_qs, u"--xlsx"_qs, u"Contacts.xlsx"_qs}, u"data/Contacts.xlsx"_qs},
            {{u"xml"_qs, u"inventory"_qs}, u"XML/inventory.xml"_qs},
            {{u"mirror"_qs, u"Mirror"_qs}, u"mirror/Mirror.htm"_qs},
            {{u"ebay"_qs, stock}, u"ebay/"_qs + stock + u".htm"_qs},
            {{u"email-doc"_qs, u"Mail"_qs, u"--all-web"_qs}, u"email/Mail.htm"_qs},
            {{u"handbase"_qs}, u"PDB/customer.csv"_qs},
            {{u"report"_qs, u"contact-list"_qs, u"-o"_qs, fs.path(u"home/contacts.pdf"_qs)},
             u"contacts.pdf"_qs},
            {{u"website"_qs}, u"html/machines.htm"_qs},
            {{u"backup"_qs}, u"data/backup/trelvax.db"_qs},
        };
        QHash<QString, QByteArray> before;
        for (const Output& o : outputs) {
            r = cli(home, o.args);
            QVERIFY2(r.code == 0, qPrintable(o.args.join(u' ') + u": "_qs + r.err));
            before.insert(o.file, digest(home + u'/' + o.file));
            QVERIFY(!before.value(o.file).isEmpty());
        }
        // A change the website run has to write, and a template that init will have to put back.
        QVERIFY(q.exec(u"UPDATE Machine SET MachDescrip = 'Rebuilt ' || MachDescrip WHERE MachID = "_qs +
                       QString::number(machId)));
        QVERIFY(QFile::remove(home + u"/data/machine.dotx"_qs));
        const QStringList docsBefore = files(home + u"/data/Docs"_qs);

        QVERIFY(fs.fill());
        for (const Output& o : outputs) {
            r = cli(home, o.args);
            const QString what = o.args.join(u' ') + u": "_qs + r.err + r.out;
            QVERIFY2(r.code == 1, qPrintable(what));
            QVERIFY2(r.err.contains(u"No space left on device"_qs) || r.err.contains(u"disk is full"_qs),
                     qPrintable(what));
            QVERIFY2(!r.err.contains(u"has been created"_qs) && !r.err.contains(u"Generated!"_qs),
                     qPrintable(what));
            QCOMPARE(digest(home + u'/' + o.file), before.value(o.file));
            const QString dir = QFileInfo(home + u'/' + o.file).absolutePath();
            for (const QString& f : files(dir))
                QVERIFY2(!f.endsWith(u".tmp"_qs), qPrintable(o.file + u": "_qs + f));
        }

        // A document goes nowhere without its record, and the record nowhere without its document.
        r = cli(home, {u"quote"_qs, u"--contact"_qs, contact, u"--stock"_qs, stock});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"No space left on device"_qs), qPrintable(r.err));
        QCOMPARE(files(home + u"/data/Docs"_qs), docsBefore);
        // init puts back no empty template.
        r = cli(home, {u"init"_qs});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"No space left on device"_qs), qPrintable(r.err));
        QVERIFY(!QFile::exists(home + u"/data/machine.dotx"_qs));
        QVERIFY(q.exec(u"SELECT COUNT(*) FROM Quotes WHERE CustID = "_qs + contact) && q.next());
        const int quotes = q.value(0).toInt();
        q.finish();

        // Room again: the same commands succeed.
        fs.release();
        r = cli(home, {u"init"_qs});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(QFileInfo(home + u"/data/machine.dotx"_qs).size() > 0);
        r = cli(home, {u"quote"_qs, u"--contact"_qs, contact, u"--stock"_qs, stock});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(q.exec(u"SELECT COUNT(*) FROM Quotes WHERE CustID = "_qs + contact) && q.next());
        QCOMPARE(q.value(0).toInt(), quotes + 1);
        q.finish();
        db.db.close();
        db.db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    // A target that is not a file is refused, not replaced; nothing waits on a pipe.
    void pipeTargetIsRefused() {
        test::TempHome temp;
        const QString home = temp.home().dir();
        QVERIFY(cli(home, {u"init"_qs}).code == 0);
        const QString pipe = home + u"/data/Contacts.csv"_qs;
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const Run r = cli(home, {u"export"_qs, u"contacts"_qs, u"Contacts.csv"_qs});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(u"it is a pipe, not a file; it was left as it is."_qs), qPrintable(r.err));
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    }
};

QTEST_GUILESS_MAIN(TestOutputsOnAFullDisk)
#include "tst_outputsonafulldisk.moc"
