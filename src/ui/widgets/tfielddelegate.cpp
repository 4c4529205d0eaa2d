/*
 * Turns a grid column's field spec into cell behaviour: which inline editor a cell gets, how the
 * value is loaded into it and written back, how coded values and check boxes are drawn, and what a
 * click on the cell's button does. Values are read through the grid's data view by row and field,
 * writes go through the model, and the spec's onChanged and onLeave hooks run after a write. Check
 * cells get no editor; they toggle on a mouse release or Space and write straight to the view's
 * current row.
 */
#include "tfielddelegate.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "dataview.h"
#include "fielddialogs.h"
#include "money.h"
#include "tdatagrid.h"
#include "tdateedit.h"
#include "tdropdown.h"
#include "ui.h"

namespace trelvax {

TFieldDelegate::TFieldDelegate(TDataGrid* grid, FieldSpec spec)
    : QStyledItemDelegate(grid), m_grid(grid), m_spec(std::move(spec)) {}

bool TFieldDelegate::hasButton() const {
    // A column gets a cell button for pickers and look-ups, or for any kind when the spec has its
    // own button command.
    return m_spec.kind == EditorKind::Picker || m_spec.kind == EditorKind::Lookup || m_spec.onButton;
}

QRect TFieldDelegate::buttonRect(const QRect& cell) const {
    // The button sits at the cell's right edge, at most 22 wide and 20 high; a 20-high cell gives
    // w = 22, so a rect 21 wide and 18 high whose left edge is 21 pixels left of the cell's right
    // edge.
    const int w = std::min(cell.height() + 4, 22);
    return QRect(cell.right() - w + 1, cell.top() + 1, w - 1, std::min(cell.height() - 2, 20));
}

bool TFieldDelegate::checked(const QModelIndex& index) const {
    DataView* v = m_grid->view();
    // Reads the view's stored value for the row rather than the model's text; without a view the
    // cell reads as unchecked.
    const QVariant value = v ? v->valueAt(index.row(), m_spec.field) : QVariant();
    // With a checked value such as "Y", only a case-insensitive match counts as checked; otherwise
    // the value's Boolean reading decides.
    if (m_spec.checkedValue.isValid())
        return value.toString().compare(m_spec.checkedValue.toString(), Qt::CaseInsensitive) == 0;
    return value.toBool();
}

void TFieldDelegate::toggle(const QModelIndex& index) {
    DataView* v = m_grid->view();
    // Cells the model does not mark editable never toggle.
    if (!v || !(index.flags() & Qt::ItemIsEditable)) return;
    const bool on = !checked(index);
    QVariant value = on;
    // Coded columns write the spec's checked or unchecked value instead of a Boolean.
    if (m_spec.checkedValue.isValid()) value = on ? m_spec.checkedValue : m_spec.uncheckedValue;
    // The write happens only on the view's current row, and onChanged runs only when the view
    // accepts the value.
    if (v->position() == index.row() && v->setValue(m_spec.field, value) && m_spec.onChanged)
        m_spec.onChanged(*v);
}

void TFieldDelegate::runButton() {
    DataView* v = m_grid->view();
    if (!v || v->isEmpty()) return;
    const FormContext& c = m_grid->formContext();
    // A grid with no edit triggers, such as a look-up list, counts as not editable.
    const bool editable = m_grid->editTriggers() != QAbstractItemView::NoEditTriggers && !m_spec.readOnly;
    // The column's own command runs even when the grid cannot edit; pickers and look-ups need an
    // editable grid.
    if (m_spec.onButton)
        m_spec.onButton(*v);
    else if (m_spec.kind == EditorKind::Picker && editable)
        runPicker(*v, m_spec, c, m_grid->window());
    else if (m_spec.kind == EditorKind::Lookup && editable)
        runLookup(*v, m_spec, c, m_grid->window());
}

void TFieldDelegate::runMemo() {
    DataView* v = m_grid->view();
    if (!v || v->isEmpty()) return;
    const ViewColumn* col = v->column(m_spec.field);
    // The memo is passed as editable only for a stored, writable column in a view that can be
    // modified, shown in a grid that edits.
    const bool editable = m_grid->editTriggers() != QAbstractItemView::NoEditTriggers && !m_spec.readOnly &&
                          col && !col->readOnly && col->kind == ViewColumn::Stored && v->canModify();
    trelvax::runMemo(*v, m_spec, m_grid->formContext(), editable, m_grid->window());
}

QWidget* TFieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    DataView* v = m_grid->view();
    const ViewColumn* col = v ? v->column(m_spec.field) : nullptr;
    switch (m_spec.kind) {
        case EditorKind::Check:
        case EditorKind::Memo:
        case EditorKind::Display:
        case EditorKind::Lookup:
            return nullptr;  // toggled, or opened in their dialog
        case EditorKind::Date: {
            auto* e = new TDateEdit(parent);
            // Fills its background so the cell's painted text does not show through the composite
            // editor.
            e->setAutoFillBackground(true);
            return e;
        }
        case EditorKind::Integer: {
            auto* e = new QSpinBox(parent);
            // The spec's limits are doubles and are cut to int for the spin box.
            e->setRange(int(m_spec.minimum), int(m_spec.maximum));
            return e;
        }
        case EditorKind::Number: {
            auto* e = new QDoubleSpinBox(parent);
            e->setRange(m_spec.minimum, m_spec.maximum);
            e->setSingleStep(m_spec.step);
            e->setDecimals(m_spec.decimals);
            return e;
        }
        case EditorKind::Money: {
            auto* e = new QLineEdit(parent);
            e->setAlignment(Qt::AlignRight);
            e->setValidator(
                new QRegularExpressionValidator(QRegularExpression(u"-?[0-9,]*\\.?[0-9]{0,4}"_qs), e));
            return e;
        }
        case EditorKind::DropDown: {
            auto* e = new TDropDown(parent);
            e->setEditable(m_spec.editableList);
            e->setInsertPolicy(QComboBox::NoInsert);
            // Fixed entries come first; values pair with entries by index, and entries past the
            // end of fixedValues get a null value.
            for (int i = 0; i < m_spec.fixedItems.size(); ++i)
                e->addItem(m_spec.fixedItems[i],
                           i < m_spec.fixedValues.size() ? QVariant(m_spec.fixedValues[i]) : QVariant());
            if (DataView* items = m_spec.items) {
                // The list view is reloaded each time an editor is made, so rows saved since the
                // last edit appear.
                if (items->isOpen())
                    items->refresh();
                else
                    items->open();
                // Rows show itemField and carry valueField, which falls back to itemField when
                // unset.
                const QString valueField =
                    m_spec.itemValueField.isEmpty() ? m_spec.itemField : m_spec.itemValueField;
                for (int r = 0; r < items->recordCount(); ++r)
                    e->addItem(items->valueAt(r, m_spec.itemField).toString(), items->valueAt(r, valueField));
            }
            // Typed text is cut to the column's string size; a size of zero sets no limit.
            if (m_spec.editableList && col && col->type == FieldType::String && col->size > 0)
                e->lineEdit()->setMaxLength(col->size);
            return e;
        }
        case EditorKind::Picker:
            if (!m_spec.picker.typing) return nullptr;  // chosen through its button only
            [[fallthrough]];
        case EditorKind::Text: {
            QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
            if (auto* e = qobject_cast<QLineEdit*>(w);
                e && col && col->type == FieldType::String && col->size > 0)
                e->setMaxLength(col->size);
            return w;
        }
    }
    return nullptr;
}

void TFieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant value = index.data(Qt::EditRole);
    if (auto* e = qobject_cast<TDateEdit*>(editor))
        e->setDate(value.toDate());
    else if (auto* e = qobject_cast<QComboBox*>(editor)) {
        // A non-null value matching an item's data selects it; the null check keeps a null cell
        // from matching a fixed entry that has no value.
        const int i = e->findData(value);
        if (i >= 0 && !value.isNull())
            e->setCurrentIndex(i);
        else if (e->isEditable())
            e->setEditText(value.toString());
        else
            e->setCurrentIndex(e->findText(value.toString()));
    } else if (auto* e = qobject_cast<QSpinBox*>(editor))
        e->setValue(value.toInt());
    else if (auto* e = qobject_cast<QDoubleSpinBox*>(editor))
        e->setValue(value.toDouble());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void TFieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    // The value before the write lets onChanged run only when the stored value really changed; the
    // model is read again after the write for the comparison.
    const QVariant before = index.data(Qt::EditRole);
    writeModelData(editor, model, index);
    DataView* v = m_grid->view();
    if (m_spec.onChanged && v && index.data(Qt::EditRole) != before) m_spec.onChanged(*v);
}

void TFieldDelegate::writeModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    if (auto* e = qobject_cast<TDateEdit*>(editor)) {
        const QString text = e->text().trimmed();
        const QDate d = TDateEdit::parse(text);
        // Unreadable text is reported and nothing is written, so the cell keeps its old value and
        // onLeave does not run; empty text writes null.
        if (!text.isEmpty() && !d.isValid()) {
            if (const FormContext& c = m_grid->formContext(); c.ui)
                c.ui->appMessage(u"'"_qs + text + u"' is not a valid date."_qs, MsgKind::Error);
            return;
        }
        model->setData(index, d.isValid() ? QVariant(d) : QVariant(), Qt::EditRole);
    } else if (auto* e = qobject_cast<QComboBox*>(editor)) {
        // The current text is matched by text, not by index, so text typed into an editable list
        // still finds a matching entry.
        const int i = e->findText(e->currentText());
        const QVariant data = i >= 0 ? e->itemData(i) : QVariant();
        // A matched entry with data writes its data, e.g. the code behind a display text;
        // otherwise the text itself is written.
        model->setData(index, data.isValid() ? data : QVariant(e->currentText()), Qt::EditRole);
    } else if (auto* e = qobject_cast<QSpinBox*>(editor)) {
        model->setData(index, e->value(), Qt::EditRole);
    } else if (auto* e = qobject_cast<QDoubleSpinBox*>(editor)) {
        model->setData(index, e->value(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    // The column's leaving rule runs once the typed value is in the row.
    if (m_spec.onLeave)
        if (DataView* v = m_grid->view(); v && !v->isEmpty() && index.row() == v->position())
            m_spec.onLeave(*v);
}

QString TFieldDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    // Maps a stored code back to its fixed text by the same index pairing used to fill the list;
    // codes from the items view, or codes that match nothing, show as stored.
    if (m_spec.kind == EditorKind::DropDown && !value.isNull()) {
        const qsizetype i = m_spec.fixedValues.indexOf(value.toString());
        if (i >= 0 && i < m_spec.fixedItems.size()) return m_spec.fixedItems[i];
    }
    return QStyledItemDelegate::displayText(value, locale);
}

void TFieldDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    if (m_spec.kind == EditorKind::Check) {
        // The background and selection as any cell, a check box in the middle instead of "Y"/"N".
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // Clearing the text and the check indicator leaves only the background and selection to
        // draw under the box.
        o.text.clear();
        o.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
        QStyleOptionButton box;
        const QSize size = style->sizeFromContents(QStyle::CT_CheckBox, &box, QSize(), o.widget);
        // The box is centred on the cell and clipped to it when the cell is smaller than the box.
        box.rect = QRect(option.rect.center() - QPoint(size.width() / 2, size.height() / 2), size)
                       .intersected(option.rect);
        // The state comes from checked, the same rule toggle reads, so what is drawn matches what
        // a click flips.
        box.state = QStyle::State_Enabled | (checked(index) ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, o.widget);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
    // The button is drawn only on the focused cell or on cells of the grid's current row, and
    // shows an ellipsis unless the spec gives a text.
    if (hasButton() &&
        (option.state & QStyle::State_HasFocus || index.row() == m_grid->currentIndex().row())) {
        QStyleOptionButton b;
        b.rect = buttonRect(option.rect);
        b.text = m_spec.buttonText.isEmpty() ? u"\u2026"_qs : m_spec.buttonText;
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &b, painter, option.widget);
    }
}

bool TFieldDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    if (m_spec.kind == EditorKind::Check) {
        // A release anywhere in a check cell toggles it; other events fall through to the default
        // handling below.
        if (event->type() == QEvent::MouseButtonRelease &&
            option.rect.contains(static_cast<QMouseEvent*>(event)->pos())) {
            toggle(index);
            return true;
        }
        // Double-clicks on check cells are consumed here, so the base handling never sees them.
        if (event->type() == QEvent::MouseButtonDblClick) return true;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            toggle(index);
            return true;
        }
    }
    // For any column with a button, a release inside the button's rectangle runs the button;
    // elsewhere in the cell the default handling applies.
    if (hasButton() && event->type() == QEvent::MouseButtonRelease &&
        buttonRect(option.rect).contains(static_cast<QMouseEvent*>(event)->pos())) {
        runButton();
        return true;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace trelvax
