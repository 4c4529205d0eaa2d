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
    QChar initial;  // of the first name

    static ContactKeys of(const ContactCard& card);
};

// The keys as numbers (0: no key), to group a whole contact list by sorting rather than by text.
struct ContactHashes {
    quint64 email = 0;
    quint64 phones[3] = {0, 0, 0};
    int phoneCount = 0;
    quint64 company = 0;
    quint64 lastName = 0;
    quint64 city = 0;
    char16_t initial = 0;

    static ContactHashes of(const ContactCard& card);
    static ContactHashes of(const ContactKeys& keys);
    bool sharesPhoneWith(const ContactHashes& other) const;
    // The same person may be meant: last names equal or one missing, and first names with the
    // same initial or one missing ("J." and "John"). Colleagues sharing the switchboard number or
    // the plant's city are not; neither are father and son of a family firm.
    bool namesCompatible(const ContactHashes& other) const {
        return (lastName == 0 || other.lastName == 0 || lastName == other.lastName) &&
               (initial == 0 || other.initial == 0 || initial == other.initial);
    }
    bool citiesCompatible(const ContactHashes& other) const {
        return city == 0 || other.city == 0 || city == other.city;
    }
};

namespace contactkey {
// Lower case without blanks; empty unless it looks like an address.
QString email(const QString& text);
// The digits of the number, without a leading country code 1 and an extension ("x12", "ext. 12");
// empty for fewer than seven digits or one digit repeated (placeholders like 000-000-0000).
QString phone(const QString& text);
// The words of a company name run together in lower case, accents and punctuation dropped, "&"
// and "and" dropped, and the legal form at the end dropped ("Inc", "LLC", "Co", "Corp", "Ltd",
// "Company", ...): "Acme Tool & Die, Inc." and "ACME Tool and Die" give the same key, as do
// "Tri-State" and "TriState", "A.B.C." and "ABC".
QString company(const QString& text);
// Letters and digits in lower case, accents dropped: last names and cities ("O'Brien", "St. Louis").
QString word(const QString& text);
// The longest word of a company name in lower case, not a legal form ("acme" of "Acme Tool Inc.").
QString longestCompanyWord(const QString& text);

// The same into a buffer the caller keeps, for reading a whole contact list.
void emailInto(QStringView text, QString& out);
void phoneInto(QStringView text, QString& out);
void companyInto(QStringView text, QString& out);
void wordInto(QStringView text, QString& out);
}  // namespace contactkey

}  // namespace trelvax
