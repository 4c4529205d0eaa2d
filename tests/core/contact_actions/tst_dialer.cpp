// The dialer: its names, labels and ports, and the modem conversation over a pseudo-terminal
// pair (socat): the exact bytes, the hang-up only after the user confirmed, and the messages for
// a missing port and for a device that is not a modem.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include "dialer.h"
#include "scriptedui.h"

using namespace trelvax;

namespace {
// Two linked pseudo-terminals: the dialer writes to `modem`, the test reads from `line`.
struct PtyPair {
    QTemporaryDir dir;
    QProcess socat;
    QString modem, line;
    int fd = -1;
    bool start() {
        const QString exe = QStandardPaths::findExecutable(u"socat"_qs);
        if (exe.isEmpty()) return false;
        modem = dir.filePath(u"modem"_qs);
        line = dir.filePath(u"line"_qs);
        socat.start(exe, {u"-d"_qs, u"pty,raw,echo=0,link="_qs + modem, u"pty,raw,echo=0,link="_qs + line});
        if (!QTest::qWaitFor([&] { return QFile::exists(modem) && QFile::exists(line); }, 5000)) return false;
        fd = ::open(QFile::encodeName(line).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
        return fd >= 0;
    }
    // What has arrived on the line, waiting until `bytes` of it are there (or a timeout).
    QByteArray read(int bytes) {
        QByteArray out;
        QTest::qWaitFor(
            [&] {
                char buf[256];
                for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, n);
                return out.size() >= bytes;
            },
            3000);
        return out;
    }
    ~PtyPair() {
        if (fd >= 0) ::close(fd);
        socat.terminate();
        socat.waitForFinished(3000);
    }
};
}  // namespace

class TestDialer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesLabelsAndPorts() {
        QCOMPARE(dialer::contactName(QString(), QString()), u"current contact"_qs);
        QCOMPARE(dialer::contactName(QString(), u"Lee"_qs), u"  Lee"_qs);
        QCOMPARE(dialer::contactName(u"Ann"_qs, QString()), u"Ann  "_qs);
        QCOMPARE(dialer::contactName(u"Ann"_qs, u"Lee"_qs), u"Ann Lee"_qs);
        QCOMPARE(dialer::label(u"Ann Lee"_qs, u"555-0100"_qs), u"Phone 'Ann Lee'\nat 555-0100"_qs);
        QCOMPARE(dialer::dialCommand(u"(555) 010-0100"_qs, true), QByteArray("ATDT1(555) 010-0100\r\n"));
        QCOMPARE(dialer::dialCommand(u"555-0100"_qs, false), QByteArray("ATDT555-0100\r\n"));
        QCOMPARE(dialer::deviceFor(u"com1"_qs), u"/dev/ttyS0"_qs);
        QCOMPARE(dialer::deviceFor(u"com4"_qs), u"/dev/ttyS3"_qs);
        QCOMPARE(dialer::deviceFor(u"/dev/ttyACM0"_qs), u"/dev/ttyACM0"_qs);
        // A stored value in capitals names no port: the setup selects nothing, the last port dials.
        QCOMPARE(dialer::portItem(u"COM2"_qs), 0);
        QCOMPARE(dialer::deviceFor(u"COM2"_qs), QString());
        QCOMPARE(dialer::portItem(u"com3"_qs), 3);
        QCOMPARE(blankNumberMessage(PhoneTarget::Mobile), u"Mobile number is blank!"_qs);
    }

    void dialsAndHangsUpAfterTheUserConfirms() {
        PtyPair pty;
        if (!pty.start()) QSKIP("socat is not installed");
        ScriptedUi ui;
        auto port = makeSerialDialerPort();
        Dialer dialer(ui, *port);
        // What is on the line when the user is asked to pick up: the dial command and no hang-up yet.
        QByteArray whenAsked;
        bool hidden = false;
        ui.onShown = [&](const ScriptedUi::Shown& s) {
            if (s.text.startsWith(u"Pick up"_qs)) whenAsked = pty.read(21);
        };
        QVERIFY(dialer.dial(u"(555) 010-0100"_qs, pty.modem, [&] { hidden = true; }));
        QVERIFY(hidden);
        QCOMPARE(whenAsked, QByteArray("ATDT1(555) 010-0100\r\n"));
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().first().text, u"Pick up the phone.\rClick OK after dialing has completed."_qs);
        QCOMPARE(ui.shown().first().kind, int(MsgKind::Information));
        QCOMPARE(pty.read(5), QByteArray("ATH\r\n"));
        ui.onShown = nullptr;
        // Without the prefix; a stored port that names none dials on the last one used.
        dialer.setPrefix(false);
        QVERIFY(dialer.dial(u"555-0100"_qs, u"COM2"_qs));
        QCOMPARE(dialer.device(), pty.modem);
        QCOMPARE(pty.read(19), QByteArray("ATDT555-0100\r\nATH\r\n"));
        // An empty number dials nothing.
        ui.clear();
        QVERIFY(!dialer.dial(QString(), pty.modem));
        QVERIFY(ui.shown().isEmpty());
    }

    void portsThatCannotDial_data() {
        QTest::addColumn<QString>("device");
        QTest::newRow("missing") << u"/dev/ttyS-missing"_qs;
        QTest::newRow("not a terminal") << u"/dev/null"_qs;
        QTest::newRow("a file") << u"FILE"_qs;
    }
    void portsThatCannotDial() {
        QFETCH(QString, device);
        QTemporaryDir dir;
        if (device == u"FILE") {
            device = dir.filePath(u"notamodem"_qs);
            QFile f(device);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        ScriptedUi ui;
        auto port = makeSerialDialerPort();
        Dialer dialer(ui, *port);
        QVERIFY(!dialer.dial(u"555-0100"_qs, device));
        QCOMPARE(ui.texts(), QStringList(u"Unable to open "_qs + device));
        QCOMPARE(ui.shown().first().kind, int(MsgKind::Error));
        if (QFile::exists(device) && QFileInfo(device).isFile()) QCOMPARE(QFileInfo(device).size(), 0);
    }
};

QTEST_MAIN(TestDialer)
#include "tst_dialer.moc"
