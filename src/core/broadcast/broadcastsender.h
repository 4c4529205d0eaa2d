#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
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

// Sends one message to each recipient on the event loop, with up to `sessions` deliveries in
// progress at once. A delivery begins with `getData` (the handler supplies that recipient's body
// and To), looks up the domain's mail hosts (or goes to the relay) and ends with `emailProcessed`
// and the result code of DeliveryResult; `finished` follows the last one. Every recipient gets
// exactly one `getData` and one `emailProcessed`, aborted or not.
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

    // False with the reason when the run cannot begin; the events then never come.
    bool start(QString* error);
    void abort();
    bool isRunning() const { return m_running; }

signals:
    void getData(int index, trelvax::MessageData* data);
    void emailProcessed(int index, int code);
    void finished(bool aborted);

private:
    void pump();
    void begin(int index);
    void deliver(int index, const QString& recipient, const QList<QHostAddress>& addresses,
                 const QByteArray& bytes);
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

    bool m_running = false;
    bool m_aborting = false;
    bool m_pumping = false;
    int m_next = 0;
    int m_closing = 0;    // sessions saying goodbye after their delivery
    int m_runId = 0;      // callbacks of an earlier run are ignored
    int m_fatalCode = 0;  // a relay failure that every later recipient shares
    QHostAddress m_nameServer;
    MxResolver* m_resolver = nullptr;
    QObject* m_runContext = nullptr;             // parent of the run's callbacks; gone when the run ends
    QHash<int, QPointer<SmtpSession>> m_active;  // index -> session (null while looking up)
};

}  // namespace trelvax
