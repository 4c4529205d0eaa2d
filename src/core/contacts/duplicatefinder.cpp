#include "duplicatefinder.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <numeric>

#include "database.h"
#include "ui.h"

namespace trelvax {

namespace {
// Members under one key each, chained through arrays rather than a list per key: a table of
// 200,000 contacts makes that many keys, nearly all with a single member.
class Buckets {
public:
    explicit Buckets(int expected) {
        m_head.reserve(expected);
        m_next.reserve(size_t(expected));
        m_member.reserve(size_t(expected));
    }
    void add(const QString& key, int member) {
        const int entry = int(m_member.size());
        m_member.push_back(member);
        m_next.push_back(-1);
        auto it = m_head.find(key);
        if (it == m_head.end()) {
            m_head.insert(key, entry);
        } else {
            m_next.back() = *it;
            *it = entry;
        }
    }
    // Calls f(members) for every key with two or more members, the earliest member first.
    template <class F>
    void forEachShared(F f) const {
        std::vector<int> members;
        for (auto it = m_head.cbegin(); it != m_head.cend(); ++it) {
            if (m_next[size_t(*it)] < 0) continue;
            members.clear();
            for (int e = *it; e >= 0; e = m_next[size_t(e)]) members.push_back(m_member[size_t(e)]);
            std::reverse(members.begin(), members.end());
            f(members);
        }
    }

private:
    QHash<QString, int> m_head;
    std::vector<int> m_next;
    std::vector<int> m_member;
};

class UnionFind {
public:
    explicit UnionFind(int n) : m_parent(size_t(n)) { std::iota(m_parent.begin(), m_parent.end(), 0); }
    int find(int x) {
        while (m_parent[size_t(x)] != x) {
            m_parent[size_t(x)] = m_parent[size_t(m_parent[size_t(x)])];
            x = m_parent[size_t(x)];
        }
        return x;
    }
    void unite(int a, int b) {
        a = find(a);
        b = find(b);
        if (a != b) m_parent[size_t(std::max(a, b))] = std::min(a, b);
    }

private:
    std::vector<int> m_parent;
};

QString keyOf(const QString& a, const QString& b) {
    return a + QChar(0x1f) + b;
}

// Blanks and the usual separators taken out of a column in SQL, for comparing with a key.
QString strippedSql(QString expr, QStringView chars) {
    for (QChar c : chars) {
        const QString lit = c == u'\'' ? u"''''"_qs : u"'"_qs + c + u"'"_qs;
        expr = u"replace("_qs + expr + u", "_qs + lit + u", '')"_qs;
    }
    return expr;
}

QString phoneSql(const QString& column) {
    return u"COALESCE("_qs + strippedSql(column, u" -().+/") + u", '')"_qs;
}

QString wordSql(const QString& column) {
    return strippedSql(u"lower("_qs + column + u')', u" '-.,");
}

ContactCard cardOf(const QSqlQuery& q) {
    ContactCard c;
    c.id = q.value(0).toInt();
    c.company = q.value(1).toString();
    c.firstName = q.value(2).toString();
    c.lastName = q.value(3).toString();
    c.city = q.value(4).toString();
    c.phone = q.value(5).toString();
    c.altPhone = q.value(6).toString();
    c.mobilePhone = q.value(7).toString();
    c.email = q.value(8).toString();
    return c;
}
}  // namespace

QString duplicateReasonText(unsigned reasons) {
    QStringList parts;
    if (reasons & SameEmail) parts << u"same e-mail"_qs;
    if (reasons & SamePhone) parts << u"same phone"_qs;
    if (reasons & SameCompanyAndLastName) parts << u"same company and last name"_qs;
    if (reasons & SameCompanyAndCity) parts << u"same company and city"_qs;
    return parts.join(u", "_qs);
}

unsigned DuplicateGroup::reasons() const {
    unsigned r = 0;
    for (const DuplicateLink& l : links) r |= l.reasons;
    return r;
}

QString DuplicateGroup::reasonFor(int member) const {
    QStringList parts;
    for (const DuplicateLink& l : links)
        if (l.b == member)
            parts << duplicateReasonText(l.reasons) + u" as "_qs + QString::number(members[l.a].id);
    return parts.join(u"; "_qs);
}

QString DuplicateFinder::selectColumns() {
    return u"CustID, CompanyName, Fname, Lname, City, Phone, AltPhone, MobilePhone, Email"_qs;
}

unsigned DuplicateFinder::reasons(const ContactKeys& a, const ContactKeys& b) {
    unsigned r = 0;
    if (!a.email.isEmpty() && a.email == b.email) r |= SameEmail;
    if (a.namesCompatible(b) && a.sharesPhoneWith(b)) r |= SamePhone;
    if (!a.company.isEmpty() && a.company == b.company) {
        if (!a.lastName.isEmpty() && a.lastName == b.lastName)
            r |= SameCompanyAndLastName;
        else if (!a.city.isEmpty() && a.city == b.city && (a.lastName.isEmpty() || b.lastName.isEmpty()))
            r |= SameCompanyAndCity;
    }
    return r;
}

DuplicateReport DuplicateFinder::findAll(const std::vector<ContactCard>& cards) {
    const int n = int(cards.size());
    DuplicateReport report;
    report.contactsRead = n;
    std::vector<ContactKeys> keys;
    keys.reserve(size_t(n));
    for (const ContactCard& c : cards) keys.push_back(ContactKeys::of(c));

    Buckets byEmail(n), byPhone(n), byCompanyName(n), byCompanyCity(n);
    for (int i = 0; i < n; ++i) {
        const ContactKeys& k = keys[size_t(i)];
        if (!k.email.isEmpty()) byEmail.add(k.email, i);
        for (int p = 0; p < k.phoneCount; ++p) byPhone.add(k.phones[p], i);
        if (k.company.isEmpty()) continue;
        if (!k.lastName.isEmpty()) byCompanyName.add(keyOf(k.company, k.lastName), i);
        if (!k.city.isEmpty()) byCompanyCity.add(keyOf(k.company, k.city), i);
    }

    QHash<quint64, unsigned> pairs;
    auto link = [&](int a, int b, unsigned reason) {
        if (a == b) return;
        if (a > b) std::swap(a, b);
        pairs[(quint64(quint32(a)) << 32) | quint32(b)] |= reason;
    };
    auto tooShared = [&](const std::vector<int>& members, unsigned reason, const QString& value) {
        if (int(members.size()) <= kSharedLimit) return false;
        report.shared.append({reason, value, int(members.size())});
        return true;
    };
    auto star = [&](const std::vector<int>& members, int hub, unsigned reason) {
        for (int m : members) link(hub, m, reason);
    };

    byEmail.forEachShared([&](const std::vector<int>& m) {
        if (!tooShared(m, SameEmail, cards[size_t(m.front())].email.trimmed())) star(m, m.front(), SameEmail);
    });
    byPhone.forEachShared([&](const std::vector<int>& m) {
        const ContactCard& first = cards[size_t(m.front())];
        if (tooShared(m, SamePhone,
                      first.phone.trimmed().isEmpty() ? first.mobilePhone.trimmed() : first.phone.trimmed()))
            return;
        // Equal last names link, and a contact without one links to everybody.
        int nameless = -1;
        QHash<QString, int> hubs;
        for (int c : m) {
            const QString& last = keys[size_t(c)].lastName;
            if (last.isEmpty()) {
                if (nameless < 0)
                    nameless = c;
                else
                    link(nameless, c, SamePhone);
                continue;
            }
            auto it = hubs.find(last);
            if (it == hubs.end())
                hubs.insert(last, c);
            else
                link(*it, c, SamePhone);
        }
        if (nameless >= 0)
            for (int hub : std::as_const(hubs)) link(nameless, hub, SamePhone);
    });
    byCompanyName.forEachShared([&](const std::vector<int>& m) {
        const ContactCard& c = cards[size_t(m.front())];
        if (!tooShared(m, SameCompanyAndLastName, c.company.trimmed() + u", "_qs + c.lastName.trimmed()))
            star(m, m.front(), SameCompanyAndLastName);
    });
    byCompanyCity.forEachShared([&](const std::vector<int>& m) {
        // Colleagues at one plant share company and city; only a contact without a last name
        // (a company typed alone) is likely one of them.
        const auto nameless =
            std::find_if(m.begin(), m.end(), [&](int c) { return keys[size_t(c)].lastName.isEmpty(); });
        if (nameless == m.end()) return;
        const ContactCard& c = cards[size_t(*nameless)];
        if (!tooShared(m, SameCompanyAndCity, c.company.trimmed() + u", "_qs + c.city.trimmed()))
            star(m, *nameless, SameCompanyAndCity);
    });

    UnionFind sets(n);
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        sets.unite(int(it.key() >> 32), int(it.key() & 0xffffffffu));
    QHash<int, int> groupOfRoot;
    std::vector<std::vector<int>> members;
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        for (int c : {int(it.key() >> 32), int(it.key() & 0xffffffffu)}) {
            const int root = sets.find(c);
            auto g = groupOfRoot.find(root);
            if (g == groupOfRoot.end()) {
                g = groupOfRoot.insert(root, int(members.size()));
                members.emplace_back();
            }
            members[size_t(*g)].push_back(c);
        }
    }
    QList<DuplicateGroup> groups;
    groups.reserve(qsizetype(members.size()));
    std::vector<QHash<int, int>> indexOf(members.size());
    for (size_t g = 0; g < members.size(); ++g) {
        auto& m = members[g];
        std::sort(m.begin(), m.end(),
                  [&](int a, int b) { return cards[size_t(a)].id < cards[size_t(b)].id; });
        m.erase(std::unique(m.begin(), m.end()), m.end());
        DuplicateGroup group;
        for (int c : m) {
            indexOf[g].insert(c, int(group.members.size()));
            group.members.append(cards[size_t(c)]);
        }
        groups.append(std::move(group));
    }
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        const int a = int(it.key() >> 32), b = int(it.key() & 0xffffffffu);
        const int g = groupOfRoot.value(sets.find(a));
        int ia = indexOf[size_t(g)].value(a), ib = indexOf[size_t(g)].value(b);
        if (ia > ib) std::swap(ia, ib);
        groups[g].links.append({ia, ib, it.value()});
    }
    for (DuplicateGroup& g : groups)
        std::sort(g.links.begin(), g.links.end(), [](const DuplicateLink& x, const DuplicateLink& y) {
            return std::tie(x.b, x.a) < std::tie(y.b, y.a);
        });
    // Companies in alphabetical order, as the contact listing shows them.
    auto sortKey = [](const DuplicateGroup& g) {
        const ContactCard& c = g.members.front();
        return c.company.trimmed().toLower() + QChar(0x1f) + c.displayName().toLower();
    };
    std::sort(groups.begin(), groups.end(), [&](const DuplicateGroup& x, const DuplicateGroup& y) {
        const QString kx = sortKey(x), ky = sortKey(y);
        return kx != ky ? kx < ky : x.members.front().id < y.members.front().id;
    });
    report.groups = std::move(groups);
    return report;
}

DuplicateReport DuplicateFinder::findAll(Database& db, Ui* ui) {
    std::optional<BusyCursor> busy;
    std::optional<ProgressScope> progress;
    bool ok = false;
    const int total = db.scalar(u"SELECT COUNT(*) FROM Customer"_qs, {}, &ok).toInt();
    DuplicateReport failed;
    failed.ok = false;
    if (!ok) {
        failed.error = db.lastError().message;
        return failed;
    }
    if (ui) {
        busy.emplace(*ui);
        progress.emplace(*ui, total);
    }
    std::vector<ContactCard> cards;
    cards.reserve(size_t(total));
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!db.exec(q, u"SELECT "_qs + selectColumns() + u" FROM Customer ORDER BY CustID"_qs)) {
        failed.error = db.lastError().message;
        return failed;
    }
    constexpr int kStep = 5000;
    while (q.next()) {
        cards.push_back(cardOf(q));
        if (ui && cards.size() % kStep == 0) ui->progressStep(kStep);
    }
    q.finish();
    return findAll(cards);
}

QList<DuplicateMatch> DuplicateFinder::findFor(Database& db, const ContactCard& contact, bool* ok) {
    if (ok) *ok = true;
    const ContactKeys mine = ContactKeys::of(contact);
    // The database narrows the candidates with what SQL can compare; the rules decide.
    QStringList any;
    QVariantList values{contact.id};
    if (!mine.email.isEmpty()) {
        any << u"lower(replace(Email, ' ', '')) = ?"_qs;
        values << mine.email;
    }
    if (mine.phoneCount > 0) {
        const QString phones = phoneSql(u"Phone"_qs) + u" || '|' || "_qs + phoneSql(u"AltPhone"_qs) +
                               u" || '|' || "_qs + phoneSql(u"MobilePhone"_qs);
        for (int i = 0; i < mine.phoneCount; ++i) {
            any << phones + u" LIKE ?"_qs;
            values << u"%"_qs + mine.phones[i].right(7) + u"%"_qs;
        }
    }
    if (!mine.company.isEmpty() && !mine.lastName.isEmpty()) {
        any << wordSql(u"Lname"_qs) + u" = ?"_qs;
        values << mine.lastName;
    }
    if (!mine.company.isEmpty() && !mine.city.isEmpty()) {
        any << wordSql(u"City"_qs) + u" = ?"_qs +
                   (mine.lastName.isEmpty()
                        ? QString()
                        : u" AND (Lname IS NULL OR "_qs + wordSql(u"Lname"_qs) + u" = '')"_qs);
        values << mine.city;
    }
    if (any.isEmpty()) return {};
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    if (!db.exec(q,
                 u"SELECT "_qs + selectColumns() + u" FROM Customer WHERE CustID <> ? AND ("_qs +
                     any.join(u" OR "_qs) + u") ORDER BY CustID"_qs,
                 values)) {
        if (ok) *ok = false;
        return {};
    }
    QList<DuplicateMatch> out;
    while (q.next()) {
        const ContactCard other = cardOf(q);
        if (const unsigned r = reasons(mine, ContactKeys::of(other))) out.append({other, r});
    }
    return out;
}

}  // namespace trelvax
