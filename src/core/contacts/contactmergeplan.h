#pragma once

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariantMap>

namespace trelvax {

// Two contacts side by side and, field by field, the value that survives a merge: by default a
// value wins over an empty one (the survivor's when both are filled), an opt-out flag wins over
// none, the later last-contact date wins, and notes and code lists are joined.
class ContactMergePlan {
public:
    enum class Pick { Keep, Remove, Join };

    // The rows as stored, every field the table has, keyed by field name; `fields` is the order.
    ContactMergePlan(int keepId, QVariantMap keep, int removeId, QVariantMap remove, QStringList fields);
    ContactMergePlan() = default;

    int keepId() const { return m_keepId; }
    int removeId() const { return m_removeId; }
    const QVariantMap& keepRow() const { return m_keep; }
    const QVariantMap& removeRow() const { return m_remove; }
    // The fields that can be chosen, in record order (the contact's number is not one).
    const QStringList& fields() const { return m_fields; }

    bool differs(const QString& field) const;
    bool canJoin(const QString& field) const;
    Pick pick(const QString& field) const { return m_picks.value(field, Pick::Keep); }
    // False when Join is asked of a field that cannot be joined.
    bool setPick(const QString& field, Pick pick);
    // The value that survives.
    QVariant value(const QString& field) const;
    QVariant joined(const QString& field) const;

    // The dated line added to the survivor's notes: "06/12/2025 - Merged from contact 57 (John
    // Smith, Acme Inc)".
    QString mergeLine(const QDate& today) const;
    // The survivor's notes after the merge: the chosen notes and the merge line.
    QString survivingNotes(const QDate& today) const;
    // The same two contacts with the other one surviving, picks back to their defaults.
    ContactMergePlan swapped() const;

    // "John Smith, Acme Inc" for a stored contact row.
    static QString describe(const QVariantMap& row);

private:
    void setDefaults();
    bool isEmpty(const QString& field, const QVariant& v) const;

    int m_keepId = 0;
    int m_removeId = 0;
    QVariantMap m_keep, m_remove;
    QStringList m_fields;
    QHash<QString, Pick> m_picks;
};

}  // namespace trelvax
