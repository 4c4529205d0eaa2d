#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

#include "broadcastmessage.h"
#include "broadcastrunlog.h"
#include "broadcastsender.h"
#include "broadcastsettings.h"
#include "mailrecipient.h"

namespace trelvax {

class Ui;

struct BroadcastDelivery {
    int sessions = 1;  // 1 to 100
    int timeout = 60;  // seconds, 1 to 500
    QString dns;
    quint16 smtpPort = 25;
    RelaySettings relay;
};

// What the broadcast window does, without the widgets: the recipient list with each entry's
// result, the counters, Start, Resume, Abort and the finishing step. The window and the command
// line are views over it.
//
// With a run-log directory, every run is recorded as it goes (BroadcastRunLog), and a run that
// stopped before every recipient had a result can be resumed: only those without one are sent to.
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

    // Where runs are recorded; none when empty.
    void setRunLogDirectory(const QString& dir) { m_logDir = dir; }
    // The document whose run Start records and Resume looks for (set by open()).
    const QString& document() const { return m_document; }
    void setDocument(const QString& path);
    // The run Resume would carry on: this document's when unfinished; with no document, the
    // newest unfinished run.
    std::optional<BroadcastRunLog::Run> resumable() const;

    // False when nothing was started (empty list, password cancelled, refused start).
    bool start();
    // Carries on the unfinished run with its own message and list, sending only to those
    // without a final result. False when nothing was started.
    bool resume();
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
    void messageChanged();
    void entryChanged(int index);
    void countersChanged();
    void runningChanged(bool running);
    void finished(bool aborted);

private:
    bool prepareRelay(RelaySettings* relay);
    void launch(const QList<int>& indices, const RelaySettings& relay);
    void onGetData(int index, MessageData* data);
    void onCommitting(int index);
    void onProcessed(int index, int code);
    void logFailed(const QString& error);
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
    QString m_document;
    QString m_logDir;
    BroadcastRunLog m_log;
    QString m_logError;    // why the run stopped early
    QList<int> m_sending;  // the sender's index -> entry
};

}  // namespace trelvax
