/*
 * Finds the addresses to try for a domain's mail, with one Job per lower-cased domain shared by
 * every caller. A Job either reads an address literal or asks for MX records, then asks A and AAAA
 * for every exchange at once and joins the answers host by host. When there are no MX records it
 * uses the domain's own addresses, and a probe question tells an empty answer apart from a silent
 * server. A single timer bounds the whole chain. complete() settles the result only once, stops
 * the lookups still running and hands the result to every waiter whose context still exists,
 * including waiters that join later.
 */
#include "mxresolver.h"

#include <QDnsLookup>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "deliveryresult.h"

namespace trelvax {

// One domain's look-up: a short chain of queries, then the result for everyone who asked.
class MxResolver::Job : public QObject {
public:
    Job(const QString& domain, const QHostAddress& server, int timeoutMs, QObject* parent)
        : QObject(parent), m_domain(domain), m_server(server) {
        m_timer.setSingleShot(true);
        // Whichever comes first, the time-out or a real answer, sets the result; complete()
        // ignores every later call.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            complete({DeliveryResult::DnsNotResponding, {}});
        });
        m_timer.start(timeoutMs);
        // For an address literal, start() can complete before any waiter exists; addWaiter()
        // covers that case through m_done.
        start();
    }

    void addWaiter(QObject* context, std::function<void(const MxResult&)> done) {
        m_waiters.append({QPointer<QObject>(context), std::move(done)});
        // A waiter added after completion gets the stored result, still queued rather than called
        // here.
        if (m_done) deliver();
    }

private:
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(const MxResult&)> done;
    };
    // Addresses of a set of host names, and whether the server gave any real answer.
    struct Hosts {
        QList<QHostAddress> addresses;
        bool answered = false;  // some query got an answer or a "no such name"
        bool notFound = false;  // the first name does not exist
    };

    void start() {
        // For example "[IPv6:::1]" gives "IPv6:::1" after the brackets are cut off, then "::1"
        // once the five-character tag is removed.
        if (m_domain.startsWith(u'[') && m_domain.endsWith(u']')) {
            QString literal = m_domain.mid(1, m_domain.size() - 2);
            if (literal.startsWith(u"IPv6:"_qs, Qt::CaseInsensitive)) literal = literal.mid(5);
            const QHostAddress a(literal);
            if (a.isNull())
                complete({DeliveryResult::InvalidDns, {}});
            else
                complete({0, {a}});
            return;
        }
        query(QDnsLookup::MX, m_domain, [this](QDnsLookup* mx) { mxDone(mx); });
    }

    void mxDone(QDnsLookup* mx) {
        switch (mx->error()) {
            case QDnsLookup::NoError: {
                QList<QDnsMailExchangeRecord> records = mx->mailExchangeRecords();
                // A stable sort keeps the server's order among records of equal preference, and
                // the loop below drops any host that repeats.
                std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
                    return a.preference() < b.preference();
                });
                QStringList hosts;
                for (const auto& r : records) {
                    const QString h = r.exchange();
                    if (!h.isEmpty() && h != u"." && !hosts.contains(h)) hosts.append(h);
                }
                // A null MX (a single record naming ".") says the domain takes no mail at all.
                if (hosts.isEmpty()) return complete({DeliveryResult::InvalidDns, {}});
                resolveHosts(hosts, [this](const Hosts& h) {
                    complete({h.addresses.isEmpty() ? int(DeliveryResult::InvalidDns) : 0, h.addresses});
                });
                return;
            }
            case QDnsLookup::NotFoundError:
                return complete({DeliveryResult::InvalidDns, {}});
            case QDnsLookup::ServerRefusedError:
            case QDnsLookup::ResolverError:
                return complete({DeliveryResult::DnsNotResponding, {}});
            default:
                // No MX records (or no answer at all): the domain's own address is its mail host.
                resolveHosts({m_domain}, [this](const Hosts& h) {
                    if (!h.addresses.isEmpty()) return complete({0, h.addresses});
                    // A server that gave a real answer with no addresses means the domain has no
                    // usable mail host; only a complete silence is checked further.
                    if (h.notFound || h.answered) return complete({DeliveryResult::InvalidDns, {}});
                    probeServer();
                });
        }
    }

    // An empty answer and a silent server look alike to the resolver; a question every server
    // answers, if only with "no such name" or a refusal, tells them apart.
    void probeServer() {
        query(QDnsLookup::A, u"trelvax-probe.invalid"_qs, [this](QDnsLookup* l) {
            // No name under ".invalid" exists, so a working server replies with "not found" or a
            // refusal; only an invalid reply or a resolver error counts as silence.
            const bool silent =
                l->error() == QDnsLookup::InvalidReplyError || l->error() == QDnsLookup::ResolverError;
            complete({silent ? int(DeliveryResult::DnsNotResponding) : int(DeliveryResult::InvalidDns), {}});
        });
    }

    void resolveHosts(const QStringList& hosts, std::function<void(const Hosts&)> done) {
        struct State {
            QList<QList<QHostAddress>> v4, v6;
            Hosts result;
            int pending = 0;
        };
        auto st = std::make_shared<State>();
        st->v4.resize(hosts.size());
        st->v6.resize(hosts.size());
        // Each host has two queries, and whichever reply arrives last builds the result. With two
        // hosts, pending starts at 4, and the addresses come out as v4[0]+v6[0]+v4[1]+v6[1]
        // whatever order the replies arrive in.
        st->pending = int(hosts.size()) * 2;
        for (int i = 0; i < hosts.size(); ++i) {
            for (const auto type : {QDnsLookup::A, QDnsLookup::AAAA}) {
                // The shared state is captured by value, so it lives until the last callback has
                // run.
                query(type, hosts[i], [st, i, type, done](QDnsLookup* l) {
                    const auto err = l->error();
                    if (err == QDnsLookup::NoError || err == QDnsLookup::NotFoundError)
                        st->result.answered = true;
                    // notFound looks only at the first name, which in the fallback path is the
                    // domain itself.
                    if (err == QDnsLookup::NotFoundError && i == 0) st->result.notFound = true;
                    for (const auto& r : l->hostAddressRecords())
                        (type == QDnsLookup::A ? st->v4 : st->v6)[i].append(r.value());
                    if (--st->pending > 0) return;
                    for (qsizetype h = 0; h < st->v4.size(); ++h)
                        st->result.addresses += st->v4[h] + st->v6[h];
                    done(st->result);
                });
            }
        }
    }

    void query(QDnsLookup::Type type, const QString& name, std::function<void(QDnsLookup*)> done) {
        auto* l =
            m_server.isNull() ? new QDnsLookup(type, name, this) : new QDnsLookup(type, name, m_server, this);
        m_lookups.append(l);
        connect(l, &QDnsLookup::finished, this, [this, l, done] {
            // The lookup leaves the list before done runs, so a complete() called from done does
            // not abort a lookup that has already finished.
            m_lookups.removeOne(l);
            l->deleteLater();
            if (!m_done) done(l);
        });
        l->lookup();
    }

    void complete(const MxResult& result) {
        if (m_done) return;
        m_done = true;
        m_result = result;
        m_timer.stop();
        for (QDnsLookup* l : std::exchange(m_lookups, {})) {
            // The lookup is disconnected before abort, so a finished signal it sends cannot reach
            // a callback.
            l->disconnect(this);
            l->abort();
            l->deleteLater();
        }
        deliver();
    }

    void deliver() {
        // Taking the list out first means each waiter is served once, even if deliver runs again
        // later for waiters that join.
        for (Waiter& w : std::exchange(m_waiters, {})) {
            if (!w.context) continue;
            QMetaObject::invokeMethod(
                w.context, [done = std::move(w.done), r = m_result] { done(r); }, Qt::QueuedConnection);
        }
    }

    QString m_domain;
    QHostAddress m_server;
    QTimer m_timer;
    QList<QDnsLookup*> m_lookups;
    QList<Waiter> m_waiters;
    bool m_done = false;
    MxResult m_result;
};

MxResolver::MxResolver(const QHostAddress& nameServer, int timeoutMs, QObject* parent)
    : QObject(parent), m_nameServer(nameServer), m_timeoutMs(timeoutMs) {}

MxResolver::~MxResolver() = default;

void MxResolver::resolve(const QString& domain, QObject* context, std::function<void(const MxResult&)> done) {
    // Lower-casing makes "Example.COM" and "example.com" share one job; finished jobs stay in the
    // map and serve their stored result to later callers.
    const QString key = domain.toLower();
    Job*& job = m_jobs[key];
    if (!job) job = new Job(key, m_nameServer, m_timeoutMs, this);
    job->addWaiter(context, std::move(done));
}

QList<QHostAddress> MxResolver::systemNameServers(const QString& resolvConf) {
    QFile f(resolvConf.isEmpty() ? u"/etc/resolv.conf"_qs : resolvConf);
    QList<QHostAddress> out;
    // A file that cannot be read gives an empty list.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
    while (!f.atEnd()) {
        const QString line = QString::fromLatin1(f.readLine()).simplified();
        if (!line.startsWith(u"nameserver "_qs)) continue;
        // simplified() turns tabs into single spaces; for "nameserver fe80::1%eth0" this keeps
        // "fe80::1", without the zone.
        const QHostAddress a(line.section(u' ', 1, 1).section(u'%', 0, 0));
        if (!a.isNull()) out.append(a);
    }
    return out;
}

}  // namespace trelvax
