#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace trelvax {

class DataView;

// Contacts as vCard 3.0 cards (RFC 2426), the form every desktop and phone address book reads:
// the properties of the contact record that the address-book export carries, one card per
// contact, lines ended by CR LF, folded at 75 octets, UTF-8.
namespace vcard {

// The card of one contact (field name -> value, as a row of the contact table).
QString card(const QVariantMap& contact);
// One file of cards, in the order given.
QByteArray file(const QList<QVariantMap>& contacts);
// The stored fields of a row of a contact view (-1: the current row with its pending edits).
QVariantMap contactRecord(const DataView& contacts, int row = -1);
// A file name for one contact's card: the name (or company) made safe, ".vcf".
QString fileName(const QVariantMap& contact);

// Helpers of the text format, used by the card and its tests.
QString escapeText(const QString& value);  // "\\", ",", ";" and line breaks escaped
QByteArray fold(const QByteArray& line);   // continuation lines start with a blank

}  // namespace vcard

}  // namespace trelvax
