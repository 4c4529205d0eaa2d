#pragma once

#include <QStringList>

#include "codepickers.h"
#include "fieldspec.h"

class QAbstractButton;
class QWidget;

namespace trelvax {

class TDataGrid;
class TTrelvaxDM;

// What the equipment screens and the templates dialog share: the status codes and the buttons
// that move specification lines (the code pickers are in codepickers.h).

// Status texts in the drop-down's order and the letters they store.
QStringList statusTexts();
QStringList statusCodes();

// "Move Spec Up" and "Move Spec Down" for a grid of spec lines: they work while the grid has
// the focus, and hide the grid while the lines trade places.
void attachSpecMoveButtons(TTrelvaxDM& dm, TDataGrid* grid, QAbstractButton* up, QAbstractButton* down);

}  // namespace trelvax
