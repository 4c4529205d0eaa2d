/*
 * Implements the Locate dialog's prefix search and turns search-box text into a value of the
 * view's leading order field. locateFrom either delegates to the view's own locate or scans rows;
 * searchValue parses the text by field type.
 */
#include "locator.h"

#include <QDate>
#include <QVariant>

#include "dataview.h"
#include "dataviewmodel.h"

namespace trelvax {

bool locateFrom(DataView& view, const QString& column, const QString& text, int fromRow) {
    const int c = view.columnIndex(column);
    // Unknown columns, a closed view or one that fails the browse-mode check find nothing.
    if (c < 0 || !view.isOpen() || !view.checkBrowseMode()) return false;
    if (fromRow <= 0) {
        // From the top the store finds it in one statement.
        if (view.columns()[c].type == FieldType::String || view.columns()[c].type == FieldType::Memo)
            return view.locate(column, text, {true, true});
    }
    const FieldType type = view.columns()[c].type;
    // Non-text columns searched from the top also reach this loop; a negative start row is clamped
    // to 0.
    for (int r = std::max(0, fromRow); r < view.recordCount(); ++r) {
        // Matching uses display text, so numbers and dates match as they appear in the grid.
        const QString shown = DataViewModel::displayText(view.valueAt(r, c), type);
        if (shown.startsWith(text, Qt::CaseInsensitive)) return view.moveTo(r);
    }
    return false;
}

QVariant searchValue(const DataView& view, const QString& text) {
    const QStringList fields = view.orderFields();
    if (fields.isEmpty()) return text;
    const int c = view.columnIndex(fields.first());
    if (c < 0) return text;
    bool ok = false;
    switch (view.columns()[c].type) {
        case FieldType::Integer:
        case FieldType::AutoInc: {
            const int n = text.trimmed().toInt(&ok);
            return ok ? QVariant(n) : QVariant();
        }
        case FieldType::Float:
        case FieldType::Currency: {
            const double d = text.trimmed().toDouble(&ok);
            return ok ? QVariant(d) : QVariant();
        }
        case FieldType::Date:
        case FieldType::DateTime: {
            // Formats are tried in order and the first valid date wins; text matching none gives
            // an invalid QVariant.
            for (const QString& f : {u"MM/dd/yyyy"_qs, u"M/d/yyyy"_qs, u"yyyy-MM-dd"_qs}) {
                const QDate d = QDate::fromString(text.trimmed(), f);
                if (d.isValid()) return d;
            }
            return {};
        }
        case FieldType::Boolean:
            return {};
        default:
            return text;
    }
}

}  // namespace trelvax
