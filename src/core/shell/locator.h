#pragma once

#include <QString>
#include <QVariant>

namespace trelvax {

class DataView;

// The Locate dialog's search: the first row, from a starting row on, whose column starts with
// the text, letter case ignored. Moves the view there; false when no row matches.
bool locateFrom(DataView& view, const QString& column, const QString& text, int fromRow);

// The value typed into a search box as the view's leading order field takes it; an invalid
// QVariant when the text cannot be such a value (letters typed into a number search).
QVariant searchValue(const DataView& view, const QString& text);

}  // namespace trelvax
