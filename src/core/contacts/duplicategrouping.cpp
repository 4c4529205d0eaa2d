// Grouping a whole contact list: every contact's keys as numbers, one sorted list per rule so
// that equal keys lie together, the pairs they give joined into groups. Nothing compares every
// contact with every other; 200,000 contacts take a few hundred thousand sorted entries.
#include <QHash>
#include <algorithm>
#include <functional>
#include <numeric>

#include "database.h"
#include "duplicatefinder.h"
#include "ui.h"

namespace trelvax {

namespace {
// Collects (key, member) entries unsorted, and forEachShared sorts them once so that equal keys
// lie together. One member may be added under several keys, once per phone for example.
class Buckets {
public:
    void add(quint64 key, int member) { m_entries.push_back({key, member}); }
    // Calls f(key, members) for every key with two or more members, the earliest member first.
    template <class F>
    void forEachShared(F f) {
        // Pairs sort by key and then by member, so within a key the members are ascending and
        // m.front() is the earliest.
        std::sort(m_entries.begin(), m_entries.end());
        std::vector<int> members;
        // j stops at the first entry with another key; a key held by one member gives no call.
        for (size_t i = 0; i < m_entries.size();) {
            size_t j = i + 1;
            while (j < m_entries.size() && m_entries[j].first == m_entries[i].first) ++j;
            if (j - i >= 2) {
                // One buffer serves every run, so f sees a fresh members list on each call and
                // must not keep it past the call.
                members.clear();
                for (size_t k = i; k < j; ++k) members.push_back(m_entries[k].second);
                f(m_entries[i].first, members);
            }
            i = j;
        }
    }

private:
    std::vector<std::pair<quint64, int>> m_entries;
};

// Sets of contact indexes, each starting alone; unite hangs the larger root under the smaller, so
// a set's root is always its smallest index.
class UnionFind {
public:
    explicit UnionFind(int n) : m_parent(size_t(n)) { std::iota(m_parent.begin(), m_parent.end(), 0); }
    int find(int x) {
        while (m_parent[size_t(x)] != x) {
            // Points x at its grandparent on each step, which halves the path for later finds.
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

// Two keys as one (company and last name, company and city).
quint64 mix(quint64 a, quint64 b) {
    // Combines two keys in an order-dependent way; a result of 0 becomes 1, because 0 means "no
    // key" throughout.
    const quint64 h = a ^ (b * 0x9e3779b97f4a7c15ULL + 0x632be59bd9b4e019ULL + (a << 6) + (a >> 2));
    return h == 0 ? 1 : h;
}

// Contacts as indexes into the hash list; each group's links hold positions in that group's
// members vector, not contact indexes.
struct Grouping {
    std::vector<std::vector<int>> members;  // per group, ascending
    std::vector<QList<DuplicateLink>> links;
    struct Shared {
        unsigned reason;
        int member;  // a contact that has the value
        int contacts;
        // The bucket key, which sharedValue uses to tell which phone matched.
        quint64 key;
    };
    std::vector<Shared> shared;
};

Grouping groupContacts(const std::vector<ContactHashes>& h) {
    const int n = int(h.size());
    Buckets byEmail, byPhone, byCompanyName, byCompanyCity;
    for (int i = 0; i < n; ++i) {
        const ContactHashes& k = h[size_t(i)];
        if (k.email) byEmail.add(k.email, i);
        for (int p = 0; p < k.phoneCount; ++p) byPhone.add(k.phones[p], i);
        // Without a company a contact goes only into the e-mail and phone buckets.
        if (!k.company) continue;
        if (k.lastName) byCompanyName.add(mix(k.company, k.lastName), i);
        if (k.city) byCompanyCity.add(mix(k.company, k.city), i);
    }

    Grouping out;
    // One entry per unordered pair, the lower index in the high 32 bits and the higher in the low
    // 32, with reasons from different buckets ORed together: contacts 3 and 7 sharing e-mail and
    // phone give key (3 << 32) | 7 with value 3.
    QHash<quint64, unsigned> pairs;
    auto link = [&](int a, int b, unsigned reason) {
        // Linking m.front() to itself during the e-mail star is ignored here.
        if (a == b) return;
        if (a > b) std::swap(a, b);
        pairs[(quint64(quint32(a)) << 32) | quint32(b)] |= reason;
    };
    // A key with more than kSharedLimit (20) members is recorded once as shared and links nobody;
    // exactly 20 members still link.
    auto tooShared = [&](const std::vector<int>& m, unsigned reason, quint64 key) {
        if (int(m.size()) <= DuplicateFinder::kSharedLimit) return false;
        out.shared.push_back({reason, m.front(), int(m.size()), key});
        return true;
    };
    byEmail.forEachShared([&](quint64 key, const std::vector<int>& m) {
        if (tooShared(m, SameEmail, key)) return;
        // E-mail needs no pair rule: every member links to the first, and the union below still
        // joins the whole star into one group.
        for (int c : m) link(m.front(), c, SameEmail);
    });
    // Inside a key's (small) list the pair rules decide, as they do for a single contact.
    auto pairwise = [&](const std::vector<int>& m, unsigned reason) {
        // Quadratic only inside a key, at most 190 pairs for 20 members; a pair links only when
        // reasons() on the full hashes gives this bucket's reason, so incompatible names on a
        // shared phone add nothing.
        for (size_t i = 0; i < m.size(); ++i)
            for (size_t j = i + 1; j < m.size(); ++j)
                if (DuplicateFinder::reasons(h[size_t(m[i])], h[size_t(m[j])]) & reason)
                    link(m[i], m[j], reason);
    };
    byPhone.forEachShared([&](quint64 key, const std::vector<int>& m) {
        if (!tooShared(m, SamePhone, key)) pairwise(m, SamePhone);
    });
    byCompanyName.forEachShared([&](quint64 key, const std::vector<int>& m) {
        if (!tooShared(m, SameCompanyAndLastName, key)) pairwise(m, SameCompanyAndLastName);
    });
    byCompanyCity.forEachShared([&](quint64 key, const std::vector<int>& m) {
        // Colleagues at one plant share company and city; only a contact without a last name
        // (a company typed alone) is likely one of them.
        const auto nameless =
            std::find_if(m.begin(), m.end(), [&](int c) { return h[size_t(c)].lastName == 0; });
        // A run where everyone has a last name is skipped before the limit check, so it is neither
        // linked nor reported as shared.
        if (nameless == m.end()) return;
        if (int(m.size()) > DuplicateFinder::kSharedLimit) {
            // The nameless contact holds the value, so sharedValue shows its company and city.
            out.shared.push_back({SameCompanyAndCity, *nameless, int(m.size()), key});
            return;
        }
        pairwise(m, SameCompanyAndCity);
    });

    // Joins pairs into connected groups: a linked to b and b linked to c puts all three together
    // even when a and c share nothing.
    UnionFind sets(n);
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        sets.unite(int(it.key() >> 32), int(it.key() & 0xffffffffu));
    QHash<int, int> groupOfRoot;
    // Groups are numbered in the order the hash yields pairs, each new root taking the next
    // number; members are added pair by pair, so duplicates remain until the sort and unique
    // below.
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        for (int c : {int(it.key() >> 32), int(it.key() & 0xffffffffu)}) {
            const int root = sets.find(c);
            auto g = groupOfRoot.find(root);
            if (g == groupOfRoot.end()) {
                g = groupOfRoot.insert(root, int(out.members.size()));
                out.members.emplace_back();
            }
            out.members[size_t(*g)].push_back(c);
        }
    for (auto& m : out.members) {
        std::sort(m.begin(), m.end());
        m.erase(std::unique(m.begin(), m.end()), m.end());
    }
    out.links.resize(out.members.size());
    // Both contacts of a pair share one root, so a's root finds the group; lower_bound finds each
    // contact's position in the sorted members, and those positions become the link's indexes.
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it) {
        const int a = int(it.key() >> 32), b = int(it.key() & 0xffffffffu);
        const size_t g = size_t(groupOfRoot.value(sets.find(a)));
        const auto& m = out.members[g];
        const int ia = int(std::lower_bound(m.begin(), m.end(), a) - m.begin());
        const int ib = int(std::lower_bound(m.begin(), m.end(), b) - m.begin());
        out.links[g].append({std::min(ia, ib), std::max(ia, ib), it.value()});
    }
    return out;
}

// The value a shared key stands for, as the contact that has it writes it.
QString sharedValue(const Grouping::Shared& s, const ContactCard& c) {
    switch (s.reason) {
        case SameEmail:
            return c.email.trimmed();
        case SamePhone:
            // Each phone is hashed alone as a first phone and compared with the bucket key; when
            // none matches, the main phone is shown.
            for (const QString* p : {&c.phone, &c.altPhone, &c.mobilePhone}) {
                ContactCard one;
                one.phone = *p;
                if (ContactHashes::of(one).phones[0] == s.key) return p->trimmed();
            }
            return c.phone.trimmed();
        case SameCompanyAndLastName:
            return c.company.trimmed() + u", "_qs + c.lastName.trimmed();
        // SameCompanyAndCity and any other reason.
        default:
            return c.company.trimmed() + u", "_qs + c.city.trimmed();
    }
}

// The report from a grouping, with the cards of the contacts (nullptr for one that is gone).
DuplicateReport report(const Grouping& g, const std::function<const ContactCard*(int)>& card,
                       int contactsRead) {
    DuplicateReport r;
    r.contactsRead = contactsRead;
    for (size_t i = 0; i < g.members.size(); ++i) {
        DuplicateGroup group;
        QHash<int, int> indexOf;
        // A member without a card is left out, and indexOf maps contact indexes to positions in
        // the rebuilt group.
        for (int m : g.members[i])
            if (const ContactCard* c = card(m)) {
                indexOf.insert(m, int(group.members.size()));
                group.members.append(*c);
            }
        // A link that touches a left-out member is dropped.
        for (const DuplicateLink& l : g.links[i]) {
            const int a = g.members[i][size_t(l.a)], b = g.members[i][size_t(l.b)];
            if (indexOf.contains(a) && indexOf.contains(b))
                group.links.append({indexOf[a], indexOf[b], l.reasons});
        }
        // A group cut down to one member, or with no link left, is not reported.
        if (group.members.size() < 2 || group.links.isEmpty()) continue;
        std::sort(group.links.begin(), group.links.end(), [](const DuplicateLink& x, const DuplicateLink& y) {
            return std::tie(x.b, x.a) < std::tie(y.b, y.a);
        });
        r.groups.append(std::move(group));
    }
    // Companies in alphabetical order, as the contact listing shows them.
    auto sortKey = [](const DuplicateGroup& x) {
        const ContactCard& c = x.members.front();
        // The 0x1f separator sorts below any printable character, so "acme" with its name comes
        // before "acme co" with its name.
        return c.company.trimmed().toLower() + QChar(0x1f) + c.displayName().toLower();
    };
    std::vector<std::pair<QString, qsizetype>> order;
    for (qsizetype i = 0; i < r.groups.size(); ++i) order.push_back({sortKey(r.groups[i]), i});
    // Equal keys fall back to the index in the pair, so they keep their earlier order.
    std::stable_sort(order.begin(), order.end());
    QList<DuplicateGroup> sorted;
    sorted.reserve(r.groups.size());
    for (const auto& o : order) sorted.append(std::move(r.groups[o.second]));
    r.groups = std::move(sorted);
    // A shared value whose holding contact has no card is dropped.
    for (const Grouping::Shared& s : g.shared)
        if (const ContactCard* c = card(s.member))
            r.shared.append({s.reason, sharedValue(s, *c), s.contacts});
    return r;
}
}  // namespace

// Indexes are positions in cards, so every card is found.
DuplicateReport DuplicateFinder::findAll(const std::vector<ContactCard>& cards) {
    std::vector<ContactHashes> hashes;
    hashes.reserve(cards.size());
    for (const ContactCard& c : cards) hashes.push_back(ContactHashes::of(c));
    return report(
        groupContacts(hashes), [&](int i) { return &cards[size_t(i)]; }, int(cards.size()));
}

DuplicateReport DuplicateFinder::findAll(Database& db, Ui* ui) {
    DuplicateReport failed;
    failed.ok = false;
    bool ok = false;
    // The count only sizes the buffers and the progress bar; if it fails, the report carries the
    // error with ok false.
    const int total = db.scalar(u"SELECT COUNT(*) FROM Customer"_qs, {}, &ok).toInt();
    if (!ok) {
        failed.error = db.lastError().message;
        return failed;
    }
    // Both are held through the scan and the re-read, and released on any return.
    std::optional<BusyCursor> busy;
    std::optional<ProgressScope> progress;
    if (ui) {
        busy.emplace(*ui);
        progress.emplace(*ui, total);
    }
    // Only the numbers and keys of every contact are kept; the cards of those in groups are read
    // again at the end.
    std::vector<int> ids;
    std::vector<ContactHashes> hashes;
    ids.reserve(size_t(total));
    hashes.reserve(size_t(total));
    // Progress moves in steps of 5000 rows; a remainder under 5000 is not reported.
    constexpr int kStep = 5000;
    // Ordering by CustID makes index i stand for ids[i], with older contacts at lower indexes, so
    // group members and shared holders come out oldest first.
    if (!db.readText(u"SELECT "_qs + selectColumns() + u" FROM Customer ORDER BY CustID"_qs, {}, 9,
                     [&](const QString* row) {
                         const ContactCard c = cardOf(row);
                         ids.push_back(c.id);
                         hashes.push_back(ContactHashes::of(c));
                         if (ui && ids.size() % kStep == 0) ui->progressStep(kStep);
                     })) {
        failed.error = db.lastError().message;
        return failed;
    }
    const Grouping g = groupContacts(hashes);
    QList<int> wanted;
    for (const auto& m : g.members)
        for (int i : m) wanted << ids[size_t(i)];
    for (const Grouping::Shared& s : g.shared) wanted << ids[size_t(s.member)];
    QHash<int, ContactCard> cards;
    constexpr qsizetype kChunk = 500;
    // Cards are read back 500 ids at a time, one placeholder per id; any failed chunk fails the
    // whole report.
    for (qsizetype from = 0; from < wanted.size(); from += kChunk) {
        const QList<int> part = wanted.mid(from, kChunk);
        QStringList marks;
        QVariantList values;
        for (int id : part) {
            marks << u"?"_qs;
            values << id;
        }
        if (!db.readText(u"SELECT "_qs + selectColumns() + u" FROM Customer WHERE CustID IN ("_qs +
                             marks.join(u',') + u')',
                         values, 9, [&](const QString* row) {
                             const ContactCard c = cardOf(row);
                             cards.insert(c.id, c);
                         })) {
            failed.error = db.lastError().message;
            return failed;
        }
    }
    // A contact deleted meanwhile on another workstation is left out.
    return report(
        g,
        [&](int i) {
            // A contact missing from the re-read gives nullptr, which report() leaves out.
            const auto it = cards.constFind(ids[size_t(i)]);
            return it == cards.cend() ? nullptr : &*it;
        },
        int(ids.size()));
}

}  // namespace trelvax
