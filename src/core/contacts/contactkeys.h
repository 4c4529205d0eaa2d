#pragma once

#include <QString>
#include <QStringList>

namespace trelvax {

// What the duplicate rules read of a contact.
struct ContactCard {
    int id = 0;
    QString company, firstName, lastName, city, phone, altPhone, mobilePhone, email;

    // "First Last" (or the company when there is no name).
    QString displayName() const;
};

// The values of a contact as the duplicate rules compare them: written differently by different
// people, the same person's e-mail, phones and company give the same keys.
struct ContactKeys {
    QString email;
    QString phones[3];
    int phoneCount = 0;
    QString company;
    QString lastName;
    QString city;

    static ContactKeys of(const ContactCard& card);
    bool sharesPhoneWith(const ContactKeys& other) const;
    // The same person may be meant: last names equal, or one of them missing. Colleagues sharing
    // the switchboard number or the plant's city are not.
    bool namesCompatible(const ContactKeys& other) const {
        return lastName.isEmpty() || other.lastName.isEmpty() || lastName == other.lastName;
    }
};

namespace contactkey {
// Lower case without blanks; empty unless it looks like an address.
QString email(const QString& text);
// The digits of the number, without a leading country code 1 and an extension ("x12", "ext. 12");
// empty for fewer than seven digits or one digit repeated (placeholders like 000-000-0000).
QString phone(const QString& text);
// The words of a company name in lower case, accents and punctuation dropped, "&" and "and"
// dropped, initials joined ("A.B.C." is "abc") and the legal form at the end dropped ("Inc",
// "LLC", "Co", "Corp", "Ltd", "Company", ...).
QStringList companyWords(const QString& text);
// The company words run together ("Tri-State" and "TriState" compare equal).
QString company(const QString& text);
// Letters and digits in lower case, accents dropped: last names and cities ("O'Brien", "St. Louis").
QString word(const QString& text);
}  // namespace contactkey

}  // namespace trelvax
