#pragma once

#include <QList>
#include <QString>
#include <vector>

#include "contactkeys.h"

namespace trelvax {

class Database;
class Ui;

// Why two contacts are likely the same person; a pair may have several reasons.
enum DuplicateReason : unsigned {
    SameEmail = 1,
    SamePhone = 2,
    SameCompanyAndLastName = 4,
    SameCompanyAndCity = 8,
};
// "same e-mail, same phone"
QString duplicateReasonText(unsigned reasons);

// Two members of a group (indexes into DuplicateGroup::members) and why they match.
struct DuplicateLink {
    int a = 0, b = 0;
    unsigned reasons = 0;
};

// Contacts that are likely one person, linked pair by pair; members in the order of their
// numbers, the oldest first.
struct DuplicateGroup {
    QList<ContactCard> members;
    QList<DuplicateLink> links;
    unsigned reasons() const;
    // Why a member belongs here: "same e-mail as 12"; empty for a member others link to only.
    QString reasonFor(int member) const;
};

// A value that too many contacts share to mean one person (a shared mailbox, a switchboard, a
// placeholder); its contacts are not grouped by it.
struct SharedValue {
    unsigned reason = 0;
    QString value;  // as the first of its contacts has it
    int contacts = 0;
};

struct DuplicateReport {
    QList<DuplicateGroup> groups;
    QList<SharedValue> shared;
    int contactsRead = 0;
    bool ok = true;
    QString error;
};

// A likely duplicate of one contact.
struct DuplicateMatch {
    ContactCard contact;
    unsigned reasons = 0;
};

// Finds contacts that are likely the same person: the same e-mail; the same phone number (any of
// phone, alternate and cell phone) where the names do not tell them apart; the same company with
// the same last name where first names and cities do not tell them apart, or in the same city
// where one of them has no last name. Works on keys and sorted lists, never by comparing every
// contact with every other.
class DuplicateFinder {
public:
    // More contacts than this sharing one value are left out as a shared value.
    static constexpr int kSharedLimit = 20;

    // Every group of the contacts given.
    static DuplicateReport findAll(const std::vector<ContactCard>& contacts);
    // Every group in the database, with progress and the hourglass through the Ui when given.
    static DuplicateReport findAll(Database& db, Ui* ui = nullptr);
    // The likely duplicates of one contact (not itself), found by the database without reading
    // every contact into the program.
    static QList<DuplicateMatch> findFor(Database& db, const ContactCard& contact, bool* ok = nullptr);
    // One contact and its likely duplicates as a report of one group.
    static DuplicateReport reportFor(const ContactCard& contact, const QList<DuplicateMatch>& matches);
    // The rules on one pair.
    static unsigned reasons(const ContactHashes& a, const ContactHashes& b);

    // The columns read, in ContactCard order, and a card from such a row.
    static QString selectColumns();
    static ContactCard cardOf(const QString* row);
};

}  // namespace trelvax
