#pragma once

#include <QDate>
#include <QString>

namespace trelvax {

class DataView;
class Ui;

// The date shortcuts of the screens: a double-click on a date puts today in it, and a call-back
// date is its starting date plus the call-back increment.

// The field := today (the row goes into edit). False when the view refused.
bool setToday(DataView& view, const QString& field, const QDate& today = QDate::currentDate());
// target := from + days. When from is empty the message is shown (information) and nothing
// changes: "You did not specify the last contact date!" and the like.
bool setFollowingDate(DataView& view, const QString& from, const QString& target, int days, Ui& ui,
                      const QString& missingMessage);

}  // namespace trelvax
