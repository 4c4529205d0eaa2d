// Broadcast sender throughput: 1,000 recipients over 50 domains, delivered to a local server that
// waits 20 ms before every reply and offers PIPELINING, with one session against ten, each with
// and without shared connections and pipelining. Every run keeps its record, as the program does.
// The domains' MX records come from dnsmasq on a loopback address of its own (port 53, so this
// needs root).
//
//   bench_broadcast [--recipients N] [--domains N] [--delay MS] [--sessions 1|10] [--mode 0-4]
#include <QCoreApplication>
#include <QDnsLookup>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "benchmeasure.h"
#include "broadcastrun.h"
#include "scriptedui.h"

using namespace trelvax;

namespace {

// Accepts every message, answering each command after `delay` ms.
class SlowSmtpServer {
public:
    // One newConnection signal can stand for several queued connections. The loop therefore drains
    // every pending socket and hands each one to serve.
    explicit SlowSmtpServer(int delayMs) : m_delay(delayMs) {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) serve(s);
        });
    }
    // Listening on port 0 lets the system pick a free port. port() reports that port afterwards,
    // and runOnce gives it to the sender as its SMTP port.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    int messages() const { return m_messages; }
    int maxOpen() const { return m_maxOpen; }
    int connections() const { return m_connections; }
    // Zeroes the counters before each run, so the message, connection and peak figures describe
    // that run alone. m_open is left as it is, because sockets from the previous run may still be
    // closing.
    void reset() { m_messages = m_maxOpen = m_connections = 0; }

private:
    // Every reply, the greeting included, waits m_delay ms on a single-shot timer owned by the
    // socket, so deleting the socket drops its pending replies. text always points to a string
    // literal, so it outlives the timer. With close set, the server hangs up after writing, which
    // is how QUIT ends a session.
    void reply(QTcpSocket* s, const char* text, bool close = false) {
        QTimer::singleShot(m_delay, s, [s, text, close] {
            s->write(text);
            if (close) s->disconnectFromHost();
        });
    }
    // Counts the connection and raises the peak of sockets open at once. m_open falls again in the
    // disconnected handler.
    void serve(QTcpSocket* s) {
        ++m_connections;
        m_maxOpen = std::max(m_maxOpen, ++m_open);
        // deleteLater rather than delete, because the socket is the sender of the signal being
        // handled.
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
            --m_open;
            s->deleteLater();
        });
        // The DATA flag and the unparsed bytes live in shared pointers captured by the readyRead
        // lambda. Each connection gets its own pair, which lasts as long as that lambda.
        auto inData = std::make_shared<bool>(false);
        auto buffer = std::make_shared<QByteArray>();
        reply(s, "220 bench ESMTP\r\n");
        // Only whole CRLF-terminated lines are parsed, and a partial line waits in the buffer for
        // more bytes. With pipelining, several commands can arrive in one read, and each gets its
        // own delayed reply, in order.
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, inData, buffer] {
            *buffer += s->readAll();
            qsizetype nl;
            while ((nl = buffer->indexOf("\r\n")) >= 0) {
                const QByteArray line = buffer->left(nl);
                buffer->remove(0, nl + 2);
                // Inside a message body every line is swallowed until a lone ".", which counts one
                // message and is answered with 250.
                if (*inData) {
                    if (line == ".") {
                        *inData = false;
                        ++m_messages;
                        reply(s, "250 OK\r\n");
                    }
                    continue;
                }
                // Commands are told apart by their first four letters in any case. Anything other
                // than EHLO, DATA or QUIT, such as MAIL FROM or RCPT TO, gets 250 OK. The EHLO
                // reply announces PIPELINING.
                const QByteArray verb = line.left(4).toUpper();
                if (verb == "EHLO")
                    reply(s, "250-bench\r\n250-PIPELINING\r\n250 8BITMIME\r\n");
                else if (verb == "DATA") {
                    *inData = true;
                    reply(s, "354 go on\r\n");
                } else if (verb == "QUIT")
                    reply(s, "221 bye\r\n", true);
                else
                    reply(s, "250 OK\r\n");
            }
        });
    }

    QTcpServer m_server;
    int m_delay;
    int m_open = 0;
    int m_maxOpen = 0;
    int m_messages = 0;
    int m_connections = 0;
};

// Runs a dnsmasq that answers for the test domains and stops it on destruction: terminate first,
// then kill if it has not exited within 3 s.
struct Dns {
    QTemporaryDir dir;
    QProcess process;
    QString address;
    ~Dns() {
        process.terminate();
        if (!process.waitForFinished(3000)) process.kill();
        process.waitForFinished(3000);
    }
    // Tries four loopback addresses in turn until a dnsmasq both starts and answers on one.
    // address keeps the address in use, and main passes it to each run as its DNS server. Returns
    // false if dnsmasq is not found or no address works.
    bool start(int domains) {
        const QString exe = QStandardPaths::findExecutable(u"dnsmasq"_qs, {u"/usr/sbin"_qs, u"/sbin"_qs});
        if (exe.isEmpty()) return false;
        for (const char* a : {"127.0.0.2", "127.0.2.2", "127.0.3.2", "127.0.4.2"}) {
            address = QString::fromLatin1(a);
            // -k keeps dnsmasq in the foreground so QProcess owns it. With no resolv, hosts or
            // config file, and --local=/test/, names under test are answered only from these
            // arguments. bench-ready.test is the readiness probe.
            QStringList args{u"-k"_qs,
                             u"--listen-address="_qs + address,
                             u"--port=53"_qs,
                             u"--bind-interfaces"_qs,
                             u"--no-resolv"_qs,
                             u"--no-hosts"_qs,
                             u"--conf-file=/dev/null"_qs,
                             u"--local=/test/"_qs,
                             u"--pid-file="_qs + dir.filePath(u"pid"_qs),
                             u"--host-record=bench-ready.test,127.0.0.1"_qs};
            for (int d = 0; d < domains; ++d) {
                args << u"--mx-host=d%1.test,mx.d%1.test,10"_qs.arg(d)
                     << u"--host-record=mx.d%1.test,127.0.0.1"_qs.arg(d);
            }
            process.start(exe, args);
            if (!process.waitForStarted(3000)) continue;
            // Polls up to 50 times, 100 ms apart (about 5 s), by looking up the probe name at this
            // address. The first answer without error means dnsmasq is serving. The loop stops
            // early if the process exits.
            for (int i = 0; i < 50 && process.state() == QProcess::Running; ++i) {
                QDnsLookup l(QDnsLookup::A, u"bench-ready.test"_qs, QHostAddress(address));
                QEventLoop loop;
                QObject::connect(&l, &QDnsLookup::finished, &loop, &QEventLoop::quit);
                l.lookup();
                loop.exec();
                if (l.error() == QDnsLookup::NoError) return true;
                QThread::msleep(100);
            }
            // The process started but never answered, so it is killed and reaped before the next
            // address is tried.
            process.kill();
            process.waitForFinished();
        }
        return false;
    }
};

// How the sender uses its connections.
struct Mode {
    const char* name;
    // The number of messages the sender sends over one SMTP connection before opening another; 1
    // means a connection per message.
    int messagesPerSession;
    bool pipelining;
    bool record = true;  // the run's record, kept as the program keeps it
};

// Builds one BroadcastRun against the local server and DNS and starts it. It waits in a local
// event loop for finished, then prints wall time, throughput, processor time per recipient and the
// server's counts. Returns the wall seconds, or -1 when start() refuses.
double runOnce(int sessions, const Mode& mode, int recipients, int domains, const QString& dns,
               SlowSmtpServer& server) {
    ScriptedUi ui;
    QTemporaryDir logs;
    BroadcastRun run(ui);
    // The log directory is temporary, and its contents go with logs when the function returns.
    if (mode.record) run.setRunLogDirectory(logs.path());
    run.sender().setHeloName(u"bench.test"_qs);
    run.sender().setMessagesPerSession(mode.messagesPerSession);
    run.sender().setPipelining(mode.pipelining);
    run.message().fromName = u"Bench Dealer"_qs;
    run.message().senderMail = u"sales@dealer.test"_qs;
    run.message().subject = u"Weekly inventory"_qs;
    run.message().body = u"<html><body><p>Dear <name>,</p>"_qs +
                         QString(u"<p>Used lathe, good condition.</p>"_qs).repeated(200) +
                         u"</body></html>"_qs;
    run.delivery().sessions = sessions;
    run.delivery().timeout = 60;
    run.delivery().dns = dns;
    run.delivery().smtpPort = server.port();
    QList<MailRecipient> list;
    for (int i = 0; i < recipients; ++i)
        list.append({u"buyer%1@d%2.test"_qs.arg(i).arg(i % domains), u"Buyer %1"_qs.arg(i)});
    run.setRecipients(list);
    // Reset just before starting, so the printed server figures belong to this run only.
    server.reset();
    QEventLoop loop;
    QObject::connect(&run, &BroadcastRun::finished, &loop, &QEventLoop::quit);
    QElapsedTimer t;
    t.start();
    const double cpu = bench::cpuMs();
    if (!run.start()) return -1;
    loop.exec();
    // The printed rate is recipients / s. For example, 1,000 recipients in 4 s print 250.0
    // messages/s.
    const double s = t.elapsed() / 1000.0;
    std::printf(
        "sessions %3d, %-42s %7.2f s %6.1f messages/s  %4.2f ms processor each  good %4d  bad %d  "
        "server took %4d over %4d connections, at most %2d at once\n",
        sessions, mode.name, s, recipients / s, (bench::cpuMs() - cpu) / recipients, run.good(), run.bad(),
        server.messages(), server.connections(), server.maxOpen());
    std::fflush(stdout);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int recipients = 1000, domains = 50, delay = 20, onlySessions = 0, onlyMode = -1;
    const QStringList args = app.arguments();
    // Each option reads the next argument as its value, and the i + 1 bound keeps a trailing
    // option from reading past the list. A non-numeric value becomes 0, which for --sessions means
    // both session counts.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--recipients") recipients = args[i + 1].toInt();
        if (args[i] == u"--domains") domains = args[i + 1].toInt();
        if (args[i] == u"--delay") delay = args[i + 1].toInt();
        if (args[i] == u"--sessions") onlySessions = args[i + 1].toInt();
        if (args[i] == u"--mode") onlyMode = args[i + 1].toInt();
    }
    Dns dns;
    if (!dns.start(domains)) {
        std::fprintf(stderr, "bench_broadcast: dnsmasq could not listen on port 53 (run as root)\n");
        return 1;
    }
    SlowSmtpServer server(delay);
    if (!server.listen()) return 1;
    std::printf("broadcast: %d recipients over %d domains, every server reply after %d ms\n", recipients,
                domains, delay);
    // The last mode differs from the fourth only in turning the run log off, so the gap between
    // those two lines is the cost of keeping the record.
    const Mode modes[] = {{"a connection per message", 1, false},
                          {"a connection per message, pipelined", 1, true},
                          {"shared connections", 100, false},
                          {"shared connections, pipelined", 100, true},
                          {"shared connections, pipelined, no record", 100, true, false}};
    // base is the time of the first run that started. Each later line prints base / s, so a run
    // twice as fast shows 2.0x. Without filters, the first run is one session with a connection
    // per message.
    double base = -1;
    for (int sessions : {1, 10}) {
        if (onlySessions && sessions != onlySessions) continue;
        for (int m = 0; m < int(std::size(modes)); ++m) {
            if (onlyMode >= 0 && m != onlyMode) continue;
            const Mode& mode = modes[m];
            const double s = runOnce(sessions, mode, recipients, domains, dns.address, server);
            if (base < 0) base = s;
            if (s > 0 && base > 0)
                std::printf("    %.1fx the speed of one session with a connection per message\n", base / s);
        }
    }
    return 0;
}
