/*
 * Lists the equipment status labels and their one-letter codes: eleven entries each, in the same
 * order, so index 2 pairs "Sold" with "S". It also wires up and down buttons that move the current
 * spec row of a grid. These buttons are enabled only while the focus is in the grid.
 */
#include "equipmentfields.h"

#include <QAbstractButton>
#include <QApplication>
#include <memory>

#include "equipmentrules.h"
#include "tdatagrid.h"
#include "trelvaxdm.h"

namespace trelvax {

QStringList statusTexts() {
    return {u"Inventory"_qs,     u"Pending Sale"_qs, u"Sold"_qs,        u"Available"_qs,
            u"Brokerage"_qs,     u"Dealer"_qs,       u"Consignment"_qs, u"Joint Venture"_qs,
            u"Scrap/Removed"_qs, u"New"_qs,          u"Hold"_qs};
}

QStringList statusCodes() {
    return {u"I"_qs, u"P"_qs, u"S"_qs, u"A"_qs, u"B"_qs, u"D"_qs,
            u"C"_qs, u"J"_qs, u"R"_qs, u"N"_qs, u"H"_qs};
}

// Both buttons start disabled. A click does nothing without a view; otherwise it closes any open
// cell edit, then lets moveSpec reorder the rows with repainting off. up is rebound to a bool
// inside the lambda, and dm is captured by reference, so it must outlive the grid.
void attachSpecMoveButtons(TTrelvaxDM& dm, TDataGrid* grid, QAbstractButton* up, QAbstractButton* down) {
    for (QAbstractButton* b : {up, down}) {
        // Clicking must leave the focus (and the selected line) in the grid.
        b->setFocusPolicy(Qt::NoFocus);
        b->setEnabled(false);
        QObject::connect(b, &QAbstractButton::clicked, grid, [&dm, grid, up = b == up] {
            DataView* v = grid->view();
            if (!v) return;
            grid->finishEditing(true);
            grid->setUpdatesEnabled(false);
            moveSpec(dm.database(), *v, up);
            grid->setUpdatesEnabled(true);
        });
    }
    // Runs on every focus change in the application. The buttons are enabled only when the new
    // focus widget is the grid or inside it, and disabled when focus goes elsewhere or nowhere.
    QObject::connect(qApp, &QApplication::focusChanged, grid, [grid, up, down](QWidget*, QWidget* now) {
        const bool in = now && (now == grid || grid->isAncestorOf(now));
        up->setEnabled(in);
        down->setEnabled(in);
    });
}

}  // namespace trelvax
