#include "broadcastsender.h"

#include <algorithm>

#include "deliveryresult.h"
#include "mimemessage.h"
#include "mxresolver.h"
#include "smtpsession.h"

namespace trelvax {

BroadcastSender::BroadcastSender(QObject* parent) : QObject(parent) {}

BroadcastSender::~BroadcastSender() {
    for (const auto& s : std::as_const(m_active))
        if (s) s->abort();
}

bool BroadcastSender::start(QString* error) {
    auto fail = [error](const QString& text) {
        if (error) *error = text;
        return false;
    };
    if (m_running) return fail(u"The broadcast is already being sent."_qs);
    if (m_envelopeSender.isEmpty()) return fail(u"FROM property is empty"_qs);
    const auto sender = MimeMessage::normalisedAddress(m_envelopeSender);
    if (!sender) return fail(u"The sender's e-mail address \"%1\" cannot be used."_qs.arg(m_envelopeSender));
    m_nameServer.clear();
    if (!m_relay.enabled()) {
        if (!m_dns.isEmpty()) {
            m_nameServer = QHostAddress(m_dns);
            if (m_nameServer.isNull())
                return fail(u"The DNS server \"%1\" is not an IP address."_qs.arg(m_dns));
        } else if (MxResolver::systemNameServers(m_resolvConf).isEmpty()) {
            return fail(u"No DNS SERVER Available"_qs);
        }
    }
    m_envelopeSender = *sender;
    m_running = true;
    ++m_runId;
    m_aborting = false;
    m_next = 0;
    m_fatalCode = 0;
    m_runContext = new QObject(this);
    if (!m_relay.enabled()) m_resolver = new MxResolver(m_nameServer, m_timeoutSeconds * 1000, m_runContext);
    // The events come from the event loop, never from inside start().
    QMetaObject::invokeMethod(
        m_runContext, [this] { pump(); }, Qt::QueuedConnection);
    return true;
}

void BroadcastSender::pump() {
    if (m_pumping) return;
    m_pumping = true;
    while (m_running && !m_aborting && m_active.size() + m_closing < m_sessions &&
           m_next < m_recipients.size())
        begin(m_next++);
    m_pumping = false;
    if (m_running && !m_aborting && m_active.isEmpty() && m_next >= m_recipients.size()) endRun();
}

void BroadcastSender::begin(int index) {
    m_active.insert(index, nullptr);
    MessageData data;
    data.toEmail = m_recipients[index];
    emit getData(index, &data);
    if (!m_running || m_aborting) return;
    if (m_fatalCode != 0) return complete(index, m_fatalCode);
    const auto rcpt = MimeMessage::normalisedAddress(m_recipients[index].trimmed());
    if (!rcpt) return complete(index, DeliveryResult::RcptFailed);

    MimeMessage m;
    m.fromName = m_fromName;
    m.fromEmail = MimeMessage::normalisedAddress(m_fromEmail).value_or(m_envelopeSender);
    m.toName = data.toName;
    m.toEmail = MimeMessage::normalisedAddress(data.toEmail.trimmed()).value_or(*rcpt);
    m.subject = m_subject;
    m.body = data.body;
    m.html = m_html;
    m.unsubscribeAddress = m.fromEmail;
    const QByteArray bytes = MimeMessage::dotStuffed(m.toBytes());

    if (m_relay.enabled()) return deliver(index, *rcpt, {}, bytes);
    const QString domain = rcpt->section(u'@', -1);
    m_resolver->resolve(domain, m_runContext,
                        [this, run = m_runId, index, rcpt = *rcpt, bytes](const MxResult& r) {
                            if (!m_running || run != m_runId || !m_active.contains(index)) return;
                            if (r.code != 0) return complete(index, r.code);
                            deliver(index, rcpt, r.addresses, bytes);
                        });
}

void BroadcastSender::deliver(int index, const QString& recipient, const QList<QHostAddress>& addresses,
                              const QByteArray& bytes) {
    auto* session = new SmtpSession(this);
    session->setTimeout(m_timeoutSeconds * 1000);
    session->setHeloName(m_heloName);
    if (m_relay.enabled())
        session->setRelay(m_relay);
    else
        session->setAddresses(addresses, m_port);
    connect(session, &SmtpSession::finished, this, [this, index, session](int code) {
        if (!m_active.contains(index) || m_active.value(index) != session) return;
        // A relay that refuses us will refuse everyone: the rest are not sent to it again.
        if (session->relayFailure() && m_fatalCode == 0) m_fatalCode = code;
        // Its goodbye still holds a connection: the next delivery waits for it, so that a server
        // never sees more than `sessions` connections from us.
        ++m_closing;
        connect(session, &QObject::destroyed, this, [this] {
            --m_closing;
            if (m_running) pump();
        });
        complete(index, code);
    });
    m_active.insert(index, session);
    session->start(m_envelopeSender, recipient, bytes);
}

void BroadcastSender::complete(int index, int code) {
    if (!m_active.contains(index)) return;
    m_active.remove(index);
    emit emailProcessed(index, code);
    if (m_running && !m_aborting) pump();
}

void BroadcastSender::abort() {
    if (!m_running || m_aborting) return;
    m_aborting = true;
    QList<int> indices = m_active.keys();
    std::sort(indices.begin(), indices.end());
    for (const auto& s : std::as_const(m_active))
        if (s) s->abort();
    m_active.clear();
    for (int index : indices) emit emailProcessed(index, DeliveryResult::Aborted);
    // Those not begun are reported too, so that every recipient has its outcome.
    while (m_next < m_recipients.size()) {
        const int index = m_next++;
        MessageData data;
        data.toEmail = m_recipients[index];
        emit getData(index, &data);
        emit emailProcessed(index, DeliveryResult::Aborted);
    }
    endRun();
}

void BroadcastSender::endRun() {
    const bool aborted = m_aborting;
    m_running = false;
    m_aborting = false;
    m_resolver = nullptr;
    m_relay.password.clear();  // asked again for the next run
    if (m_runContext) {
        m_runContext->deleteLater();  // takes the resolver and every pending callback with it
        m_runContext = nullptr;
    }
    emit finished(aborted);
}

}  // namespace trelvax
