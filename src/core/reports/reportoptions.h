#pragma once

#include <QDate>
#include <QString>

namespace trelvax {

// What a report command may be given beforehand instead of taking it from the window: the date
// range of the job costs by date, the publication of the ad listings, the document of a printed
// form, and the equipment or contact of the one-record reports. Empty values leave the views as
// they are (the current row, the activities list as opened).
struct ReportOptions {
    QDate from;
    QDate to;
    QString pub;         // "PubCode" of the ad listings
    int invoice = 0;     // "InvoiceNo"
    int po = 0;          // "PONo"
    int sr = 0;          // "SRNo"
    QString stock;       // "StockNo" of the equipment
    qint64 contact = 0;  // "CustID"
    // Only the rows selected in the listing (broadcast selection mode).
    bool selectedOnly = false;
};

}  // namespace trelvax
