#include "smtpsession.h"

#include <QHostInfo>
#include <QLoggingCategory>
#include <QSslConfiguration>
#include <QSslSocket>

#include "deliveryresult.h"

namespace trelvax {

namespace {
// The conversation, for a developer chasing a server's behaviour: QT_LOGGING_RULES=trelvax.smtp=true.
// Credentials are never written.
Q_LOGGING_CATEGORY(lcSmtp, "trelvax.smtp", QtWarningMsg)

// A reply line longer than this, or a reply of more lines, is not SMTP.
constexpr qsizetype kMaxReplyBuffer = 64 * 1024;
constexpr int kMaxReplyLines = 200;
// The goodbye after a finished delivery never holds a session for long.
constexpr int kQuitWaitMs = 5000;
}  // namespace

SmtpSession::SmtpSession(QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SmtpSession::onTimeout);
}

SmtpSession::~SmtpSession() {
    if (m_socket) m_socket->abort();
}

void SmtpSession::setAddresses(const QList<QHostAddress>& addresses, quint16 port) {
    m_addresses = addresses;
    m_port = port;
    m_viaRelay = false;
}

void SmtpSession::setRelay(const RelaySettings& relay) {
    m_relay = relay;
    m_port = relay.port;
    m_viaRelay = true;
}

void SmtpSession::start(const QString& envelopeFrom, const QString& recipient, const QByteArray& data) {
    m_from = envelopeFrom;
    m_recipient = recipient;
    m_data = data;
    m_hostIndex = -1;
    connectNext();
}

void SmtpSession::send(const QString& recipient, const QByteArray& data) {
    if (m_step != Step::Ready) return;
    m_recipient = recipient;
    m_data = data;
    beginTransaction();
}

void SmtpSession::quit() {
    if (m_step == Step::Closing) return;
    m_step = Step::Closing;
    m_timer.stop();
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) return closeAndDelete();
    writeLine("QUIT");
    m_timer.start(qMin(m_timeoutMs, kQuitWaitMs));
}

void SmtpSession::abort() {
    m_step = Step::Closing;
    m_closed = true;
    m_timer.stop();
    if (m_socket) m_socket->abort();
    deleteLater();
}

void SmtpSession::connectNext(bool sameHostInClear) {
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
    if (sameHostInClear) {
        m_tryTls = false;
    } else {
        ++m_hostIndex;
        m_tryTls = true;
    }
    const int hosts = m_viaRelay ? 1 : int(m_addresses.size());
    if (m_hostIndex >= hosts) return fail(m_lastFailure, false);

    m_socket = new QSslSocket(this);
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    if (m_viaRelay) {
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        if (!m_relay.caCertificates.isEmpty())
            conf.setCaCertificates(QSslConfiguration::systemCaCertificates() + m_relay.caCertificates);
        m_socket->setPeerVerifyName(m_relay.host);
    } else {
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    }
    m_socket->setSslConfiguration(conf);
    connect(m_socket, &QSslSocket::connected, this, [this] {
        m_step = Step::Greeting;
        m_timer.start(m_timeoutMs);
    });
    connect(m_socket, &QSslSocket::readyRead, this, &SmtpSession::onReadyRead);
    connect(m_socket, &QSslSocket::errorOccurred, this, &SmtpSession::onSocketError);
    connect(m_socket, &QSslSocket::encrypted, this, [this] {
        m_tlsActive = true;
        m_step = Step::Ehlo;
        writeLine("EHLO " + heloArgument());
    });
    // A large message may take a while to go out; the time-out is for a silent server.
    connect(m_socket, &QSslSocket::bytesWritten, this, [this] {
        if (m_step == Step::Transaction && m_bodySent) m_timer.start(m_timeoutMs);
    });

    m_step = Step::Connect;
    m_tlsActive = false;
    m_pipelining = false;
    m_capabilities.clear();
    m_buffer.clear();
    m_replyLines.clear();
    m_timer.start(m_timeoutMs);
    qCDebug(lcSmtp) << m_recipient << "connecting to"
                    << (m_viaRelay ? m_relay.host : m_addresses[m_hostIndex].toString()) << m_port;
    if (m_viaRelay)
        m_socket->connectToHost(m_relay.host, m_port);
    else
        m_socket->connectToHost(m_addresses[m_hostIndex], m_port);
}

void SmtpSession::onReadyRead() {
    if (!m_socket) return;
    m_buffer += m_socket->readAll();
    while (!m_closed) {
        const qsizetype nl = m_buffer.indexOf('\n');
        if (nl < 0) break;
        QByteArray line = m_buffer.left(nl);
        m_buffer.remove(0, nl + 1);
        if (line.endsWith('\r')) line.chop(1);
        bool ok = line.size() >= 3;
        const int code = ok ? line.left(3).toInt(&ok) : 0;
        if (!ok || code < 100 || code > 599 || (line.size() > 3 && line[3] != ' ' && line[3] != '-')) {
            if (m_step == Step::Closing) return closeAndDelete();
            return m_step == Step::Greeting ? failBeforeGreeting(DeliveryResult::OpenFailed) : failLocally();
        }
        qCDebug(lcSmtp) << m_recipient << "S:" << line;
        m_replyLines.append(QString::fromLatin1(line.mid(4)));
        if (line.size() > 3 && line[3] == '-') {
            if (m_replyLines.size() > kMaxReplyLines) return failLocally();
            continue;
        }
        const QStringList lines = std::exchange(m_replyLines, {});
        onReply(code, lines);
    }
    if (!m_closed && m_buffer.size() > kMaxReplyBuffer) failLocally();
}

void SmtpSession::writeLine(const QByteArray& line) {
    const bool secret =
        m_step == Step::AuthPlain || m_step == Step::AuthLoginUser || m_step == Step::AuthLoginPass;
    qCDebug(lcSmtp) << m_recipient << "C:" << (secret ? QByteArray("(credentials)") : line);
    m_socket->write(line + "\r\n");
    // Out now, not when the event loop comes round: writing down the last result may hold it up.
    if (!m_grouping) m_socket->flush();
    m_timer.start(m_timeoutMs);
}

void SmtpSession::onReply(int code, const QStringList& lines) {
    m_timer.stop();
    switch (m_step) {
        case Step::Greeting:
            if (code != 220) return failBeforeGreeting(code);
            m_step = Step::Ehlo;
            return writeLine("EHLO " + heloArgument());
        case Step::Ehlo:
            if (code != 250) {
                // A server of the old kind: HELO, and no extensions.
                m_step = Step::Helo;
                return writeLine("HELO " + heloArgument());
            }
            m_capabilities.clear();
            for (qsizetype i = 1; i < lines.size(); ++i) m_capabilities.append(lines[i].trimmed().toUpper());
            if (!m_tlsActive && m_tryTls && QSslSocket::supportsSsl() &&
                m_capabilities.contains(u"STARTTLS"_qs)) {
                m_step = Step::StartTls;
                return writeLine("STARTTLS");
            }
            return afterHello();
        case Step::Helo:
            if (code != 250) return refused(code);
            m_capabilities.clear();
            return afterHello();
        case Step::StartTls:
            if (code != 220) {
                if (m_viaRelay) {
                    m_relayFailure = true;
                    return refused(code);
                }
                return afterHello();  // carry on in clear, as before the offer
            }
            m_step = Step::Handshake;
            // Anything that came in clear after the 220 was not said by the server inside TLS:
            // dropped, so that it cannot pass for a reply of the encrypted session.
            m_buffer.clear();
            m_replyLines.clear();
            m_timer.start(m_timeoutMs);
            m_socket->startClientEncryption();
            return;
        case Step::AuthPlain:
        case Step::AuthLoginPass:
            if (code != 235) {
                m_relayFailure = true;
                return refused(code);
            }
            return beginTransaction();
        case Step::AuthLogin:
        case Step::AuthLoginUser:
            if (code != 334) {
                m_relayFailure = true;
                return refused(code);
            }
            if (m_step == Step::AuthLogin) {
                m_step = Step::AuthLoginUser;
                return writeLine(m_relay.user.toUtf8().toBase64());
            }
            m_step = Step::AuthLoginPass;
            return writeLine(m_relay.password.toUtf8().toBase64());
        case Step::Transaction:
            return onTransactionReply(code);
        case Step::Ready:  // nothing was asked
        case Step::Closing:
            return closeAndDelete();
        default:
            return failLocally();
    }
}

void SmtpSession::afterHello() {
    if (m_viaRelay && !m_tlsActive) {
        // Never a password, nor the dealer's mail, in clear to a relay.
        m_relayFailure = true;
        return fail(DeliveryResult::OpenFailed, true);
    }
    m_pipelining = m_pipeliningAllowed && m_capabilities.contains(u"PIPELINING"_qs);
    if (m_viaRelay && !m_relay.user.isEmpty()) return startAuth();
    beginTransaction();
}

void SmtpSession::startAuth() {
    QStringList mechanisms;
    for (const QString& c : m_capabilities) {
        if (c.startsWith(u"AUTH "_qs) || c.startsWith(u"AUTH="_qs))
            mechanisms += c.mid(5).split(u' ', Qt::SkipEmptyParts);
    }
    if (mechanisms.contains(u"PLAIN"_qs)) {
        m_step = Step::AuthPlain;
        const QByteArray token = '\0' + m_relay.user.toUtf8() + '\0' + m_relay.password.toUtf8();
        return writeLine("AUTH PLAIN " + token.toBase64());
    }
    if (mechanisms.contains(u"LOGIN"_qs)) {
        m_step = Step::AuthLogin;
        return writeLine("AUTH LOGIN");
    }
    m_relayFailure = true;
    fail(DeliveryResult::OpenFailed, true);
}

void SmtpSession::beginTransaction() {
    m_step = Step::Transaction;
    m_failure = 0;
    m_bodySent = false;
    m_awaiting.clear();
    m_unsent.clear();
    // A finished transaction leaves the server clean already; RSET makes sure of it, and finds a
    // connection the server has dropped before the message is committed to it.
    QList<Cmd> cmds;
    if (m_reused) cmds << Cmd::Rset;
    cmds << Cmd::Mail << Cmd::Rcpt << Cmd::Data;
    if (m_pipelining) {
        m_grouping = true;  // one write for the group
        for (Cmd c : cmds) sendCommand(c);
        m_grouping = false;
        m_socket->flush();
    } else {
        m_unsent = cmds;
        sendCommand(m_unsent.takeFirst());
    }
}

void SmtpSession::sendCommand(Cmd cmd, const QString& recipient) {
    m_awaiting.append(cmd);
    switch (cmd) {
        case Cmd::Rset:
            return writeLine("RSET");
        case Cmd::Mail:
            return writeLine("MAIL FROM:<" + m_from.toLatin1() + '>');
        case Cmd::Rcpt:
            return writeLine("RCPT TO:<" + (recipient.isEmpty() ? m_recipient : recipient).toLatin1() + '>');
        case Cmd::Data:
            return writeLine("DATA");
        case Cmd::Body:
            return sendBody();
        case Cmd::EmptyBody:
            return writeLine(".");
    }
}

void SmtpSession::sendBody() {
    // A message whose envelope went ahead with the one before is made only now.
    if (m_data.isEmpty()) emit dataWanted(&m_data);
    if (m_step != Step::Transaction || !m_socket) return;  // stopped by whoever heard it
    emit committing();
    if (m_step != Step::Transaction || !m_socket) return;
    m_bodySent = true;
    m_socket->write(m_data);
    // The message may be the first of a group: the next one's envelope goes with it, and its
    // replies come after this message's own.
    QString next;
    if (m_pipelining) emit nextWanted(&next);
    if (m_step != Step::Transaction || !m_socket) return;
    if (!next.isEmpty()) {
        m_nextRecipient = next;
        m_grouping = true;
        for (Cmd c : {Cmd::Rset, Cmd::Mail, Cmd::Rcpt, Cmd::Data}) sendCommand(c, next);
        m_grouping = false;
    }
    m_socket->flush();
    m_timer.start(m_timeoutMs);
}

void SmtpSession::onTransactionReply(int code) {
    if (m_awaiting.isEmpty()) return failLocally();  // a reply nobody asked for
    const Cmd cmd = m_awaiting.takeFirst();
    // The server is closing: on a reused connection the message may go again elsewhere, since
    // the server said no to it.
    if (code == 421) return fail(m_failure ? m_failure : code, false, m_reused);
    bool ok = false;
    switch (cmd) {
        case Cmd::Rset:
            // A server that will not reset cannot be trusted with another message.
            if (code != 250) return fail(DeliveryResult::OpenFailed, true, m_reused);
            ok = true;
            break;
        case Cmd::Mail:
            ok = code == 250;
            break;
        case Cmd::Rcpt:
            ok = code == 250 || code == 251;
            break;
        case Cmd::Data:
            if (code != 354) return endMessage(m_failure ? m_failure : code);
            // A server that takes DATA after refusing the envelope gets an empty message.
            return sendCommand(m_failure ? Cmd::EmptyBody : Cmd::Body);
        case Cmd::Body:
            return m_nextRecipient.isEmpty() ? endMessage(code == 250 ? int(DeliveryResult::Delivered) : code)
                                             : carryOn(code == 250 ? int(DeliveryResult::Delivered) : code);
        case Cmd::EmptyBody:
            return endMessage(m_failure);
    }
    if (!ok && !m_failure) m_failure = code;
    if (m_pipelining) return;  // the replies to the rest of the group are on their way
    if (!ok) return endMessage(m_failure);
    if (!m_unsent.isEmpty()) sendCommand(m_unsent.takeFirst());
}

void SmtpSession::onSocketError() {
    if (!m_socket || m_closed) return;
    qCDebug(lcSmtp) << m_recipient << "socket:" << m_socket->errorString();
    switch (m_step) {
        case Step::Closing:
            return closeAndDelete();
        case Step::Connect:
            m_lastFailure = DeliveryResult::OpenFailed;
            return connectNext();
        case Step::Handshake:
            if (m_viaRelay) {
                m_relayFailure = true;
                return fail(DeliveryResult::OpenFailed, false);
            }
            return connectNext(true);
        case Step::Greeting:
            return failBeforeGreeting(DeliveryResult::OpenFailed);
        case Step::Ready:
            return closeAndDelete();
        case Step::Transaction:
            // Dropped before the end of the message went out: the server cannot have taken it.
            return fail(stageCode(), false, m_reused && !m_bodySent);
        default:
            return failLocally();
    }
}

void SmtpSession::onTimeout() {
    switch (m_step) {
        case Step::Closing:
            return closeAndDelete();
        case Step::Connect:
        case Step::Greeting:
            m_lastFailure = DeliveryResult::TimeOut;
            return connectNext();
        default:
            return fail(DeliveryResult::TimeOut, false);
    }
}

// Before the greeting the next mail host may do better.
void SmtpSession::failBeforeGreeting(int code) {
    m_lastFailure = code;
    connectNext();
}

void SmtpSession::failLocally() {
    fail(stageCode(), false);
}

void SmtpSession::refused(int code) {
    fail(code, true);
}

int SmtpSession::stageCode() const {
    if (m_step != Step::Transaction) return DeliveryResult::OpenFailed;
    const Cmd cmd = m_awaiting.isEmpty() ? Cmd::Data : m_awaiting.first();
    switch (cmd) {
        case Cmd::Rset:
            return DeliveryResult::OpenFailed;
        case Cmd::Mail:
            return DeliveryResult::MailFromFailed;
        case Cmd::Rcpt:
            return DeliveryResult::RcptFailed;
        default:
            return DeliveryResult::DataFailed;
    }
}

// The message has its answer, and the next one, whose envelope is on its way, is now the one.
void SmtpSession::carryOn(int code) {
    m_recipient = std::exchange(m_nextRecipient, {});
    m_data.clear();
    m_failure = 0;
    m_bodySent = false;
    m_reused = true;
    m_timer.start(m_timeoutMs);
    emit messageDone(code, false);
}

// The message has its answer and the connection carries on.
void SmtpSession::endMessage(int code) {
    m_timer.stop();
    m_step = Step::Ready;
    m_reused = true;
    m_awaiting.clear();
    m_unsent.clear();
    emit messageDone(code, false);
}

// The message has its answer and the connection ends with it.
void SmtpSession::fail(int code, bool sayQuit, bool retry) {
    if (m_step == Step::Closing) return;
    m_timer.stop();
    const bool canSay = sayQuit && m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
    m_step = Step::Closing;
    if (canSay) {
        m_socket->write("QUIT\r\n");
        m_timer.start(qMin(m_timeoutMs, kQuitWaitMs));
    }
    emit messageDone(code, retry);
    if (!canSay) closeAndDelete();
}

void SmtpSession::closeAndDelete() {
    m_timer.stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    m_step = Step::Closing;
    m_closed = true;
    deleteLater();
}

QByteArray SmtpSession::heloArgument() const {
    const QString host = m_heloName.isEmpty() ? QHostInfo::localHostName() : m_heloName;
    if (host.contains(u'.') && QHostAddress(host).isNull()) {
        bool ok = true;
        for (QChar c : host)
            if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'-' && c != u'.') ok = false;
        if (ok) return host.toLatin1();
    }
    // No usable domain name: the address literal of this end of the connection.
    const QHostAddress local = m_socket ? m_socket->localAddress() : QHostAddress(QHostAddress::LocalHost);
    if (local.protocol() == QAbstractSocket::IPv6Protocol)
        return "[IPv6:" + local.toString().toLatin1() + ']';
    return '[' + local.toString().toLatin1() + ']';
}

}  // namespace trelvax
