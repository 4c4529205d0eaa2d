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

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

// A scripted SMTP server: accepts everything, answers each command after `delayMs`, or never
// says anything when silent. Counts connections at once and messages taken.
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
    // Answers EHLO with 502, as servers of the old kind do.
    void setRefuseEhlo(bool on) { m_refuseEhlo = on; }
    int maxConcurrent() const { return m_max; }
    int messages() const { return m_messages; }
    int connections() const { return m_connections; }
    void reset() {
        m_max = m_messages = m_connections = 0;
        m_dropOn.clear();
        m_refuseEhlo = false;
    }

private:
    struct Conn {
        QByteArray buffer;
        bool inData = false;
    };

    void reply(QTcpSocket* s, const QByteArray& text, bool close = false) {
        QTimer::singleShot(m_delayMs, s, [s, text, close] {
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
        reply(s, "220 scripted ESMTP\r\n");
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, conn] {
            conn->buffer += s->readAll();
            qsizetype nl;
            while ((nl = conn->buffer.indexOf("\r\n")) >= 0) {
                const QByteArray line = conn->buffer.left(nl);
                conn->buffer.remove(0, nl + 2);
                if (conn->inData) {
                    if (line == "." && m_dropOn == ".") return s->disconnectFromHost();
                    if (line == ".") {
                        conn->inData = false;
                        ++m_messages;
                        reply(s, "250 OK\r\n");
                    }
                    continue;
                }
                const QByteArray verb = line.left(4).toUpper();
                if (verb == m_dropOn) return s->disconnectFromHost();
                if (verb == "EHLO")
                    reply(s, m_refuseEhlo ? "502 not here\r\n" : "250-scripted\r\n250 8BITMIME\r\n");
                else if (verb == "DATA") {
                    conn->inData = true;
                    reply(s, "354 go on\r\n");
                } else if (verb == "QUIT")
                    reply(s, "221 bye\r\n", true);
                else
                    reply(s, "250 OK\r\n");
            }
        });
    }

    QTcpServer m_server;
    int m_delayMs = 0;
    bool m_silent = false;
    QByteArray m_dropOn;
    bool m_refuseEhlo = false;
    int m_open = 0;
    int m_max = 0;
    int m_messages = 0;
    int m_connections = 0;
};

}  // namespace trelvax::test
