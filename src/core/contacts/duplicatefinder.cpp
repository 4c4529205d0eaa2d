/*
 * Applies the duplicate rules to pairs of contacts and turns their results into text and one-group
 * reports. findFor gathers candidates for one contact with up to three broad SQL queries (e-mail,
 * company prefix, last four phone digits) and merges them by id. It then lets reasons() on hashed
 * keys decide which of them stay. reportFor places the contact and its matches in one
 * DuplicateGroup whose links all run to the contact itself. cardOf and selectColumns must agree on
 * column order, since rows arrive as a plain array of nine strings.
 */
#include "duplicatefinder.h"

#include <QMap>
#include <algorithm>

#include "database.h"

namespace trelvax {

// The parts follow a fixed bit order, whatever order the bits were set in: 3 (SameEmail |
// SamePhone) gives "same e-mail, same phone", and 0 gives an empty string.
QString duplicateReasonText(unsigned reasons) {
    QStringList parts;
    if (reasons & SameEmail) parts << u"same e-mail"_qs;
    if (reasons & SamePhone) parts << u"same phone"_qs;
    if (reasons & SameCompanyAndLastName) parts << u"same company and last name"_qs;
    if (reasons & SameCompanyAndCity) parts << u"same company and city"_qs;
    return parts.join(u", "_qs);
}

// The union of the reason bits on every link; 0 for a group with no links.
unsigned DuplicateGroup::reasons() const {
    unsigned r = 0;
    for (const DuplicateLink& l : links) r |= l.reasons;
    return r;
}

QString DuplicateGroup::reasonFor(int member) const {
    // "same phone as 20, 33 and 893": one reason, the members it links to.
    QList<QPair<unsigned, QStringList>> byReason;
    // Only links whose higher index b is this member count, so the text names members with lower
    // indexes; a member that appears only as a gets an empty text.
    for (const DuplicateLink& l : links) {
        if (l.b != member) continue;
        // Links with exactly the same bits share one entry; a link with 3 and one with 2 give two
        // entries, kept in the order first met.
        auto it = std::find_if(byReason.begin(), byReason.end(),
                               [&](const auto& r) { return r.first == l.reasons; });
        if (it == byReason.end()) it = byReason.insert(byReason.end(), {l.reasons, {}});
        // The text shows the linked member's contact number, not its index in the group.
        it->second << QString::number(members[l.a].id);
    }
    QStringList parts;
    for (const auto& [reasons, ids] : std::as_const(byReason)) {
        // ["20"] gives "20"; ["20", "33", "893"] gives "20, 33" + " and " + "893".
        const QString list = ids.size() == 1
                                 ? ids.first()
                                 : ids.mid(0, ids.size() - 1).join(u", "_qs) + u" and "_qs + ids.last();
        parts << duplicateReasonText(reasons) + u" as "_qs + list;
    }
    return parts.join(u"; "_qs);
}

// Reads by fixed position in selectColumns order (0 is CustID, 8 is Email), so row must hold at
// least nine entries; an id that is not a number becomes 0.
ContactCard DuplicateFinder::cardOf(const QString* row) {
    ContactCard c;
    c.id = row[0].toInt();
    c.company = row[1];
    c.firstName = row[2];
    c.lastName = row[3];
    c.city = row[4];
    c.phone = row[5];
    c.altPhone = row[6];
    c.mobilePhone = row[7];
    c.email = row[8];
    return c;
}

QString DuplicateFinder::selectColumns() {
    return u"CustID, CompanyName, Fname, Lname, City, Phone, AltPhone, MobilePhone, Email"_qs;
}

// A zero hash stands for an empty value and never matches. E-mail counts whatever the names are;
// the phone and company rules apply only when namesCompatible finds that the names do not tell the
// two apart.
unsigned DuplicateFinder::reasons(const ContactHashes& a, const ContactHashes& b) {
    unsigned r = 0;
    if (a.email != 0 && a.email == b.email) r |= SameEmail;
    // Returning here keeps SameEmail if it was already set.
    if (!a.namesCompatible(b)) return r;
    if (a.sharesPhoneWith(b)) r |= SamePhone;
    if (a.company != 0 && a.company == b.company) {
        // With both last names set and equal, the city check decides; otherwise (a last name
        // missing or different) equal non-zero cities give SameCompanyAndCity.
        if (a.lastName != 0 && a.lastName == b.lastName) {
            // The same name at another branch of the firm is another person.
            if (a.citiesCompatible(b)) r |= SameCompanyAndLastName;
        } else if (a.city != 0 && a.city == b.city) {
            r |= SameCompanyAndCity;  // one of them has no last name
        }
    }
    return r;
}

DuplicateReport DuplicateFinder::reportFor(const ContactCard& contact, const QList<DuplicateMatch>& matches) {
    DuplicateReport r;
    // With no matches there is no group, and the report stays empty with ok true.
    if (matches.isEmpty()) return r;
    QList<DuplicateMatch> all = matches;
    // The contact joins with reason 0; that value is never used, because links take the reasons of
    // the other side.
    all.append({contact, 0});
    // Sorting by id puts members oldest first: matches 33 and 12 with contact 20 become 12, 20,
    // 33, with self at index 1.
    std::sort(all.begin(), all.end(),
              [](const DuplicateMatch& a, const DuplicateMatch& b) { return a.contact.id < b.contact.id; });
    DuplicateGroup g;
    int self = 0;
    for (int i = 0; i < all.size(); ++i) {
        g.members.append(all[i].contact);
        if (all[i].contact.id == contact.id) self = i;
    }
    // With self at 1, match 0 gives link (0, 1) and match 2 gives link (1, 2), the lower index
    // always in a.
    for (int i = 0; i < all.size(); ++i)
        if (i != self) g.links.append({std::min(i, self), std::max(i, self), all[i].reasons});
    // Ordered by b and then by a, the same order that report() gives full groups.
    std::sort(g.links.begin(), g.links.end(), [](const DuplicateLink& x, const DuplicateLink& y) {
        return std::tie(x.b, x.a) < std::tie(y.b, y.a);
    });
    r.groups.append(g);
    return r;
}

QList<DuplicateMatch> DuplicateFinder::findFor(Database& db, const ContactCard& contact, bool* ok) {
    // Only a failed query turns ok false, so an empty list with ok true means no duplicates.
    if (ok) *ok = true;
    const ContactKeys mine = ContactKeys::of(contact);
    const Dialect& d = db.dialect();
    // A text column as its case-insensitive index holds it, so that the index serves the query.
    auto indexed = [&](const QString& column) {
        // On SQLite NOCASE compares without case; elsewhere lower() under the C collation is used,
        // the form the comment says the index holds.
        return d.isSqlite() ? column + u" COLLATE NOCASE"_qs : u"lower("_qs + column + u") COLLATE \"C\""_qs;
    };
    // The database gathers candidates quickly, by index where one serves; the rules decide.
    QList<QPair<QString, QVariantList>> queries;
    if (!mine.email.isEmpty()) queries.append({indexed(u"Email"_qs) + u" = ?"_qs, {mine.email}});
    // Company candidates are read only when a company rule can apply, which needs a last name or a
    // city.
    if (!mine.company.isEmpty() && (!mine.lastName.isEmpty() || !mine.city.isEmpty())) {
        // Every way of writing the company starts with the same letters ("Tri-State", "TriState").
        const QString from = mine.company.left(3);
        QString to = from;
        // The upper bound is the prefix with its last character raised by one, so the range holds
        // every name that starts with the prefix: "Tri" gives ["Tri", "Trj"). A company shorter
        // than three characters is its own prefix.
        to.back() = QChar(to.back().unicode() + 1);
        queries.append(
            {indexed(u"CompanyName"_qs) + u" >= ? AND "_qs + indexed(u"CompanyName"_qs) + u" < ?"_qs,
             {from, to}});
    }
    if (mine.phoneCount > 0) {
        // The last four digits stand together however a number is written.
        QStringList any;
        QVariantList values;
        for (int i = 0; i < mine.phoneCount; ++i) {
            any << u"Phone LIKE ? OR AltPhone LIKE ? OR MobilePhone LIKE ?"_qs;
            // Each phone's last four characters become a %....% pattern tried against all three
            // phone columns, so two phones bind six values.
            const QString digits = u'%' + mine.phones[i].right(4) + u'%';
            values << digits << digits << digits;
        }
        queries.append({any.join(u" OR "_qs), values});
    }
    // Keyed by id, so a contact that several queries return is kept once.
    QMap<int, ContactCard> candidates;
    for (const auto& [where, values] : std::as_const(queries)) {
        // CustID <> ? leaves the contact itself out; its id is bound first, ahead of the query's
        // own values.
        const bool read = db.readText(
            u"SELECT "_qs + selectColumns() + u" FROM Customer WHERE CustID <> ? AND ("_qs + where + u')',
            QVariantList{contact.id} + values, 9, [&](const QString* row) {
                const ContactCard c = cardOf(row);
                candidates.insert(c.id, c);
            });
        // Any failed query throws away every candidate, so a partial list is never judged.
        if (!read) {
            if (ok) *ok = false;
            return {};
        }
    }
    QList<DuplicateMatch> out;
    const ContactHashes self = ContactHashes::of(mine);
    // The SQL only narrows the field: the same reasons() used by the full grouping decides, and a
    // candidate with no reason is dropped.
    for (const ContactCard& other : std::as_const(candidates))
        if (const unsigned r = reasons(self, ContactHashes::of(other))) out.append({other, r});
    return out;
}

}  // namespace trelvax
