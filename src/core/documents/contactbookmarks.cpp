/*
 * Maps contact bookmark names to text taken from a contact row. Date and Time come from the given
 * moment, ContactName is joined from three fields, and the rest go through a fixed table from
 * bookmark name to row field. The five-argument overload answers the two sales-person bookmarks
 * from its arguments and passes everything else to the three-argument one.
 */
#include "contactbookmarks.h"

#include <QHash>

#include "mergetext.h"

namespace trelvax {

// A missing field reads as an empty string, so a contact without a salutation gives " Pat Miller"
// with a leading blank.
QString ContactBookmarks::contactName(const QVariantMap& c) {
    return c.value(u"Salutation"_qs).toString() + u' ' + c.value(u"Fname"_qs).toString() + u' ' +
           c.value(u"Lname"_qs).toString();
}

std::optional<QString> ContactBookmarks::value(const QString& bookmark, const QVariantMap& contact,
                                               const QDateTime& now, const QString& salesPerson,
                                               const QString& salesPersonEmail) {
    // Names are matched case-sensitively, so "salesperson" falls through to the contact lookup and
    // yields nullopt.
    if (bookmark == u"SalesPerson") return salesPerson;
    if (bookmark == u"SalesPersonEmail") return salesPersonEmail;
    return value(bookmark, contact, now);
}

std::optional<QString> ContactBookmarks::value(const QString& bookmark, const QVariantMap& c,
                                               const QDateTime& now) {
    // DearName and ContactFirstName both read Fname, and CUser1 to CUser4 read the row's User1 to
    // User4.
    static const QHash<QString, QString> fields = {
        {u"CompanyName"_qs, u"CompanyName"_qs},
        {u"Division"_qs, u"Division"_qs},
        {u"DearName"_qs, u"Fname"_qs},
        {u"Salutation"_qs, u"Salutation"_qs},
        {u"ContactFirstName"_qs, u"Fname"_qs},
        {u"ContactLastName"_qs, u"Lname"_qs},
        {u"Title"_qs, u"Title"_qs},
        {u"AddressLine1"_qs, u"Address1"_qs},
        {u"AddressLine2"_qs, u"Address2"_qs},
        {u"City"_qs, u"City"_qs},
        {u"State"_qs, u"State"_qs},
        {u"Zip"_qs, u"Zip"_qs},
        {u"Country"_qs, u"Country"_qs},
        {u"Phone"_qs, u"Phone"_qs},
        {u"Fax"_qs, u"Fax"_qs},
        {u"Email"_qs, u"Email"_qs},
        {u"CUser1"_qs, u"User1"_qs},
        {u"CUser2"_qs, u"User2"_qs},
        {u"CUser3"_qs, u"User3"_qs},
        {u"CUser4"_qs, u"User4"_qs},
    };
    // Date, Time and ContactName are not in the table and are answered before the lookup.
    if (bookmark == u"Date") return MergeText::longDate(now.date());
    if (bookmark == u"Time") return MergeText::time(now.time());
    if (bookmark == u"ContactName") return contactName(c);
    const auto it = fields.constFind(bookmark);
    // nullopt means an unknown bookmark. A known bookmark always yields a value, even when its
    // field is absent from the row.
    if (it == fields.constEnd()) return std::nullopt;
    return MergeText::fieldText(c.value(*it));
}

}  // namespace trelvax
