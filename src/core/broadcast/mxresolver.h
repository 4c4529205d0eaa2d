#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <functional>

namespace trelvax {

// The addresses to try for one domain's mail, best first, or why there are none.
struct MxResult {
    int code = 0;  // 0, DeliveryResult::InvalidDns or DeliveryResult::DnsNotResponding
    QList<QHostAddress> addresses;
};

// Finds where a domain's mail goes, through one name server: its MX hosts in preference order,
// each host's IPv4 then IPv6 addresses; the domain's own addresses when it has no MX; nothing for a
// null MX. Every name is asked of the chosen server, never of the computer's resolver, so the
// mail hosts come from the same view of the DNS as the MX records. A domain is looked up once
// per resolver and shared by every recipient in it.
class MxResolver : public QObject {
public:
    // A null nameServer uses the computer's resolver; the whole look-up of a domain must end
    // within timeoutMs.
    MxResolver(const QHostAddress& nameServer, int timeoutMs, QObject* parent = nullptr);
    ~MxResolver() override;

    // `done` is called once, later, on this thread, unless `context` is gone by then.
    void resolve(const QString& domain, QObject* context, std::function<void(const MxResult&)> done);

    // The name servers of /etc/resolv.conf (or the file given), in order.
    static QList<QHostAddress> systemNameServers(const QString& resolvConf = QString());

private:
    class Job;
    QHostAddress m_nameServer;
    int m_timeoutMs;
    QHash<QString, Job*> m_jobs;
};

}  // namespace trelvax
