#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace trelvax {

// The values of the contact bookmarks shared by quotes, letters and for-sale letters, from a
// contact row keyed by its field names ("CompanyName", "Fname", ...).
class ContactBookmarks {
public:
    // nullopt when `bookmark` is not one of the shared contact bookmarks.
    static std::optional<QString> value(const QString& bookmark, const QVariantMap& contact,
                                        const QDateTime& now);
    // The same, and the sales person's "SalesPerson" and "SalesPersonEmail".
    static std::optional<QString> value(const QString& bookmark, const QVariantMap& contact,
                                        const QDateTime& now, const QString& salesPerson,
                                        const QString& salesPersonEmail);
    // Salutation, blank, first name, blank, last name: always with both blanks.
    static QString contactName(const QVariantMap& contact);
};

}  // namespace trelvax
