#include "vcard.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include "dataview.h"

namespace trelvax {

namespace vcard {

namespace {

QString text(const QVariantMap& c, const char* field) {
    return c.value(QString::fromLatin1(field)).toString().trimmed();
}

QString joined(const QStringList& parts) {
    QStringList out;
    for (const QString& p : parts) out << escapeText(p);
    return out.join(u';');
}

// Appends "NAME:value" when the value is not empty.
void add(QStringList& lines, const QString& property, const QString& value) {
    if (!value.isEmpty()) lines << property + u':' + escapeText(value);
}

}  // namespace

QString escapeText(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (int i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        if (ch == u'\\' || ch == u',' || ch == u';') {
            out += u'\\';
            out += ch;
        } else if (ch == u'\r') {
            if (i + 1 < value.size() && value[i + 1] == u'\n') ++i;
            out += u"\\n"_qs;
        } else if (ch == u'\n') {
            out += u"\\n"_qs;
        } else {
            out += ch;
        }
    }
    return out;
}

QByteArray fold(const QByteArray& line) {
    // 75 octets a line, never inside a UTF-8 sequence.
    QByteArray out;
    int start = 0, limit = 75;
    while (line.size() - start > limit) {
        int cut = start + limit;
        while (cut > start && (uchar(line[cut]) & 0xC0) == 0x80) --cut;
        out += line.mid(start, cut - start) + "\r\n ";
        start = cut;
        limit = 74;  // the leading blank counts
    }
    return out + line.mid(start) + "\r\n";
}

QString card(const QVariantMap& c) {
    const QString first = text(c, "Fname"), last = text(c, "Lname"), company = text(c, "CompanyName");
    // The full name is also what the card files under. A card needs one: a contact known only by
    // its company is filed under the company.
    QString full = (first + u' ' + last).trimmed();
    if (full.isEmpty()) full = company;

    QStringList lines{u"BEGIN:VCARD"_qs, u"VERSION:3.0"_qs};
    lines << u"FN:"_qs + escapeText(full);
    lines << u"N:"_qs + joined({last, first, QString(), text(c, "Salutation"), QString()});
    if (!company.isEmpty()) lines << u"ORG:"_qs + escapeText(company);
    add(lines, u"TITLE"_qs, text(c, "Title"));
    add(lines, u"EMAIL;TYPE=INTERNET,PREF"_qs, text(c, "Email"));
    // The business address: post-office box, extended, street, city, region, code, country.
    const QStringList work{text(c, "Address2"), QString(),      text(c, "Address1"), text(c, "City"),
                           text(c, "State"),    text(c, "Zip"), text(c, "Country")};
    if (!work.join(QString()).isEmpty()) lines << u"ADR;TYPE=WORK:"_qs + joined(work);
    // The shipping address is where mail goes.
    const QStringList other{
        text(c, "HomeAddr2"), QString(), text(c, "HomeAddr1"), text(c, "HomeCity"), text(c, "HomeState"),
        text(c, "HomeZip"),   QString()};
    if (!other.join(QString()).isEmpty()) lines << u"ADR;TYPE=POSTAL,PARCEL,PREF:"_qs + joined(other);
    add(lines, u"TEL;TYPE=WORK,VOICE,PREF"_qs, text(c, "Phone"));
    add(lines, u"TEL;TYPE=WORK,VOICE"_qs, text(c, "AltPhone"));
    add(lines, u"TEL;TYPE=CELL"_qs, text(c, "MobilePhone"));
    add(lines, u"TEL;TYPE=WORK,FAX"_qs, text(c, "Fax"));
    add(lines, u"TEL;TYPE=PAGER"_qs, text(c, "Pager"));
    add(lines, u"TEL;TYPE=VOICE"_qs, text(c, "HomePhone"));
    // The one website stands for the business page, the personal page and the file site alike.
    add(lines, u"URL;TYPE=WORK"_qs, text(c, "WebsiteURL"));
    add(lines, u"URL;TYPE=HOME"_qs, text(c, "WebsiteURL"));
    add(lines, u"X-FTP-SITE"_qs, text(c, "WebsiteURL"));
    add(lines, u"CATEGORIES"_qs, text(c, "CustomerCategory"));
    add(lines, u"X-ASSISTANT"_qs, text(c, "AssistantName"));
    add(lines, u"X-ASSISTANT-TEL"_qs, text(c, "AssistantPhone"));
    const QDate next = c.value(u"NextContact"_qs).toDate();
    if (next.isValid())
        lines << u"NOTE:"_qs + escapeText(u"Next Contact: "_qs + next.toString(u"MM/dd/yyyy"_qs));
    // The last contact as a moment: a date alone is the start of that day here, written in UTC.
    const QVariant lastValue = c.value(u"LastContact"_qs);
    QDateTime lastContact = lastValue.toDateTime();
    if (lastValue.typeId() == QMetaType::QDate) lastContact = lastValue.toDate().startOfDay();
    if (lastContact.isValid())
        lines << u"REV:"_qs + lastContact.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_qs);
    if (const QString id = text(c, "CustID"); !id.isEmpty()) lines << u"UID:trelvax-contact-"_qs + id;
    lines << u"END:VCARD"_qs;
    return lines.join(u"\r\n"_qs) + u"\r\n"_qs;
}

QByteArray file(const QList<QVariantMap>& contacts) {
    QByteArray out;
    for (const QVariantMap& c : contacts)
        for (const QString& line : card(c).split(u"\r\n"_qs, Qt::SkipEmptyParts)) out += fold(line.toUtf8());
    return out;
}

QVariantMap contactRecord(const DataView& contacts, int row) {
    QVariantMap out;
    for (const ViewColumn& col : contacts.columns()) {
        if (col.kind != ViewColumn::Stored) continue;
        out.insert(col.name, row < 0 ? contacts.value(col.name) : contacts.valueAt(row, col.name));
    }
    return out;
}

QString fileName(const QVariantMap& c) {
    QString name = (text(c, "Fname") + u' ' + text(c, "Lname")).trimmed();
    if (name.isEmpty()) name = text(c, "CompanyName");
    if (name.isEmpty()) name = u"Contact "_qs + text(c, "CustID");
    // Letters, digits, blanks and a few marks; nothing that leads out of the folder.
    name.replace(QRegularExpression(u"[^\\w .()&'-]"_qs, QRegularExpression::UseUnicodePropertiesOption),
                 u"_"_qs);
    name = name.trimmed();
    while (name.startsWith(u'.')) name.remove(0, 1);
    return (name.isEmpty() ? u"Contact"_qs : name.left(80)) + u".vcf"_qs;
}

}  // namespace vcard

}  // namespace trelvax
