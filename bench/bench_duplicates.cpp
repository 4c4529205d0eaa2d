// Finding the likely duplicate contacts among 200,000, of which 2 % are planted copies of others
// written the way a second sales person or an import writes them (e-mail in other capitals,
// the phone in another format, the company with another legal form, the company typed alone).
// Prints the time, whether every planted pair was found, and the pairs found that were not
// planted; also the check of one contact after it is saved. Asserts nothing.
//   bench_duplicates [CONTACTS [DIR]]   (DIR keeps the database for the next run)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include "benchmeasure.h"
#include "database.h"
#include "databaseinit.h"
#include "duplicatefinder.h"

using namespace trelvax;

namespace {
// Syllables that word() joins to invent last names, firm names and cities.
const char* const kSyllables[] = {"ka",  "ro",  "mi",  "del", "ston", "ber", "lin", "gar", "tor",
                                  "wes", "ham", "ley", "mar", "den",  "vos", "kel", "pra", "dun",
                                  "sel", "rik", "bra", "mon", "tal",  "fen", "cor", "bel", "nor",
                                  "ash", "wil", "har", "qui", "zan",  "lo",  "ve",  "ter", "son"};
const char* const kFirst[] = {
    "James",   "Mary",    "Robert", "Linda", "Michael", "Barbara", "William", "Susan",  "David",  "Karen",
    "Richard", "Nancy",   "Joseph", "Lisa",  "Thomas",  "Betty",   "Charles", "Sandra", "Daniel", "Donna",
    "Mark",    "Carol",   "Paul",   "Ann",   "Steven",  "Ruth",    "Kevin",   "Sharon", "Brian",  "Laura",
    "Gary",    "Cynthia", "Ronald", "Amy",   "Edward",  "Angela",  "Dennis",  "Helen",  "Frank",  "Diane",
    "Greg",    "Janet",   "Ray",    "Kathy", "Walter",  "Joyce",   "Carl"};
const char* const kTrade[] = {"Machine",  "Tool & Die",    "Manufacturing", "Fabrication", "Stamping",
                              "Gear",     "Products",      "Industries",    "Metal Works", "Engineering",
                              "Plastics", "Screw Machine", "Foundry"};
// An empty entry means no legal form. Firm naming and retype both test *form before appending one.
const char* const kForms[] = {"Inc.", "Co.", "LLC", "Corp.", "", "Company", "Ltd."};

struct Firm {
    QString name, city, phone, domain;
};

// Wraps one seeded QRandomGenerator, so a given seed yields the same firms, contacts, planted
// copies and checked rows on every run. sameRows relies on this to reuse a kept database.
class Generator {
public:
    explicit Generator(quint32 seed) : m_rng(seed) {}

    // Returns a uniformly chosen entry, with the count N taken from the array type.
    template <size_t N>
    const char* pick(const char* const (&a)[N]) {
        return a[m_rng.bounded(quint32(N))];
    }
    // Concatenates syllables and capitalises the first letter; for example, "del" + "ston" gives
    // "Delston". Every caller here asks for two or three syllables.
    QString word(int syllables) {
        QString w;
        for (int i = 0; i < syllables; ++i) w += QString::fromLatin1(pick(kSyllables));
        w[0] = w[0].toUpper();
        return w;
    }
    // Returns n digits whose first is 2 to 9, so no number starts with 0 or 1. For example, n = 10
    // gives a ten-digit main line.
    QString digits(int n) {
        QString d = QString::number(2 + m_rng.bounded(8));
        while (d.size() < n) d += QString::number(m_rng.bounded(10));
        return d;
    }
    // Writes a ten-digit string in one of four styles chosen by style % 4. For example, 5551234567
    // gives (555) 123-4567, 555.123.4567, +1 555 123 4567 or 555-123-4567 x42. The extension is
    // drawn from 10 to 99.
    QString formatPhone(const QString& d, int style) {
        switch (style % 4) {
            case 0:
                return QStringLiteral("(%1) %2-%3").arg(d.left(3), d.mid(3, 3), d.mid(6));
            case 1:
                return QStringLiteral("%1.%2.%3").arg(d.left(3), d.mid(3, 3), d.mid(6));
            case 2:
                return QStringLiteral("+1 %1 %2 %3").arg(d.left(3), d.mid(3, 3), d.mid(6));
            default:
                return QStringLiteral("%1-%2-%3 x%4")
                    .arg(d.left(3), d.mid(3, 3), d.mid(6))
                    .arg(m_rng.bounded(90) + 10);
        }
    }
    quint32 bounded(quint32 n) { return m_rng.bounded(n); }

private:
    QRandomGenerator m_rng;
};

// Another way of writing the same company: legal form, "&" or "and", capitals.
QString retype(const QString& company, Generator& g) {
    QString c = company;
    for (const char* form : kForms)
        if (*form && c.endsWith(QLatin1String(form))) {
            c.chop(int(qstrlen(form)));
            c = c.trimmed();
            break;
        }
    if (c.contains(u'&')) c.replace(u"&"_qs, u"and"_qs);
    if (g.bounded(2)) c = c.toUpper();
    const char* form = kForms[g.bounded(std::size(kForms))];
    return *form ? c + u", "_qs + QString::fromLatin1(form) : c;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int total = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 200000;
    // One contact in 50 is a planted copy; 200,000 contacts give 4,000 copies.
    const int planted = total / 50;
    QTemporaryDir tmp;
    // With a DIR argument the database lives there and outlasts the run. Otherwise it sits in a
    // temporary directory removed at exit.
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : tmp.path();
    const ConnectionSettings settings = ConnectionSettings::sqlite(dir + u"/data/trelvax.db"_qs);
    QString error;
    if (!initializeDatabase(settings, &error)) {
        out << "cannot create the database: " << error << Qt::endl;
        return 1;
    }
    auto db = Database::open(settings, &error);
    if (!db) {
        out << error << Qt::endl;
        return 1;
    }

    // Firms of about five contacts each; contacts share the firm's main line and city.
    Generator g(20260101);
    std::vector<Firm> firms;
    // Five contacts per firm on average: 200,000 contacts give 40,000 firms. There is at least one
    // firm, so a firm can always be picked.
    const int firmCount = std::max(1, total / 5);
    std::vector<QString> cities;
    // 1,500 cities of two or three syllables; bounded(4) is 0 one time in four, and those cities
    // get " City".
    for (int i = 0; i < 1500; ++i)
        cities.push_back(g.word(2 + int(g.bounded(2))) + (g.bounded(4) ? u""_qs : u" City"_qs));
    for (int i = 0; i < firmCount; ++i) {
        Firm f;
        const QString name = g.word(2 + int(g.bounded(2)));
        const char* form = g.pick(kForms);
        f.name = name + u' ' + QString::fromLatin1(g.pick(kTrade)) +
                 (*form ? u' ' + QString::fromLatin1(form) : QString());
        f.city = cities[g.bounded(quint32(cities.size()))];
        f.phone = g.digits(10);
        // The firm index in the domain keeps firms with the same invented name on separate mail
        // domains.
        f.domain = name.toLower() + QString::number(i) + u".example"_qs;
        firms.push_back(f);
    }
    struct Row {
        QString company, first, last, city, phone, mobile, email;
    };
    std::vector<Row> rows;
    rows.reserve(size_t(total));
    // Ordinary contacts fill indexes 0 to total - planted - 1. Each takes its firm's company and
    // city. The office phone is the firm's number in a random style for 70%, a mobile is given to
    // 60% and an e-mail to 80%.
    for (int i = 0; i < total - planted; ++i) {
        const Firm& f = firms[g.bounded(quint32(firms.size()))];
        Row r;
        r.company = f.name;
        r.first = QString::fromLatin1(g.pick(kFirst));
        r.last = g.word(2 + int(g.bounded(2)));
        r.city = f.city;
        if (g.bounded(10) < 7) r.phone = g.formatPhone(f.phone, int(g.bounded(4)));
        if (g.bounded(10) < 6) r.mobile = g.formatPhone(g.digits(10), int(g.bounded(4)));
        // First initial plus last name at the firm's domain, lower-cased.
        if (g.bounded(10) < 8) r.email = (r.first.left(1) + r.last).toLower() + u'@' + f.domain;
        rows.push_back(r);
    }
    // The planted copies, each found by one rule at least.
    QSet<quint64> plantedPairs;
    // Each copy takes a random ordinary row as its original, and its kind cycles by i % 4. When
    // the original lacks the field that kind needs, --i with continue redoes the same i with
    // another original. So exactly `planted` copies are added, a quarter of each kind.
    for (int i = 0; i < planted; ++i) {
        const int original = int(g.bounded(quint32(total - planted)));
        const Row& o = rows[size_t(original)];
        Row d;
        switch (i % 4) {
            // The copy shares company and last name, gives only the first initial, and carries the
            // e-mail upper-cased with a leading blank.
            case 0:  // e-mail in other capitals, with a blank
                if (o.email.isEmpty()) {
                    --i;
                    continue;
                }
                d = {o.company, o.first.left(1) + u'.',  o.last, QString(), QString(),
                     QString(), u' ' + o.email.toUpper()};
                break;
            case 1: {  // the same number written another way, another field
                // Keeps only the digits of the mobile, or else of the office phone, and drops the
                // leading 1 of eleven digits (the +1 style). An extension's digits lie beyond the
                // first ten and are cut by left(10). The copy carries only names and this number,
                // restyled, in its mobile field.
                const QString number = !o.mobile.isEmpty() ? o.mobile : o.phone;
                if (number.isEmpty()) {
                    --i;
                    continue;
                }
                QString digits;
                for (QChar c : number)
                    if (c.isDigit()) digits += c;
                if (digits.size() == 11 && digits.startsWith(u'1')) digits.remove(0, 1);
                d = {QString(), o.first,   o.last,
                     QString(), QString(), g.formatPhone(digits.left(10), int(g.bounded(4))),
                     QString()};
                break;
            }
            // Company retyped, first name reduced to an initial, last name upper-cased; no phone,
            // city or e-mail.
            case 2:  // the company with another legal form, the same last name, the first name's initial
                d = {retype(o.company, g),
                     o.first.left(1) + u'.',
                     o.last.toUpper(),
                     QString(),
                     QString(),
                     QString(),
                     QString()};
                break;
            // The copy carries nothing but the retyped company and the upper-cased city.
            default:  // the company typed alone, in the same city
                d = {retype(o.company, g),
                     QString(),
                     QString(),
                     o.city.toUpper(),
                     QString(),
                     QString(),
                     QString()};
        }
        rows.push_back(d);
        // Ids are 1-based, matching CustID = index + 1 on insert. The original goes in the high 32
        // bits and the copy, always the larger id, in the low bits. For example, original 7 and
        // copy 196,001 make (7 << 32) | 196001.
        const quint64 a = quint64(original + 1), b = quint64(rows.size());
        plantedPairs.insert((a << 32) | b);
    }

    QElapsedTimer t;
    t.start();
    // A kept database serves again only when it holds these very rows.
    auto sameRows = [&] {
        if (db->scalar(u"SELECT COUNT(*) FROM Customer"_qs).toInt() != int(rows.size())) return false;
        for (size_t i = rows.size() - 50; i < rows.size(); ++i)
            if (db->scalar(u"SELECT COALESCE(CompanyName, '') || '|' || COALESCE(Lname, '') FROM Customer "
                           "WHERE CustID = ?"_qs,
                           {int(i + 1)})
                    .toString() != rows[i].company + u'|' + rows[i].last)
                return false;
        return true;
    };
    if (!sameRows()) {
        // Clears the table, then inserts every row in one transaction committed at the end. A
        // failed insert returns before the commit.
        db->scalar(u"DELETE FROM Customer"_qs);
        TransactionGuard tx(*db);
        QSqlQuery q(db->sql());
        q.prepare(
            u"INSERT INTO Customer (CustID, CompanyName, Fname, Lname, City, Phone, MobilePhone, Email) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_qs);
        // An empty string is bound as a null QString variant, so absent fields are stored as NULL
        // rather than ''.
        auto text = [](const QString& s) {
            return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
        };
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            q.bindValue(0, int(i + 1));
            q.bindValue(1, text(r.company));
            q.bindValue(2, text(r.first));
            q.bindValue(3, text(r.last));
            q.bindValue(4, text(r.city));
            q.bindValue(5, text(r.phone));
            q.bindValue(6, text(r.mobile));
            q.bindValue(7, text(r.email));
            if (!q.exec()) {
                out << "insert failed" << Qt::endl;
                return 1;
            }
        }
        tx.commit();
    }
    out << rows.size() << " contacts written (" << planted << " planted copies) in " << t.elapsed() << " ms"
        << Qt::endl;

    bench::resetPeak();
    const double cpu0 = bench::cpuMs();
    t.restart();
    // Only findAll sits between the wall-clock and processor readings.
    const DuplicateReport report = DuplicateFinder::findAll(*db);
    const qint64 wall = t.elapsed();
    const double cpu = bench::cpuMs() - cpu0;

    // Maps each contact id to its group's index and counts the pairs inside groups, n(n-1)/2 per
    // group; a group of 4 holds 6 pairs. It also notes the largest group.
    QHash<int, int> groupOf;
    qint64 pairsInGroups = 0;
    int largest = 0;
    for (int gi = 0; gi < report.groups.size(); ++gi) {
        const auto& members = report.groups[gi].members;
        for (const ContactCard& c : members) groupOf.insert(c.id, gi);
        pairsInGroups += qint64(members.size()) * (members.size() - 1) / 2;
        largest = std::max(largest, int(members.size()));
    }
    int found = 0;
    // A planted pair counts as found when both ids map to the same group. The different defaults,
    // -1 and -2, keep a missing copy from matching.
    for (quint64 p : std::as_const(plantedPairs)) {
        const int a = int(p >> 32), b = int(p & 0xffffffffu);
        if (groupOf.contains(a) && groupOf.value(a, -1) == groupOf.value(b, -2)) ++found;
    }
    // The pairs the finder states itself (a link: "same phone as 12"), and the contacts in groups
    // with no planted partner.
    QHash<unsigned, int> byReason;
    int linksNotPlanted = 0;
    QSet<int> inPlanted;
    for (quint64 p : std::as_const(plantedPairs)) inPlanted << int(p >> 32) << int(p & 0xffffffffu);
    int strangers = 0;
    for (const DuplicateGroup& gr : report.groups) {
        for (const DuplicateLink& l : gr.links) {
            // Links are tallied by their reasons value, which is printed later through
            // duplicateReasonText. A link's key is built like plantedPairs, member a in the high
            // bits, and counts as not planted when absent from that set.
            byReason[l.reasons]++;
            const quint64 a = quint64(gr.members[l.a].id), b = quint64(gr.members[l.b].id);
            if (!plantedPairs.contains((a << 32) | b)) ++linksNotPlanted;
        }
        // Counts the members of any group whose id belongs to no planted pair, original or copy.
        for (const ContactCard& c : gr.members) strangers += inPlanted.contains(c.id) ? 0 : 1;
    }

    out << "find all groups:            " << wall << " ms wall, " << cpu << " ms processor, peak memory "
        << bench::peakMb() << " MB\n";
    out << "groups:                     " << report.groups.size() << " (largest " << largest
        << " contacts)\n";
    out << "planted pairs found:        " << found << " of " << plantedPairs.size() << "\n";
    out << "pairs stated, not planted:  " << linksNotPlanted << "\n";
    // All pairs inside groups less the planted pairs found there.
    out << "pairs in groups, not planted: " << (pairsInGroups - found) << "\n";
    out << "contacts grouped, no planted partner: " << strangers << "\n";
    out << "values left out as shared:  " << report.shared.size() << "\n";
    for (auto it = byReason.cbegin(); it != byReason.cend(); ++it)
        out << "  links " << duplicateReasonText(it.key()) << ": " << it.value() << "\n";

    // The check after a contact is saved, for contacts taken at random.
    const int checks = 200;
    const double checkCpu0 = bench::cpuMs();
    t.restart();
    int withMatches = 0;
    // Draws 200 random rows, planted copies included, and checks each as a contact with id 0.
    // Every drawn row is already stored, so a match can be the row itself, as the printed text
    // says.
    for (int i = 0; i < checks; ++i) {
        const Row& r = rows[g.bounded(quint32(rows.size()))];
        ContactCard c{0, r.company, r.first, r.last, r.city, r.phone, QString(), r.mobile, r.email};
        if (!DuplicateFinder::findFor(*db, c).isEmpty()) ++withMatches;
    }
    out << "check of one saved contact: " << double(t.elapsed()) / checks << " ms wall, "
        << (bench::cpuMs() - checkCpu0) / checks << " ms processor on average (" << withMatches << " of "
        << checks << " found themselves or a twin)" << Qt::endl;
    return 0;
}
