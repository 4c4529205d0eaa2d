/*
 * Turns a contact listing's selection into SelectedContact values, in the order the contacts were
 * picked, keeping only those the listing currently shows.
 */
#include "contactselection.h"

#include <QHash>

#include "dataview.h"

namespace trelvax {

QList<SelectedContact> selectedContacts(const DataView& contacts) {
    QList<SelectedContact> out;
    if (contacts.selection().isEmpty()) return out;
    // In the order the contacts were picked, of those the list shows.
    QHash<qint64, int> rowOf;
    // A map from key to row lets each selected key find its row once; a selected key with no shown
    // row gets -1 below and is skipped.
    for (int row = 0; row < contacts.recordCount(); ++row)
        if (contacts.isSelected(contacts.keyAt(row))) rowOf.insert(contacts.keyAt(row), row);
    for (qint64 key : contacts.selectionOrder()) {
        const int row = rowOf.value(key, -1);
        if (row < 0) continue;
        SelectedContact c;
        c.email = contacts.valueAt(row, u"Email"_qs).toString();
        c.firstName = contacts.valueAt(row, u"Fname"_qs).toString();
        c.lastName = contacts.valueAt(row, u"Lname"_qs).toString();
        const QVariant noEmail = contacts.valueAt(row, u"NoEmail"_qs);
        // An empty NoEmail field leaves noEmail as nullopt, which recipientsFromContacts then
        // leaves out.
        if (!noEmail.isNull()) c.noEmail = noEmail.toBool();
        out << c;
    }
    return out;
}

}  // namespace trelvax
