#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

#include "money.h"

namespace trelvax {

struct FormEquipmentLine {
    QString stockNo;
    QString serialNo;
    QString machDescrip;
    QString equipedWith;
    Money price;
};

// An expense line with the amounts as stored.
struct FormExpenseLine {
    QString expId;
    QString expDescrip;
    double itemQty = 0;
    Money itemPrice;
    bool itemTaxed = false;
    Money itemTotal;
    Money itemTax;

    Money lineTotal() const { return itemTotal + itemTax; }
};

// An invoice or a purchase order as it is printed: the header fields and both kinds of lines.
struct FormDocument {
    enum class Kind { Invoice, PurchaseOrder };

    Kind kind = Kind::Invoice;
    int number = 0;
    QDate date;
    QString bCompanyName;
    QString bContactName;
    QString bAddressLine1;
    QString bAddressLine2;
    QString bCSZ;
    QString sCompanyName;
    QString sAddressLine1;
    QString sCSZ;
    QString sCountry;
    QString sPhone;
    QString poNo;  // the buyer's order number (invoices)
    QString sTerms;
    QDate sDate;
    QString sFob;
    QString sMethod;
    QString memo;
    bool isVoid = false;  // printed with "VOID" before the title
    QList<FormEquipmentLine> equipment;
    QList<FormExpenseLine> expenses;

    // The company line, then contact and street lines only when filled, then the city line;
    // blank lines fill up to five.
    QStringList billToLines() const;
    // The company, then street, city line, country and phone only when filled; up to five lines.
    QStringList shipToLines() const;
    // Whether any of the buyer's order number (invoices), terms, ship date, location or ship
    // method is filled.
    bool hasShippingRow() const;

    Money equipmentTotal() const;
    Money expenseItemTotal() const;
    Money taxTotal() const;
    // The document's total: prices, item totals and taxes, rounded to whole cents.
    Money total() const;
};

}  // namespace trelvax
