/*
 * Sends a Cut, Copy or Paste command to the widget that has the keyboard focus. A combo box or
 * spin box is first swapped for its inner line edit, and line edits, plain-text memos and
 * rich-text edits use their own clipboard slots. Any other widget is searched upward for a
 * TDataGrid, whose current cell is copied as display text and then cleared or overwritten through
 * the model.
 */
#include "clipboardedit.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "tdatagrid.h"

namespace trelvax {

namespace {
template <typename Edit>
void onEdit(Edit* e, ClipboardOp op) {
    switch (op) {
        case ClipboardOp::Cut:
            e->cut();
            break;
        case ClipboardOp::Copy:
            e->copy();
            break;
        case ClipboardOp::Paste:
            e->paste();
            break;
    }
}
}  // namespace

void editClipboard(ClipboardOp op) {
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    // Only an editable combo box has a line edit; a plain one stays as it is and falls through to
    // the grid search.
    if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit()) w = box->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        if (auto* e = spin->findChild<QLineEdit*>()) w = e;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) return onEdit(e, op);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return onEdit(e, op);
    if (auto* e = qobject_cast<QTextEdit*>(w)) return onEdit(e, op);
    // A cell editor's grid, or the grid itself.
    TDataGrid* grid = nullptr;
    for (QWidget* p = w; p && !grid; p = p->parentWidget()) grid = qobject_cast<TDataGrid*>(p);
    if (!grid || !grid->currentIndex().isValid()) return;
    const QModelIndex cell = grid->currentIndex();
    if (op != ClipboardOp::Paste) QApplication::clipboard()->setText(cell.data(Qt::DisplayRole).toString());
    // Cut has already put the text on the clipboard here, so a read-only cell still copies and
    // only the clearing is skipped.
    if (op == ClipboardOp::Copy || !(cell.flags() & Qt::ItemIsEditable)) return;
    grid->model()->setData(cell,
                           op == ClipboardOp::Cut ? QVariant() : QVariant(QApplication::clipboard()->text()),
                           Qt::EditRole);
}

}  // namespace trelvax
