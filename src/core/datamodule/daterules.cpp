/*
 * Writes a date into a view field: either a given day, or another field's date shifted by a day
 * count.
 */
#include "daterules.h"

#include "dataview.h"
#include "ui.h"

namespace trelvax {

bool setToday(DataView& view, const QString& field, const QDate& today) {
    if (view.isEmpty()) return false;
    return view.setValue(field, today);
}

bool setFollowingDate(DataView& view, const QString& from, const QString& target, int days, Ui& ui,
                      const QString& missingMessage) {
    if (view.isEmpty()) return false;
    const QDate start = view.asDate(from);
    // An empty or invalid start only shows the message, and the target stays unchanged.
    if (!start.isValid()) {
        ui.appMessage(missingMessage, MsgKind::Information);
        return false;
    }
    return view.setValue(target, start.addDays(days));
}

}  // namespace trelvax
