/*
 * Derives the printed address lines, shipping row and totals of an invoice or purchase order from
 * its stored fields; a field counts as filled only when it holds more than whitespace.
 */
#include "formdocument.h"

namespace trelvax {

namespace {
bool filled(const QString& s) {
    return !s.trimmed().isEmpty();
}
}  // namespace

QStringList FormDocument::billToLines() const {
    // The company and city lines are kept even when blank; only the lines between them collapse,
    // so there are at most five before padding.
    QStringList lines{bCompanyName};
    for (const QString& s : {bContactName, bAddressLine1, bAddressLine2})
        if (filled(s)) lines.append(s);
    lines.append(bCSZ);
    while (lines.size() < 5) lines.append(QString());
    return lines;
}

QStringList FormDocument::shipToLines() const {
    QStringList lines{sCompanyName};
    // Here every line after the company is optional, so a ship-to with only a company name is that
    // name plus four blanks.
    for (const QString& s : {sAddressLine1, sCSZ, sCountry, sPhone})
        if (filled(s)) lines.append(s);
    while (lines.size() < 5) lines.append(QString());
    return lines;
}

bool FormDocument::hasShippingRow() const {
    return (kind == Kind::Invoice && filled(poNo)) || filled(sTerms) || sDate.isValid() || filled(sFob) ||
           filled(sMethod);
}

Money FormDocument::equipmentTotal() const {
    Money m;
    for (const FormEquipmentLine& l : equipment) m += l.price;
    return m;
}

Money FormDocument::expenseItemTotal() const {
    Money m;
    for (const FormExpenseLine& l : expenses) m += l.itemTotal;
    return m;
}

Money FormDocument::taxTotal() const {
    Money m;
    for (const FormExpenseLine& l : expenses) m += l.itemTax;
    return m;
}

Money FormDocument::total() const {
    // Rounding is applied once to the sum, so the three parts are added at full precision first.
    return (equipmentTotal() + expenseItemTotal() + taxTotal()).roundedToCents();
}

}  // namespace trelvax
