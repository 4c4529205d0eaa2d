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

// One SMTP connection carrying one message after another: connect (the next address when one
// fails before its greeting), EHLO or HELO, STARTTLS when offered, then per message RSET (from the
// second on), MAIL, RCPT, DATA and the message; QUIT at the end. Where the server offers
// PIPELINING, RSET, MAIL, RCPT and DATA go out together, behind the end of the message before
// when one follows another, and each reply is still taken for its own command. Every wait for
// the server is bounded by the time-out.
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
    // Off: one command at a time even where the server offers PIPELINING.
    void setPipeliningAllowed(bool on) { m_pipeliningAllowed = on; }

    // Connects and sends the first message. `data` is the message already dot-stuffed, ending
    // with the "." line.
    void start(const QString& envelopeFrom, const QString& recipient, const QByteArray& data);
    // The next message on this connection; only after messageDone() while isOpen().
    void send(const QString& recipient, const QByteArray& data);
    // Says goodbye; the session deletes itself.
    void quit();
    // Stops at once without a result; the session deletes itself.
    void abort();

    // Ready for another message (between messageDone() and send() or quit()).
    bool isOpen() const { return m_step == Step::Ready; }
    // Already on with the next message, given through nextWanted() (after messageDone()).
    bool carriesOn() const { return m_step == Step::Transaction; }
    bool relayFailure() const { return m_relayFailure; }
    bool usedTls() const { return m_tlsActive; }
    bool pipelining() const { return m_pipelining; }

signals:
    // Once per message: 0, a negative stage code or the server's reply code. `retry`: the server
    // dropped or refused this reused connection before it could have taken the message; the
    // connection is gone and the message may go again on another. A session that is not open
    // afterwards says goodbye and deletes itself.
    void messageDone(int code, bool retry);
    // The end of the message is about to go out: from here on the server may have taken it even
    // if its answer never comes.
    void committing();
    // Pipelining: the recipient of a next message, whose envelope can go with this message's
    // end; left empty when there is none.
    void nextWanted(QString* recipient);
    // That next message's text, once the server has said to send it.
    void dataWanted(QByteArray* data);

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
        Transaction,
        Ready,
        Closing
    };
    // The commands of one message, in the order their replies come.
    enum class Cmd { Rset, Mail, Rcpt, Data, Body, EmptyBody };

    void connectNext(bool sameHostInClear = false);
    void onReadyRead();
    void onReply(int code, const QStringList& lines);
    void onTransactionReply(int code);
    void onSocketError();
    void onTimeout();
    void afterHello();
    void startAuth();
    void beginTransaction();
    void sendCommand(Cmd cmd, const QString& recipient = {});
    void sendBody();
    void writeLine(const QByteArray& line);
    void failBeforeGreeting(int code);
    void failLocally();
    void refused(int code);
    void endMessage(int code);
    void carryOn(int code);
    void fail(int code, bool sayQuit, bool retry = false);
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
    bool m_pipeliningAllowed = true;

    QString m_from;
    QString m_recipient;
    QByteArray m_data;
    QString m_nextRecipient;  // its envelope went out with this message's end

    Step m_step = Step::Idle;
    int m_hostIndex = -1;
    bool m_tryTls = true;  // off when retrying a host in clear after a failed handshake
    bool m_tlsActive = false;
    bool m_pipelining = false;
    bool m_grouping = false;     // pipelined commands being written together
    QStringList m_capabilities;  // EHLO keywords, upper case
    QByteArray m_buffer;
    QStringList m_replyLines;
    int m_lastFailure = -3;
    bool m_closed = false;  // nothing more to read

    // The message in progress.
    bool m_reused = false;    // an earlier message went over this connection
    bool m_bodySent = false;  // its end has gone out
    int m_failure = 0;        // the first refusal of its commands
    QList<Cmd> m_awaiting;    // sent, reply still due
    QList<Cmd> m_unsent;      // waiting for the previous reply (no pipelining)
    bool m_relayFailure = false;
};

}  // namespace trelvax
