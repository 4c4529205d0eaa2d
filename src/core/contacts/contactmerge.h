#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "contactmergeplan.h"

namespace trelvax {

class Database;
class TTrelvaxDM;

// Merges one contact into another in one transaction: everything that points at the removed
// contact (correspondence, wanteds, codes, equipment bought from or sold to it, invoices, purchase
// orders, shipping requests) moves to the survivor, rows that would be twins after the move are
// joined into one, the company and the company-name copies follow, the survivor takes the chosen
// values and a dated line in its notes, and the removed contact's row goes last. Either all of it
// happens or nothing does. The delete rules of a contact never run: they would remove its
// correspondence before it could move.
class ContactMerge {
public:
    explicit ContactMerge(Database& db) : m_db(db) {}

    // Reads both contacts; nullopt with the reason when one is missing or both are the same.
    std::optional<ContactMergePlan> prepare(int keepId, int removeId, QString* error);
    // False with the reason, and nothing changed, when any step fails or either contact was changed
    // by someone else since the plan was read.
    bool run(const ContactMergePlan& plan, const QDate& today, QString* error);

    // The rows that point at a contact, by what they are (as contactReferences() names them);
    // what a merge would move.
    QList<QPair<QString, int>> pointingAt(int contactId);

    // What the last run moved: what (as contactReferences() names it) and the number of rows.
    const QList<QPair<QString, int>>& moved() const { return m_moved; }
    // Rows of the removed contact joined into a twin of the survivor (the same code, the same
    // document, the same wanted).
    int joined() const { return m_joined; }

private:
    std::optional<QVariantMap> readContact(int id, bool lock);
    bool exec(const QString& sql, const QVariantList& values, int* rows = nullptr);
    bool joinCodes(const QString& table, const QString& codeField, const ContactMergePlan& plan);
    bool joinTwins(const QString& table, const QStringList& keyFields, const ContactMergePlan& plan);
    bool followCompanyNames(const ContactMergePlan& plan);
    bool followCompany(const ContactMergePlan& plan);
    bool writeSurvivor(const ContactMergePlan& plan, const QDate& today);
    QString failure() const;

    Database& m_db;
    QList<QPair<QString, int>> m_moved;
    int m_joined = 0;
};

// Saves what is being edited in any view of the data module, before a merge reads or changes the
// contacts; false when a save failed (the reason was shown).
bool savePendingEdits(TTrelvaxDM& dm);

// The merge as the program runs it: asks before, saves pending edits first, shows the hourglass,
// reports through the Ui, then re-reads the data module's views and shows the survivor.
bool mergeContacts(TTrelvaxDM& dm, const ContactMergePlan& plan);

}  // namespace trelvax
