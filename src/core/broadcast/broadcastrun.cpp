#include "broadcastrun.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTime>

#include "deliveryresult.h"
#include "ui.h"

namespace trelvax {

BroadcastRun::BroadcastRun(Ui& ui, QObject* parent) : QObject(parent), m_ui(ui) {
    connect(&m_sender, &BroadcastSender::getData, this, &BroadcastRun::onGetData);
    connect(&m_sender, &BroadcastSender::emailProcessed, this, &BroadcastRun::onProcessed);
    connect(&m_sender, &BroadcastSender::finished, this, &BroadcastRun::finishing);
}

BroadcastRun::~BroadcastRun() {
    m_sender.disconnect(this);
    m_sender.abort();
    if (m_busy) m_ui.endBusy();
}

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
    if (!documentPath.isEmpty() && QFileInfo(documentPath).isFile()) text = readDocument(documentPath);
    if (text) {
        m_message.emailType = u"HTML"_qs;
        m_message.body = *text;
    } else {
        m_message.emailType = u"Text"_qs;
        m_message.body = BroadcastMessage().body;
    }
    setRecipients(selection ? recipientsFromContacts(*selection) : QList<MailRecipient>());
}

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

bool BroadcastRun::start() {
    if (m_running) return false;
    if (m_entries.isEmpty()) {
        m_ui.appMessage(u"Please fill the recipient list"_qs, MsgKind::Warning);
        return false;
    }
    RelaySettings relay = m_delivery.relay;
    if (relay.enabled() && !relay.user.isEmpty()) {
        const std::optional<QString> password = m_passwordPrompt ? m_passwordPrompt() : std::nullopt;
        if (!password) return false;
        relay.password = *password;
    }

    m_ui.beginBusy();
    m_busy = true;
    m_clock.start();
    m_elapsedMs = -1;
    m_waiting = m_good = m_bad = 0;
    for (Entry& e : m_entries) {
        e.result.clear();
        e.state = EntryState::None;
    }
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
    emails.reserve(m_entries.size());
    for (const Entry& e : m_entries) emails.append(e.email);
    m_sender.setRecipients(emails);
    m_sender.setSmtpPort(m_delivery.smtpPort);
    m_sender.setRelay(relay);
    QString error;
    if (!m_sender.start(&error)) {
        m_ui.appMessage(error, MsgKind::Error);
        finishing(false);
    }
    return true;
}

void BroadcastRun::abort() {
    m_sender.abort();
}

void BroadcastRun::onGetData(int index, MessageData* data) {
    if (index < 0 || index >= m_entries.size()) return;
    Entry& e = m_entries[index];
    data->body = personaliseBody(m_message.body, e.email, e.name);
    data->toName = e.name;
    data->toEmail = e.email;
    e.state = EntryState::Sending;
    e.result = u"Sending... (waiting acknowledgement)"_qs;
    ++m_waiting;
    emit entryChanged(index);
    emit countersChanged();
}

void BroadcastRun::onProcessed(int index, int code) {
    if (index < 0 || index >= m_entries.size()) return;
    Entry& e = m_entries[index];
    if (code == DeliveryResult::Delivered) {
        e.state = EntryState::Delivered;
        ++m_good;
    } else {
        e.state = EntryState::Failed;
        ++m_bad;
    }
    e.result = DeliveryResult::text(code);
    --m_waiting;
    emit entryChanged(index);
    emit countersChanged();
}

void BroadcastRun::finishing(bool aborted) {
    m_running = false;
    m_elapsedMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    if (m_busy) {
        m_busy = false;
        m_ui.endBusy();
    }
    emit runningChanged(false);
    emit countersChanged();
    m_ui.appMessage(u"Finished"_qs, MsgKind::Information);
    emit finished(aborted);
}

qint64 BroadcastRun::elapsedSeconds() const {
    if (m_elapsedMs >= 0) return m_elapsedMs / 1000;
    return m_clock.isValid() ? m_clock.elapsed() / 1000 : 0;
}

QStringList BroadcastRun::statusTexts() const {
    const qint64 s = elapsedSeconds();
    const QString elapsed = u"%1:%2:%3"_qs.arg(s / 3600, 2, 10, QChar(u'0'))
                                .arg((s / 60) % 60, 2, 10, QChar(u'0'))
                                .arg(s % 60, 2, 10, QChar(u'0'));
    return {u"Elapsed: %1"_qs.arg(elapsed), u"Total: %1"_qs.arg(total()), u"Waiting: %1"_qs.arg(m_waiting),
            u"Good: %1"_qs.arg(m_good), u"Bad: %1"_qs.arg(m_bad)};
}

}  // namespace trelvax
