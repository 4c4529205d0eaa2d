/*
 * Builds a short title for a view's current row from up to three non-empty naming columns, taken
 * in a fixed order, and wraps it in the delete question. Date values are written as MM/dd/yyyy and
 * other values as trimmed text.
 */
#include "recordtitle.h"

#include <QDate>

#include "dataview.h"

namespace trelvax {

QString recordTitle(const DataView& view) {
    // Order decides: the first three non-empty values among the columns the view has are kept, so
    // an invoice number comes before a company name.
    static const char* const naming[] = {"InvoiceNo",   "PONo",        "SRNo",        "StockNo",
                                         "MachDescrip", "CompanyName", "Fname",       "Lname",
                                         "QuoteDate",   "Category",    "SubCategory", "Specification",
                                         "Description", "ExpDescrip",  "SalesPerson"};
    QStringList parts;
    for (const char* f : naming) {
        const QString name = QString::fromLatin1(f);
        if (!view.hasColumn(name)) continue;
        const QVariant v = view.value(name);
        QString text =
            v.typeId() == QMetaType::QDate ? v.toDate().toString(u"MM/dd/yyyy"_qs) : v.toString().trimmed();
        if (!text.isEmpty()) parts << text;
        if (parts.size() == 3) break;
    }
    // No naming column gave text, so the first visible column stands in as it is, even when empty.
    if (parts.isEmpty()) {
        const QStringList cols = view.visibleColumns();
        if (!cols.isEmpty()) parts << view.asString(cols.first());
    }
    // simplified() also folds any runs of inner whitespace to single spaces.
    return parts.join(u' ').simplified();
}

QString deleteQuestion(const DataView& view) {
    const QString title = recordTitle(view);
    return title.isEmpty() ? u"Delete record?"_qs : u"Delete \""_qs + title + u"\"?"_qs;
}

}  // namespace trelvax
