/*
 * Drives a broadcast run: it holds the recipient entries and counters, hands the sender each
 * message when asked, and records every step in the run log when a log directory is set. open()
 * loads the settings and body; start() or resume() prepare the relay password and the log;
 * launch() then configures the sender and begins. The sender's getData, committing, emailProcessed
 * and finished signals come back into onGetData, onCommitting, onProcessed and finishing.
 * m_sending maps the sender's own index to an entry index, so a resumed run sends to a subset
 * while the list still shows every entry.
 */
#include "broadcastrun.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTime>
#include <algorithm>
#include <numeric>

#include "deliveryresult.h"
#include "ui.h"

namespace trelvax {

// Each of these sender signals is routed back to this object; finished goes straight to finishing,
// which launch() also calls itself when the sender refuses to start.
BroadcastRun::BroadcastRun(Ui& ui, QObject* parent) : QObject(parent), m_ui(ui) {
    connect(&m_sender, &BroadcastSender::getData, this, &BroadcastRun::onGetData);
    connect(&m_sender, &BroadcastSender::committing, this, &BroadcastRun::onCommitting);
    connect(&m_sender, &BroadcastSender::emailProcessed, this, &BroadcastRun::onProcessed);
    connect(&m_sender, &BroadcastSender::finished, this, &BroadcastRun::finishing);
}

// Disconnecting before the abort keeps any signal raised while aborting from reaching this object
// as it is destroyed; the busy state is ended only if a run had begun it.
BroadcastRun::~BroadcastRun() {
    m_sender.disconnect(this);
    m_sender.abort();
    if (m_busy) m_ui.endBusy();
}

// Decodes strictly as UTF-8 first. On any error the same bytes are decoded again as windows-1252,
// or as Latin-1 when that codec is not available. A leading byte-order mark is dropped so it does
// not become part of the body.
std::optional<QString> BroadcastRun::readDocument(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        text = ansi.isValid() ? ansi(bytes) : QString::fromLatin1(bytes);
    }
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

void BroadcastRun::open(const QString& settingsPath, const QString& documentPath,
                        const std::optional<QList<SelectedContact>>& selection) {
    const BroadcastSettings s = BroadcastSettings::read(settingsPath);
    m_delivery.dns = s.dns;
    m_delivery.smtpPort = s.smtpPort;
    m_delivery.relay = s.relay;
    m_message.fromName = s.senderName;
    m_message.senderMail = s.senderMail;
    std::optional<QString> text;
    m_document.clear();
    // The document counts only when the path names an existing file. m_document is set even if
    // reading then fails; in that case the body falls back to the default Text body below.
    if (!documentPath.isEmpty() && QFileInfo(documentPath).isFile()) {
        text = readDocument(documentPath);
        m_document = QFileInfo(documentPath).absoluteFilePath();
    }
    if (text) {
        m_message.emailType = u"HTML"_qs;
        m_message.body = *text;
    } else {
        m_message.emailType = u"Text"_qs;
        m_message.body = BroadcastMessage().body;
    }
    // Without a selection the recipient list is emptied.
    setRecipients(selection ? recipientsFromContacts(*selection) : QList<MailRecipient>());
}

// Kept absolute so the log path derived from it matches the one open() gives for the same file.
void BroadcastRun::setDocument(const QString& path) {
    m_document = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

// Replacing the list drops every earlier result and state.
void BroadcastRun::setRecipients(const QList<MailRecipient>& list) {
    m_entries.clear();
    m_entries.reserve(list.size());
    for (const MailRecipient& r : list) m_entries.append({r.email, r.name, {}, EntryState::None});
    emit listReset();
    emit countersChanged();
}

QList<MailRecipient> BroadcastRun::recipients() const {
    QList<MailRecipient> out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries) out.append({e.email, e.name});
    return out;
}

// The relay is copied so that a prompted password lives only in the run's copy, never in
// m_delivery. A prompt is needed only for an enabled relay with a user name; having no prompt set
// counts as a cancel.
bool BroadcastRun::prepareRelay(RelaySettings* relay) {
    *relay = m_delivery.relay;
    if (relay->enabled() && !relay->user.isEmpty()) {
        const std::optional<QString> password = m_passwordPrompt ? m_passwordPrompt() : std::nullopt;
        if (!password) return false;
        relay->password = *password;
    }
    return true;
}

bool BroadcastRun::start() {
    if (m_running) return false;
    if (m_entries.isEmpty()) {
        m_ui.appMessage(u"Please fill the recipient list"_qs, MsgKind::Warning);
        return false;
    }
    RelaySettings relay;
    if (!prepareRelay(&relay)) return false;

    // With a log directory the document's record is locked before anything else, so a second
    // window or program sending the same document is refused.
    if (!m_logDir.isEmpty()) {
        const QString path = BroadcastRunLog::pathFor(m_logDir, m_document);
        QString error;
        if (!m_log.lock(path, &error)) {
            m_ui.appMessage(error, MsgKind::Warning);
            return false;
        }
        // The previous record at this path is checked so the user is warned that starting over
        // mails again those who already have a result, for example "stopped after 40 of 100".
        // Cancelling releases the lock.
        const std::optional<BroadcastRunLog::Run> last = BroadcastRunLog::read(path);
        if (last && last->unfinished()) {
            const QString name = m_document.isEmpty() ? u"this message"_qs : QFileInfo(m_document).fileName();
            const QString text =
                u"The last run of %1 stopped after %2 of %3 recipients. Start mails every recipient again, "
                "so some will get the message twice; Resume mails only the others.\n\n"
                "Start again from the first recipient?"_qs.arg(name, QString::number(last->resultCount()),
                                                               QString::number(last->recipients.size()));
            if (m_ui.appMessage(text, MsgKind::OkCancel) != MsgButton::Ok) {
                m_log.close();
                return false;
            }
        }
        // create() writes the new record beside the old one; the old stays in place until launch()
        // commits it.
        BroadcastRunLog::Run run;
        run.document = m_document;
        run.started = QDateTime::currentDateTimeUtc();
        run.message = m_message;
        run.recipients = recipients();
        if (!m_log.create(run, &error)) {
            m_log.close();
            m_ui.appMessage(error + u" Nothing was sent."_qs, MsgKind::Error);
            return false;
        }
    }

    // Every entry is reset and the sender gets all indices in order, so for three entries
    // m_sending is {0, 1, 2} and each sender index equals its entry index.
    for (Entry& e : m_entries) {
        e.result.clear();
        e.state = EntryState::None;
    }
    m_good = m_bad = 0;
    QList<int> all(m_entries.size());
    std::iota(all.begin(), all.end(), 0);
    launch(all, relay);
    return true;
}

bool BroadcastRun::resume() {
    if (m_running || m_logDir.isEmpty()) return false;
    // resumable() picks the record: this document's, or with no document the newest unfinished
    // one, whose document then replaces m_document.
    std::optional<BroadcastRunLog::Run> run = resumable();
    if (!run) {
        m_ui.appMessage(u"There is no unfinished run to resume."_qs, MsgKind::Information);
        return false;
    }
    const QString path = BroadcastRunLog::pathFor(m_logDir, run->document);
    QString error;
    if (!m_log.lock(path, &error)) {
        m_ui.appMessage(error, MsgKind::Warning);
        return false;
    }
    // Read again under the lock: another program may have carried it on meanwhile.
    run = BroadcastRunLog::read(path);
    if (!run || !run->unfinished()) {
        m_log.close();
        m_ui.appMessage(u"There is no unfinished run to resume."_qs, MsgKind::Information);
        return false;
    }
    RelaySettings relay;
    // reopen() appends to the existing record instead of replacing it. A cancelled password leaves
    // the error empty, so a message is shown only for a file error.
    if (!prepareRelay(&relay) || !m_log.reopen(&error)) {
        m_log.close();
        if (!error.isEmpty()) m_ui.appMessage(error + u" Nothing was sent."_qs, MsgKind::Error);
        return false;
    }

    m_document = run->document;
    m_message = run->message;
    m_entries.clear();
    m_good = m_bad = 0;
    QList<int> rest;
    for (int i = 0; i < run->recipients.size(); ++i) {
        const MailRecipient& r = run->recipients[i];
        Entry e{r.email, r.name, {}, EntryState::None};
        // A recipient without a recorded final result gets 1, which the code below treats as still
        // to be sent.
        int code = run->results.value(i, 1);
        // Its end went out before the stop and its answer was never heard: the server may well
        // have it, so it is not sent again, nor counted as delivered.
        if (code == 1 && run->inDoubt.contains(i)) {
            // The doubt is written to the record as a DataFailed result before anything is sent,
            // so that later readings of the record have a result for this recipient.
            code = DeliveryResult::DataFailed;
            if (!m_log.recordResult(i, r.email, code, &error)) {
                m_log.close();
                m_ui.appMessage(error + u" Nothing was sent."_qs, MsgKind::Error);
                return false;
            }
        }
        // Example: four recipients with results {0: Delivered, 2: a failure} and index 3 in doubt
        // give rest = {1}, Good 1 and Bad 2, since index 3 is counted as failed.
        if (code == 1) {
            rest.append(i);
        } else {
            e.result = DeliveryResult::text(code);
            e.state = code == DeliveryResult::Delivered ? EntryState::Delivered : EntryState::Failed;
            ++(code == DeliveryResult::Delivered ? m_good : m_bad);
        }
        m_entries.append(e);
    }
    // The message now comes from the record, so the window is told to show it.
    emit messageChanged();
    launch(rest, relay);
    return true;
}

std::optional<BroadcastRunLog::Run> BroadcastRun::resumable() const {
    if (m_logDir.isEmpty()) return std::nullopt;
    return BroadcastRunLog::findUnfinished(m_logDir, m_document);
}

// Sends to the entries given, counting on from the results the list already shows.
void BroadcastRun::launch(const QList<int>& indices, const RelaySettings& relay) {
    // Good and Bad are not reset here: start() has zeroed them and resume() has set them from the
    // record. m_elapsedMs of -1 makes elapsedSeconds() read the live clock until finishing stores
    // the final time.
    m_ui.beginBusy();
    m_busy = true;
    m_clock.start();
    m_elapsedMs = -1;
    m_waiting = 0;
    m_logError.clear();
    m_sending = indices;
    m_running = true;
    emit listReset();
    emit runningChanged(true);
    emit countersChanged();

    m_sender.setSessions(m_delivery.sessions);
    m_sender.setTimeout(m_delivery.timeout);
    m_sender.setEnvelopeSender(m_message.senderMail);
    m_sender.setHtml(m_message.emailType == u"HTML");
    m_sender.setDnsServer(m_delivery.dns);
    m_sender.setFrom(m_message.fromName, m_message.senderMail);
    m_sender.setSubject(m_message.subject);
    QStringList emails;
    emails.reserve(indices.size());
    // The sender sees only these addresses, in this order; its index k stands for entry
    // m_sending[k].
    for (int i : indices) emails.append(m_entries[i].email);
    m_sender.setRecipients(emails);
    m_sender.setSmtpPort(m_delivery.smtpPort);
    m_sender.setRelay(relay);
    QString error;
    // A refused start goes through finishing, which ends the busy state and closes the log,
    // dropping the uncommitted record and the lock.
    if (!m_sender.start(&error)) {
        m_ui.appMessage(error, MsgKind::Error);
        finishing(false);
        return;
    }
    // Nothing goes out before the event loop runs again: the new record takes the place of the
    // last one only now that the run has begun.
    if (m_log.hasPendingCommit() && !m_log.commit(&error)) {
        // A failed commit aborts before anything goes out; finishing shows the message.
        m_logError = error + u" Nothing was sent."_qs;
        m_sender.abort();
    }
}

void BroadcastRun::abort() {
    m_sender.abort();
}

void BroadcastRun::onGetData(int index, MessageData* data) {
    // Indices outside m_sending are ignored. m_waiting counts messages handed out whose result has
    // not come back yet.
    if (index < 0 || index >= m_sending.size()) return;
    Entry& e = m_entries[m_sending[index]];
    data->body = personaliseBody(m_message.body, e.email, e.name);
    data->toName = e.name;
    data->toEmail = e.email;
    e.state = EntryState::Sending;
    e.result = u"Sending... (waiting acknowledgement)"_qs;
    ++m_waiting;
    emit entryChanged(m_sending[index]);
    emit countersChanged();
}

// Noted before the message's end goes out, so that a run stopped from here on does not send it
// a second time.
void BroadcastRun::onCommitting(int index) {
    // Nothing is recorded without an open log; isOpen() is also false while a new record is still
    // uncommitted.
    if (index < 0 || index >= m_sending.size() || !m_log.isOpen()) return;
    const int entry = m_sending[index];
    QString error;
    if (!m_log.recordInDoubt(entry, m_entries[entry].email, &error)) logFailed(error);
}

// An Aborted result is not written, so Resume sends to that recipient again. Every code but
// Delivered counts as bad, Aborted included. The entry is updated before a log failure stops the
// run, so the list still shows the result.
void BroadcastRun::onProcessed(int index, int code) {
    if (index < 0 || index >= m_sending.size()) return;
    const int entry = m_sending[index];
    Entry& e = m_entries[entry];
    QString error;
    const bool recorded = !m_log.isOpen() || !BroadcastRunLog::isFinal(code) ||
                          m_log.recordResult(entry, e.email, code, &error);
    if (code == DeliveryResult::Delivered) {
        e.state = EntryState::Delivered;
        ++m_good;
    } else {
        e.state = EntryState::Failed;
        ++m_bad;
    }
    e.result = DeliveryResult::text(code);
    --m_waiting;
    emit entryChanged(entry);
    emit countersChanged();
    if (!recorded) logFailed(error);
}

// Without its record a run cannot be resumed safely: it stops here.
void BroadcastRun::logFailed(const QString& error) {
    // Only the first failure is kept. Closing the log stops any further records, and the abort
    // brings the run to finishing, which shows the error.
    if (!m_logError.isEmpty()) return;
    m_logError = error + u" Sending has stopped; Resume carries on after the last result recorded."_qs;
    m_log.close();
    m_sender.abort();
}

void BroadcastRun::finishing(bool aborted) {
    m_running = false;
    m_elapsedMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    if (m_log.isOpen()) {
        // The end line is written only when every entry has a final result, that is delivered or
        // failed with anything but Aborted; any entry still None or Sending leaves the record
        // resumable.
        const bool complete = std::all_of(m_entries.cbegin(), m_entries.cend(), [](const Entry& e) {
            return e.state == EntryState::Delivered ||
                   (e.state == EntryState::Failed &&
                    e.result != DeliveryResult::text(DeliveryResult::Aborted));
        });
        if (complete) m_log.recordEnd(nullptr);
    }
    m_log.close();
    if (m_busy) {
        m_busy = false;
        m_ui.endBusy();
    }
    emit runningChanged(false);
    emit countersChanged();
    // The log error, when there is one, is shown before the Finished notice.
    if (!m_logError.isEmpty()) m_ui.appMessage(m_logError, MsgKind::Error);
    m_ui.appMessage(u"Finished"_qs, MsgKind::Information);
    emit finished(aborted);
}

qint64 BroadcastRun::elapsedSeconds() const {
    // A finished run reports its stored time; during a run (-1) the live clock is read instead.
    if (m_elapsedMs >= 0) return m_elapsedMs / 1000;
    return m_clock.isValid() ? m_clock.elapsed() / 1000 : 0;
}

QStringList BroadcastRun::statusTexts() const {
    // Example: 3725 seconds show as 01:02:05, from 3725/3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5.
    const qint64 s = elapsedSeconds();
    const QString elapsed = u"%1:%2:%3"_qs.arg(s / 3600, 2, 10, QChar(u'0'))
                                .arg((s / 60) % 60, 2, 10, QChar(u'0'))
                                .arg(s % 60, 2, 10, QChar(u'0'));
    return {u"Elapsed: %1"_qs.arg(elapsed), u"Total: %1"_qs.arg(total()), u"Waiting: %1"_qs.arg(m_waiting),
            u"Good: %1"_qs.arg(m_good), u"Bad: %1"_qs.arg(m_bad)};
}

}  // namespace trelvax
