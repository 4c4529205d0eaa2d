#pragma once

#include <QStringList>

#include "reportsource.h"

namespace trelvax {

// A contact's name and postal address as its mailing label prints them.
struct MailingAddress {
    QString companyName;
    QString salutation;
    QString firstName;
    QString lastName;
    QString address1;
    QString address2;
    QString city;
    QString state;
    QString country;
    QString zip;

    // From a row of the contacts table (CompanyName, Salutation, Fname, Lname, Address1, Address2,
    // City, State, Country, Zip).
    static MailingAddress fromRow(const ReportRow& row);

    // Always five lines: company, "Attn." line, street, the second street line only when there is
    // one, then city, state, country and postal code; a label without a second street line ends
    // with a blank line.
    QStringList labelLines() const;
};

}  // namespace trelvax
