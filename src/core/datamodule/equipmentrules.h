#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace trelvax {

class Database;
class DataView;
class TTrelvaxDM;

// The rules of the equipment screens that hold without a window: the stock-number check, the
// automatic modification date, moving and copying specification lines, and the projected asking
// price.

inline constexpr char16_t kDuplicateStockMessage[] = u"Stock number exists in another equipment record!";

// True when a piece of equipment of the inventory other than machId has the stock number (letter
// case aside). An empty number is never taken.
bool stockNumberTaken(Database& db, const QString& stockNo, const QVariant& machId);
// The check when the stock number is left or typed in the listing: while the record is edited,
// a number another record has is warned about. The value stays; true when it warned.
bool checkStockNumber(TTrelvaxDM& dm, DataView& machines);

// The fields whose changes stamp "DateModified" (the header and the buy/sell fields).
const QStringList& dateModifiedFields();
// DateModified := today after a change of one of those fields, while the record has unsaved
// changes and "Auto Update" is on. True when it stamped.
bool stampDateModified(DataView& machines, const QString& field, bool autoUpdate,
                       const QDate& today = QDate::currentDate());

// Spec_No a line is parked on while two lines trade places: above every real number.
int specParkingNumber(Database& db, const QString& table, const QVariant& machId);
// Swaps the current specification line with the one before (up) or after it. Nothing moves on an
// empty list or past either end; false when a save failed (and nothing changed).
bool moveSpec(Database& db, DataView& specs, bool up);

// A specification line as stored (values, not texts). Named apart from the documents' SpecLine:
// two classes of one name in one program break each other.
struct StoredSpecLine {
    QVariant specification, description;
};
// The lines of one machine (or template) in Spec_No order.
QList<StoredSpecLine> readSpecLines(Database& db, const QString& table, const QVariant& machId);
// Inserts the lines before the current line of specs (at the end of an empty list), keeping
// their order: from the last to the first, each new line going before the one just saved. The
// numbering rule numbers them; nothing existing is overwritten. False when a save failed.
bool insertSpecLines(DataView& specs, const QList<StoredSpecLine>& lines);
// "Copy Specs From Another Machine": the lines of the machine sourceMachId go before the
// current line of the current equipment.
bool copySpecsFrom(TTrelvaxDM& dm, const QVariant& sourceMachId);

// "Project Asking Price": the equipment's asking row (a new one when it has none yet).
bool beginAskingPrice(TTrelvaxDM& dm);
// OK: a changed row is saved and its projected asking becomes the equipment's asking price.
bool acceptAskingPrice(TTrelvaxDM& dm);
// Cancel: the row's changes (or the new row) are dropped.
void cancelAskingPrice(TTrelvaxDM& dm);

}  // namespace trelvax
