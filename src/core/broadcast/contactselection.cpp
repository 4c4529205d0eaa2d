#include "contactselection.h"

#include "dataview.h"

namespace trelvax {

QList<SelectedContact> selectedContacts(const DataView& contacts) {
    QList<SelectedContact> out;
    if (contacts.selection().isEmpty()) return out;
    for (int row = 0; row < contacts.recordCount(); ++row) {
        if (!contacts.isSelected(contacts.keyAt(row))) continue;
        SelectedContact c;
        c.email = contacts.valueAt(row, u"Email"_qs).toString();
        c.firstName = contacts.valueAt(row, u"Fname"_qs).toString();
        c.lastName = contacts.valueAt(row, u"Lname"_qs).toString();
        const QVariant noEmail = contacts.valueAt(row, u"NoEmail"_qs);
        if (!noEmail.isNull()) c.noEmail = noEmail.toBool();
        out << c;
    }
    return out;
}

}  // namespace trelvax
