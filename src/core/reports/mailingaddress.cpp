/*
 * Reads a contact's address fields from a report row and formats them as the five lines of a
 * mailing label.
 */
#include "mailingaddress.h"

namespace trelvax {

MailingAddress MailingAddress::fromRow(const ReportRow& row) {
    auto s = [&](const char16_t* name) { return row.value(QString::fromUtf16(name)).toString(); };
    MailingAddress a;
    a.companyName = s(u"CompanyName");
    a.salutation = s(u"Salutation");
    a.firstName = s(u"Fname");
    a.lastName = s(u"Lname");
    a.address1 = s(u"Address1");
    a.address2 = s(u"Address2");
    a.city = s(u"City");
    a.state = s(u"State");
    a.country = s(u"Country");
    a.zip = s(u"Zip");
    return a;
}

QStringList MailingAddress::labelLines() const {
    QStringList lines;
    lines.append(companyName);
    // The Attn. line is always printed, even when all three name parts are empty.
    lines.append(u"Attn. "_qs + salutation + u" "_qs + firstName + u" "_qs + lastName);
    lines.append(address1);
    if (!address2.trimmed().isEmpty()) lines.append(address2);
    lines.append(city + u", "_qs + state + u"  "_qs + country + u"  "_qs + zip);
    while (lines.size() < 5) lines.append(QString());
    return lines;
}

}  // namespace trelvax
