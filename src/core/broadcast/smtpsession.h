#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "broadcastsettings.h"

class QSslSocket;

namespace trelvax {

// One delivery of one message to one recipient over SMTP: connect (the next address when one
// fails before its greeting), EHLO or HELO, STARTTLS when offered, MAIL, RCPT, DATA, QUIT. Every
// wait for the server is bounded by the time-out.
//
// Straight to a recipient's server, TLS is opportunistic: used when offered, certificate not
// checked, and a failed handshake is retried in clear, as servers between domains expect. Through
// a relay, STARTTLS with a verified certificate is required before AUTH, and a TLS or AUTH failure
// is marked as concerning the relay itself (relayFailure()).
class SmtpSession : public QObject {
    Q_OBJECT
public:
    explicit SmtpSession(QObject* parent = nullptr);
    ~SmtpSession() override;

    void setTimeout(int ms) { m_timeoutMs = ms; }
    void setHeloName(const QString& name) { m_heloName = name; }
    // Direct delivery: the recipient's mail hosts in order.
    void setAddresses(const QList<QHostAddress>& addresses, quint16 port);
    // Relay delivery: the relay's host name and credentials.
    void setRelay(const RelaySettings& relay);

    // `data` is the message already dot-stuffed, ending with the "." line.
    void start(const QString& envelopeFrom, const QString& recipient, const QByteArray& data);
    // Stops at once without a result; the session deletes itself.
    void abort();

    bool relayFailure() const { return m_relayFailure; }
    bool usedTls() const { return m_tlsActive; }

signals:
    // Once per delivery: 0, a negative stage code or the server's reply code. The session then
    // says goodbye to the server and deletes itself.
    void finished(int code);

private:
    enum class Step {
        Idle,
        Connect,
        Greeting,
        Ehlo,
        Helo,
        StartTls,
        Handshake,
        AuthPlain,
        AuthLogin,
        AuthLoginUser,
        AuthLoginPass,
        MailFrom,
        RcptTo,
        Data,
        Body,
        Closing
    };

    void connectNext(bool sameHostInClear = false);
    void onReadyRead();
    void onReply(int code, const QStringList& lines);
    void onSocketError();
    void onTimeout();
    void afterHello();
    void startAuth();
    void send(const QByteArray& line);
    void failBeforeGreeting(int code);
    void failLocally();
    void refused(int code);
    void finish(int code, bool sayQuit);
    void closeAndDelete();
    QByteArray heloArgument() const;
    int stageCode() const;

    QPointer<QSslSocket> m_socket;
    QTimer m_timer;
    int m_timeoutMs = 60000;
    QString m_heloName;
    QList<QHostAddress> m_addresses;
    quint16 m_port = 25;
    RelaySettings m_relay;
    bool m_viaRelay = false;

    QString m_from;
    QString m_recipient;
    QByteArray m_data;

    Step m_step = Step::Idle;
    int m_hostIndex = -1;
    bool m_tryTls = true;  // off when retrying a host in clear after a failed handshake
    bool m_tlsActive = false;
    QStringList m_capabilities;  // EHLO keywords, upper case
    QByteArray m_buffer;
    QStringList m_replyLines;
    int m_lastFailure = -3;
    bool m_finished = false;  // the result is out
    bool m_closed = false;    // nothing more to read
    bool m_relayFailure = false;
};

}  // namespace trelvax
