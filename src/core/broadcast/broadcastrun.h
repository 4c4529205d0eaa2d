#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

#include "broadcastsender.h"
#include "broadcastsettings.h"
#include "mailrecipient.h"

namespace trelvax {

class Ui;

// The message as the sender window holds it.
struct BroadcastMessage {
    QString fromName;
    QString senderMail;
    QString subject;
    QString emailType = u"HTML"_qs;  // "HTML" or "Text"
    QString body = u"Write your message here! \n\n"_qs;
};

struct BroadcastDelivery {
    int sessions = 1;  // 1 to 100
    int timeout = 60;  // seconds, 1 to 500
    QString dns;
    quint16 smtpPort = 25;
    RelaySettings relay;
};

// What the broadcast window does, without the widgets: the recipient list with each entry's
// result, the counters, Start, Abort and the finishing step. The window and the command line are
// views over it.
class BroadcastRun : public QObject {
    Q_OBJECT
public:
    enum class EntryState { None, Sending, Delivered, Failed };
    struct Entry {
        QString email;
        QString name;
        QString result;
        EntryState state = EntryState::None;
    };

    explicit BroadcastRun(Ui& ui, QObject* parent = nullptr);
    ~BroadcastRun() override;

    // What the window does when it opens: the settings, the body from the document shown in the
    // browser page (type "Text" and the default body when there is no such file), and, in
    // selection mode, the selected contacts as recipients.
    void open(const QString& settingsPath, const QString& documentPath,
              const std::optional<QList<SelectedContact>>& selection);
    // The document's text: UTF-8 when it is valid UTF-8, else the Windows code page it is
    // generated in. Nullopt when it cannot be read.
    static std::optional<QString> readDocument(const QString& path);

    BroadcastMessage& message() { return m_message; }
    BroadcastDelivery& delivery() { return m_delivery; }

    void setRecipients(const QList<MailRecipient>& list);
    QList<MailRecipient> recipients() const;
    const QList<Entry>& entries() const { return m_entries; }

    // Asked at Start when the relay needs a password; nullopt cancels the start. The password
    // lives for the run only.
    void setPasswordPrompt(std::function<std::optional<QString>()> prompt) {
        m_passwordPrompt = std::move(prompt);
    }

    // False when nothing was started (empty list, password cancelled, refused start).
    bool start();
    void abort();
    bool isRunning() const { return m_running; }

    int total() const { return int(m_entries.size()); }
    int waiting() const { return m_waiting; }
    int good() const { return m_good; }
    int bad() const { return m_bad; }
    qint64 elapsedSeconds() const;
    // The five status-bar panels.
    QStringList statusTexts() const;

    // The sender underneath, for setting the EHLO name or watching it in tests.
    BroadcastSender& sender() { return m_sender; }

signals:
    void listReset();
    void entryChanged(int index);
    void countersChanged();
    void runningChanged(bool running);
    void finished(bool aborted);

private:
    void onGetData(int index, MessageData* data);
    void onProcessed(int index, int code);
    void finishing(bool aborted);

    Ui& m_ui;
    BroadcastSender m_sender;
    BroadcastMessage m_message;
    BroadcastDelivery m_delivery;
    QList<Entry> m_entries;
    std::function<std::optional<QString>()> m_passwordPrompt;
    bool m_running = false;
    bool m_busy = false;
    int m_waiting = 0;
    int m_good = 0;
    int m_bad = 0;
    QElapsedTimer m_clock;
    qint64 m_elapsedMs = 0;  // of the last run, once it has finished
};

}  // namespace trelvax
