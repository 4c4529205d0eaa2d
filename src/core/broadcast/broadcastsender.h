#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QStringList>

#include "broadcastsettings.h"

namespace trelvax {

class MxResolver;
class SmtpSession;

// What the `getData` handler supplies for one recipient.
struct MessageData {
    QString body;
    QString toName;
    QString toEmail;
};

// Sends one message to each recipient on the event loop. Recipients whose mail goes to the same
// server share a connection, one message after another (up to `messagesPerSession`), with
// commands pipelined where the server offers it; never more than `sessions` connections at once.
// A delivery begins with `getData` (the handler supplies that recipient's body and To) and ends
// with `emailProcessed` and the result code of DeliveryResult; `finished` follows the last one.
// Every recipient gets exactly one `getData` and one `emailProcessed`, aborted or not.
class BroadcastSender : public QObject {
    Q_OBJECT
public:
    explicit BroadcastSender(QObject* parent = nullptr);
    ~BroadcastSender() override;

    void setSessions(int n) { m_sessions = qBound(1, n, 100); }
    void setTimeout(int seconds) { m_timeoutSeconds = qBound(1, seconds, 500); }
    void setEnvelopeSender(const QString& email) { m_envelopeSender = email.trimmed(); }
    void setHtml(bool html) { m_html = html; }
    void setDnsServer(const QString& address) { m_dns = address.trimmed(); }
    void setFrom(const QString& name, const QString& email) {
        m_fromName = name;
        m_fromEmail = email.trimmed();
    }
    void setSubject(const QString& subject) { m_subject = subject; }
    void setRecipients(const QStringList& emails) { m_recipients = emails; }
    void setSmtpPort(quint16 port) { m_port = port; }
    void setRelay(const RelaySettings& relay) { m_relay = relay; }
    // The name given in EHLO; the computer's name by default.
    void setHeloName(const QString& name) { m_heloName = name; }
    // Where the computer's name servers are listed (for tests).
    void setResolvConf(const QString& path) { m_resolvConf = path; }
    // How many messages one connection carries; 1 gives every message a connection of its own.
    void setMessagesPerSession(int n) { m_perSession = qBound(1, n, 1000); }
    // Off: one command at a time even where the server offers PIPELINING.
    void setPipelining(bool on) { m_pipelining = on; }

    // False with the reason when the run cannot begin; the events then never come.
    bool start(QString* error);
    void abort();
    bool isRunning() const { return m_running; }

signals:
    void getData(int index, trelvax::MessageData* data);
    // The end of the message is about to go out: from here on the server may have it, whatever
    // becomes of its answer.
    void committing(int index);
    void emailProcessed(int index, int code);
    void finished(bool aborted);

private:
    enum class ItemState { Waiting, Sending, Done };
    struct Item {
        QString address;  // as sent; empty when it cannot be used
        QByteArray bytes;
        ItemState state = ItemState::Waiting;
        bool retried = false;
    };
    // Where a group of recipients' mail goes: the same addresses in the same order, or the relay.
    struct Destination {
        QList<QHostAddress> addresses;
        QList<int> queue;  // not begun, in list order
        QList<int> retry;  // dropped from a reused connection; each goes first on a new one
        int sessions = 0;
    };
    struct Connection {
        int destination = -1;
        int index = -1;  // the message it carries
        int next = -1;   // the one whose envelope went out behind it
        int sent = 0;
    };

    void lookAhead();
    void resolved(const QString& domain, int code, const QList<QHostAddress>& addresses);
    void pump();
    int pickDestination() const;
    void openSession(int destination);
    bool begin(int index);
    void onMessageDone(SmtpSession* session, int code, bool retry);
    QString nextFor(SmtpSession* session);
    QByteArray dataFor(SmtpSession* session);
    void closing(SmtpSession* session);
    void complete(int index, int code);
    void endRun();

    int m_sessions = 1;
    int m_timeoutSeconds = 60;
    QString m_envelopeSender;
    bool m_html = true;
    QString m_dns;
    QString m_fromName;
    QString m_fromEmail;
    QString m_subject;
    QStringList m_recipients;
    quint16 m_port = 25;
    RelaySettings m_relay;
    QString m_heloName;
    QString m_resolvConf;
    int m_perSession = 100;
    bool m_pipelining = true;

    bool m_running = false;
    bool m_aborting = false;
    bool m_pumping = false;
    int m_runId = 0;      // callbacks of an earlier run are ignored
    int m_fatalCode = 0;  // a relay failure that every later recipient shares
    int m_inFlight = 0;   // begun, no result yet
    int m_completed = 0;
    int m_closing = 0;  // connections saying goodbye
    QHostAddress m_nameServer;
    MxResolver* m_resolver = nullptr;
    QObject* m_runContext = nullptr;  // parent of the run's callbacks; gone when the run ends
    QList<Item> m_items;
    QList<QPair<int, int>> m_failed;  // (index, code) known without a connection
    QStringList m_domains;            // to look up, in list order
    QHash<QString, QList<int>> m_byDomain;
    int m_nextDomain = 0;
    int m_lookups = 0;
    QList<Destination> m_destinations;
    QHash<QString, int> m_destinationOf;  // addresses joined -> destination
    QHash<SmtpSession*, Connection> m_connections;
};

}  // namespace trelvax
