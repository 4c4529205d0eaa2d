#include "broadcastsender.h"

#include <algorithm>

#include "deliveryresult.h"
#include "mimemessage.h"
#include "mxresolver.h"
#include "smtpsession.h"

namespace trelvax {

namespace {
// Domains looked up at once, ahead of the deliveries.
constexpr int kMaxLookups = 16;
// A server gets a further connection only while each of its connections has more than this many
// messages waiting: opening one costs about as much as two or three messages on an open one.
constexpr int kQueuePerExtraSession = 10;
}  // namespace

BroadcastSender::BroadcastSender(QObject* parent) : QObject(parent) {}

BroadcastSender::~BroadcastSender() {
    for (SmtpSession* s : m_connections.keys()) s->abort();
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
    m_fatalCode = 0;
    m_inFlight = m_completed = 0;
    m_items.clear();
    m_failed.clear();
    m_domains.clear();
    m_byDomain.clear();
    m_nextDomain = m_lookups = 0;
    m_destinations.clear();
    m_destinationOf.clear();
    m_runContext = new QObject(this);
    if (!m_relay.enabled()) m_resolver = new MxResolver(m_nameServer, m_timeoutSeconds * 1000, m_runContext);

    m_items.resize(m_recipients.size());
    if (m_relay.enabled()) m_destinations.append(Destination());
    for (int i = 0; i < m_recipients.size(); ++i) {
        const auto rcpt = MimeMessage::normalisedAddress(m_recipients[i].trimmed());
        if (!rcpt) {
            m_failed.append({i, DeliveryResult::RcptFailed});
            continue;
        }
        m_items[i].address = *rcpt;
        if (m_relay.enabled()) {
            m_destinations[0].queue.append(i);
            continue;
        }
        const QString domain = rcpt->section(u'@', -1).toLower();
        QList<int>& group = m_byDomain[domain];
        if (group.isEmpty()) m_domains.append(domain);
        group.append(i);
    }
    // The events come from the event loop, never from inside start().
    QMetaObject::invokeMethod(
        m_runContext, [this] { pump(); }, Qt::QueuedConnection);
    return true;
}

void BroadcastSender::lookAhead() {
    while (m_lookups < kMaxLookups && m_nextDomain < m_domains.size()) {
        const QString domain = m_domains[m_nextDomain++];
        ++m_lookups;
        m_resolver->resolve(domain, m_runContext, [this, run = m_runId, domain](const MxResult& r) {
            if (!m_running || run != m_runId) return;
            --m_lookups;
            resolved(domain, r.code, r.addresses);
        });
    }
}

void BroadcastSender::resolved(const QString& domain, int code, const QList<QHostAddress>& addresses) {
    const QList<int> indices = m_byDomain.take(domain);
    if (code != 0) {
        for (int i : indices) m_failed.append({i, code});
    } else {
        // Domains whose mail goes to the same hosts share their connections.
        QStringList key;
        for (const QHostAddress& a : addresses) key.append(a.toString());
        const QString joined = key.join(u' ');
        auto it = m_destinationOf.find(joined);
        if (it == m_destinationOf.end()) {
            it = m_destinationOf.insert(joined, int(m_destinations.size()));
            m_destinations.append(Destination{addresses, {}, {}, 0});
        }
        m_destinations[*it].queue.append(indices);
    }
    pump();
}

void BroadcastSender::pump() {
    if (m_pumping || !m_running || m_aborting) return;
    m_pumping = true;
    if (m_resolver) lookAhead();
    while (m_running && !m_aborting) {
        if (!m_failed.isEmpty() && m_inFlight < m_sessions) {
            const auto [index, code] = m_failed.takeFirst();
            if (begin(index)) complete(index, code);
            continue;
        }
        if (m_connections.size() + m_closing >= m_sessions) break;
        const int d = pickDestination();
        if (d < 0) break;
        openSession(d);
    }
    m_pumping = false;
    if (m_running && !m_aborting && m_completed == m_items.size()) endRun();
}

// A message dropped by a reused connection first; then a server nobody is talking to yet, the
// one whose recipient comes first in the list; then the server with the most waiting per
// connection, when that is worth another connection.
int BroadcastSender::pickDestination() const {
    int best = -1;
    for (int d = 0; d < m_destinations.size(); ++d)
        if (!m_destinations[d].retry.isEmpty()) return d;
    for (int d = 0; d < m_destinations.size(); ++d) {
        const Destination& dest = m_destinations[d];
        if (dest.sessions > 0 || dest.queue.isEmpty()) continue;
        if (best < 0 || dest.queue.first() < m_destinations[best].queue.first()) best = d;
    }
    if (best >= 0) return best;
    // Without sharing, every waiting message is worth a connection.
    double most = std::min(kQueuePerExtraSession, m_perSession - 1);
    for (int d = 0; d < m_destinations.size(); ++d) {
        const Destination& dest = m_destinations[d];
        if (dest.sessions == 0) continue;
        const double perSession = double(dest.queue.size()) / dest.sessions;
        if (perSession > most) {
            most = perSession;
            best = d;
        }
    }
    return best;
}

void BroadcastSender::openSession(int destination) {
    Destination& dest = m_destinations[destination];
    const bool again = !dest.retry.isEmpty();
    const int index = again ? dest.retry.takeFirst() : dest.queue.takeFirst();
    if (m_fatalCode != 0) {
        if (again || begin(index)) complete(index, m_fatalCode);
        return;
    }
    if (!again && !begin(index)) return;

    auto* session = new SmtpSession(this);
    session->setTimeout(m_timeoutSeconds * 1000);
    session->setHeloName(m_heloName);
    session->setPipeliningAllowed(m_pipelining);
    if (m_relay.enabled())
        session->setRelay(m_relay);
    else
        session->setAddresses(m_destinations[destination].addresses, m_port);
    connect(session, &SmtpSession::messageDone, this,
            [this, session](int code, bool retry) { onMessageDone(session, code, retry); });
    connect(session, &SmtpSession::committing, this, [this, session] {
        const auto it = m_connections.constFind(session);
        if (it != m_connections.constEnd()) emit committing(it->index);
    });
    connect(session, &SmtpSession::nextWanted, this,
            [this, session](QString* recipient) { *recipient = nextFor(session); });
    connect(session, &SmtpSession::dataWanted, this,
            [this, session](QByteArray* data) { *data = dataFor(session); });
    m_connections.insert(session, Connection{.destination = destination, .index = index, .sent = 1});
    ++m_destinations[destination].sessions;
    session->start(m_envelopeSender, m_items[index].address, m_items[index].bytes);
}

// The recipient's message, personalised by the getData handler; false when the run stopped
// meanwhile.
bool BroadcastSender::begin(int index) {
    Item& item = m_items[index];
    item.state = ItemState::Sending;
    ++m_inFlight;
    MessageData data;
    data.toEmail = m_recipients[index];
    emit getData(index, &data);
    if (!m_running || m_aborting) return false;
    if (item.address.isEmpty()) return true;

    MimeMessage m;
    m.fromName = m_fromName;
    m.fromEmail = MimeMessage::normalisedAddress(m_fromEmail).value_or(m_envelopeSender);
    m.toName = data.toName;
    m.toEmail = MimeMessage::normalisedAddress(data.toEmail.trimmed()).value_or(item.address);
    m.subject = m_subject;
    m.body = data.body;
    m.html = m_html;
    m.unsubscribeAddress = m.fromEmail;
    m_items[index].bytes = MimeMessage::dotStuffed(m.toBytes());
    return true;
}

void BroadcastSender::onMessageDone(SmtpSession* session, int code, bool retry) {
    const auto it = m_connections.find(session);
    if (it == m_connections.end()) return;
    const int index = std::exchange(it->index, -1);
    const int next = std::exchange(it->next, -1);
    const int d = it->destination;
    // A relay that refuses us will refuse everyone: the rest are not sent to it again.
    if (session->relayFailure() && code != 0 && m_fatalCode == 0) m_fatalCode = code;

    if (retry && !m_items[index].retried) {
        m_items[index].retried = true;
        m_destinations[d].retry.append(index);
    } else {
        // An envelope refused before its message was made: the recipient still gets its getData.
        if (m_items[index].state == ItemState::Waiting && !begin(index)) return;
        m_items[index].bytes.clear();
        complete(index, code);
        if (!m_running || m_aborting) return;
    }
    const auto again = m_connections.find(session);
    if (again == m_connections.end()) return;
    Destination& dest = m_destinations[d];
    if (next >= 0) {
        if (session->carriesOn()) {
            again->index = next;
            pump();
            return;
        }
        // The connection ended before the next message's turn: it waits for another.
        dest.queue.prepend(next);
    }
    if (session->isOpen() && m_fatalCode == 0 && again->sent < m_perSession && !dest.queue.isEmpty()) {
        const int following = dest.queue.takeFirst();
        again->index = following;
        ++again->sent;
        if (!begin(following)) return;
        session->send(m_items[following].address, m_items[following].bytes);
        return;
    }
    if (session->isOpen()) session->quit();
    closing(session);
    pump();
}

// The recipient whose envelope can go out behind the message in progress, if the connection
// may carry one more.
QString BroadcastSender::nextFor(SmtpSession* session) {
    const auto it = m_connections.find(session);
    if (it == m_connections.end() || !m_running || m_aborting || m_fatalCode != 0 || it->sent >= m_perSession)
        return {};
    Destination& dest = m_destinations[it->destination];
    if (dest.queue.isEmpty()) return {};
    it->next = dest.queue.takeFirst();
    ++it->sent;
    return m_items[it->next].address;
}

QByteArray BroadcastSender::dataFor(SmtpSession* session) {
    const auto it = m_connections.constFind(session);
    if (it == m_connections.constEnd()) return {};
    const int index = it->index;
    if (m_items[index].state == ItemState::Waiting && !begin(index)) return {};
    return m_items[index].bytes;
}

// The connection is finished with: it says goodbye (or is already gone) and holds its place
// until then, so that a server never sees more than `sessions` connections from us.
void BroadcastSender::closing(SmtpSession* session) {
    const Connection c = m_connections.take(session);
    --m_destinations[c.destination].sessions;
    ++m_closing;
    connect(session, &QObject::destroyed, this, [this] {
        --m_closing;
        if (m_running) pump();
    });
}

void BroadcastSender::complete(int index, int code) {
    Item& item = m_items[index];
    if (item.state != ItemState::Sending) return;
    item.state = ItemState::Done;
    --m_inFlight;
    ++m_completed;
    emit emailProcessed(index, code);
}

void BroadcastSender::abort() {
    if (!m_running || m_aborting) return;
    m_aborting = true;
    const QList<SmtpSession*> sessions = m_connections.keys();
    m_connections.clear();
    for (SmtpSession* s : sessions) s->abort();
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].state != ItemState::Sending) continue;
        m_items[i].state = ItemState::Done;
        emit emailProcessed(i, DeliveryResult::Aborted);
    }
    // Those not begun are reported too, so that every recipient has its outcome.
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].state != ItemState::Waiting) continue;
        m_items[i].state = ItemState::Done;
        MessageData data;
        data.toEmail = m_recipients[i];
        emit getData(i, &data);
        emit emailProcessed(i, DeliveryResult::Aborted);
    }
    endRun();
}

void BroadcastSender::endRun() {
    const bool aborted = m_aborting;
    m_running = false;
    m_aborting = false;
    m_resolver = nullptr;
    m_relay.password.clear();  // asked again for the next run
    m_items.clear();
    m_destinations.clear();
    if (m_runContext) {
        m_runContext->deleteLater();  // takes the resolver and every pending callback with it
        m_runContext = nullptr;
    }
    emit finished(aborted);
}

}  // namespace trelvax
