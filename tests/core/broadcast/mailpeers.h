#pragma once

// Real peers for the mail sender's tests: dnsmasq as the name server, the Python mail server, and
// a small scripted SMTP server for behaviour no real server shows on demand (silence, slowness).

#include <QCoreApplication>
#include <QDir>
#include <QDnsLookup>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace trelvax::test {

inline QString broadcastData(const QString& file) {
    return QStringLiteral(TRELVAX_TEST_DATA "/broadcast/") + file;
}

// Debian's interpreter, which has the aiosmtpd module.
inline QString systemPython() {
    return QStringLiteral("/usr/bin/python3");
}

inline void stopProcess(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

// A port free on the given loopback address.
inline quint16 freePort(const QHostAddress& host) {
    QTcpServer s;
    return s.listen(host, 0) ? s.serverPort() : 0;
}

// dnsmasq answering on port 53 of a loopback address of its own, for the names of `records`
// (dnsmasq options such as "--mx-host=..."); every other name under .test does not exist.
class DnsServer {
public:
    ~DnsServer() { stopProcess(m_process); }

    bool start(const QStringList& records, QString* error) {
        const QString exe = QStandardPaths::findExecutable(
            QStringLiteral("dnsmasq"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (exe.isEmpty()) {
            *error = QStringLiteral("dnsmasq is not installed (scripts/install-deps)");
            return false;
        }
        // Another test program may hold one address; take the next.
        for (const char* address : {"127.0.0.2", "127.0.2.2", "127.0.3.2", "127.0.4.2", "127.0.5.2"}) {
            m_address = QString::fromLatin1(address);
            QStringList args{QStringLiteral("-k"),
                             QStringLiteral("--listen-address=") + m_address,
                             QStringLiteral("--port=53"),
                             QStringLiteral("--bind-interfaces"),
                             QStringLiteral("--no-resolv"),
                             QStringLiteral("--no-hosts"),
                             QStringLiteral("--conf-file=/dev/null"),
                             QStringLiteral("--local=/test/"),
                             QStringLiteral("--pid-file=") + m_dir.filePath(QStringLiteral("dnsmasq.pid"))};
            // A name only this instance knows, to tell it from another server on the address.
            m_marker = QStringLiteral("ready-%1.test").arg(QCoreApplication::applicationPid());
            args << QStringLiteral("--host-record=%1,127.0.0.1").arg(m_marker);
            m_process.setProcessChannelMode(QProcess::MergedChannels);
            m_process.start(exe, args + records);
            if (!m_process.waitForStarted(3000)) continue;
            if (waitReady()) return true;
            *error = QString::fromLocal8Bit(m_process.readAll());
            stopProcess(m_process);
        }
        if (error->isEmpty()) *error = QStringLiteral("dnsmasq did not start");
        *error = QStringLiteral("dnsmasq on port 53 (needs root or CAP_NET_BIND_SERVICE): ") + *error;
        return false;
    }

    QString address() const { return m_address; }

private:
    bool waitReady() {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000 && m_process.state() == QProcess::Running) {
            QDnsLookup l(QDnsLookup::A, m_marker, QHostAddress(m_address));
            QEventLoop loop;
            QObject::connect(&l, &QDnsLookup::finished, &loop, &QEventLoop::quit);
            l.lookup();
            loop.exec();
            if (l.error() == QDnsLookup::NoError) return true;
            QTest::qWait(100);
        }
        return false;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_address;
    QString m_marker;
};

// The Python mail server (tests/data/broadcast/smtp_peer.py); what it accepted is read back
// through Python's own e-mail parser.
class SmtpPeer {
public:
    ~SmtpPeer() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) stopProcess(m_process);
    }

    bool start(const QString& host, quint16 port, const QStringList& extra, QString* error) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(systemPython(),
                        QStringList{broadcastData(QStringLiteral("smtp_peer.py")), QStringLiteral("--host"),
                                    host, QStringLiteral("--port"), QString::number(port),
                                    QStringLiteral("--out"), m_dir.path()} +
                            extra);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            if (m_process.canReadLine() && m_process.readLine().trimmed() == "READY") return true;
            if (m_process.state() == QProcess::NotRunning) break;
            m_process.waitForReadyRead(200);
        }
        *error = QStringLiteral("the Python mail server did not start (python3-aiosmtpd installed?)");
        return false;
    }

    // Every message kept so far, as read_mail.py describes it.
    QJsonArray messages() const {
        QProcess p;
        p.start(systemPython(), {broadcastData(QStringLiteral("read_mail.py")), m_dir.path()});
        p.waitForFinished(20000);
        const QByteArray err = p.readAllStandardError();
        if (!err.isEmpty()) qWarning("read_mail.py: %s", err.constData());
        return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    }

    void clear() {
        QDir d(m_dir.path());
        for (const QString& f : d.entryList(QDir::Files)) d.remove(f);
    }

    // Behaviour for the next connections (see smtp_peer.py); cleared by clear().
    void setControl(const QJsonObject& control) {
        QFile f(m_dir.filePath(QStringLiteral("control.json")));
        if (f.open(QIODevice::WriteOnly)) f.write(QJsonDocument(control).toJson());
    }

    // Connections taken since the last clear().
    int connections() const {
        QFile f(m_dir.filePath(QStringLiteral("connections.log")));
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

// A scripted SMTP server: accepts everything, answers each command after `delayMs`, or never
// says anything when silent. Counts connections at once, messages taken and how many commands
// were waiting for their reply at once (more than one only when the client pipelines).
class ScriptedSmtpServer {
public:
    bool listen(const QHostAddress& host, quint16 port) {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) serve(s);
        });
        return m_server.listen(host, port);
    }
    void setDelay(int ms) { m_delayMs = ms; }
    void setSilent(bool on) { m_silent = on; }
    // Hangs up instead of answering this command ("MAIL", "RCPT", "DATA", "." for the message).
    void setDropOn(const QByteArray& verb) { m_dropOn = verb; }
    // Hangs up when the end of the nth message (counted from 1 over all connections) arrives.
    void setDropAtEndOf(int n) { m_dropAtEndOf = n; }
    // Answers EHLO with 502, as servers of the old kind do.
    void setRefuseEhlo(bool on) { m_refuseEhlo = on; }
    void setPipelining(bool on) { m_pipelining = on; }
    int maxConcurrent() const { return m_max; }
    int messages() const { return m_messages; }
    int messageEnds() const { return m_ends; }
    int connections() const { return m_connections; }
    int maxOutstanding() const { return m_maxOutstanding; }
    void reset() {
        m_max = m_messages = m_connections = m_ends = m_maxOutstanding = m_dropAtEndOf = 0;
        m_dropOn.clear();
        m_refuseEhlo = false;
        m_pipelining = false;
    }

private:
    struct Conn {
        QByteArray buffer;
        bool inData = false;
        int outstanding = 0;
    };

    void reply(QTcpSocket* s, const std::shared_ptr<Conn>& conn, const QByteArray& text, bool close = false) {
        m_maxOutstanding = std::max(m_maxOutstanding, ++conn->outstanding);
        QTimer::singleShot(m_delayMs, s, [s, conn, text, close] {
            --conn->outstanding;
            s->write(text);
            if (close) s->disconnectFromHost();
        });
    }

    void serve(QTcpSocket* s) {
        ++m_connections;
        m_max = std::max(m_max, ++m_open);
        QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
            --m_open;
            s->deleteLater();
        });
        if (m_silent) return;
        auto conn = std::make_shared<Conn>();
        reply(s, conn, "220 scripted ESMTP\r\n");
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, conn] {
            conn->buffer += s->readAll();
            qsizetype nl;
            while ((nl = conn->buffer.indexOf("\r\n")) >= 0) {
                const QByteArray line = conn->buffer.left(nl);
                conn->buffer.remove(0, nl + 2);
                if (conn->inData) {
                    if (line != ".") continue;
                    ++m_ends;
                    if (m_dropOn == "." || m_ends == m_dropAtEndOf) return s->disconnectFromHost();
                    conn->inData = false;
                    ++m_messages;
                    reply(s, conn, "250 OK\r\n");
                    continue;
                }
                const QByteArray verb = line.left(4).toUpper();
                if (verb == m_dropOn) return s->disconnectFromHost();
                if (verb == "EHLO")
                    reply(s, conn,
                          m_refuseEhlo   ? "502 not here\r\n"
                          : m_pipelining ? "250-scripted\r\n250-PIPELINING\r\n250 8BITMIME\r\n"
                                         : "250-scripted\r\n250 8BITMIME\r\n");
                else if (verb == "DATA") {
                    // The message follows only once 354 has been sent.
                    reply(s, conn, "354 go on\r\n");
                    conn->inData = true;
                } else if (verb == "QUIT")
                    reply(s, conn, "221 bye\r\n", true);
                else
                    reply(s, conn, "250 OK\r\n");
            }
        });
    }

    QTcpServer m_server;
    int m_delayMs = 0;
    bool m_silent = false;
    QByteArray m_dropOn;
    bool m_refuseEhlo = false;
    bool m_pipelining = false;
    int m_dropAtEndOf = 0;
    int m_ends = 0;
    int m_maxOutstanding = 0;
    int m_open = 0;
    int m_max = 0;
    int m_messages = 0;
    int m_connections = 0;
};

}  // namespace trelvax::test
