#pragma once

#include <QDate>
#include <QString>

namespace trelvax {

// A shipping request as it is printed on the request and on the bill of lading: the broker, the
// pickup party (consignor) and the ship-to party (consignee).
struct FormShipping {
    int srNo = 0;
    QDate srDate;
    QString bCompanyName;
    QString bContact;
    QString bPhone;
    QString bFax;
    QString bRefNo;
    QString pCompanyName;
    QString pContact;
    QString pAddressLine1;
    QString pCSZ;
    QString pPhone;
    QString pFax;
    QString sCompanyName;
    QString sContact;
    QString sAddressLine1;
    QString sCSZ;
    QString sCountry;
    QString sPhone;
    QString sFax;
    QString chargesTo;
    QString equipment;     // memo
    QString instructions;  // memo
    QDate schedFor;
    QString salesPerson;
};

}  // namespace trelvax
