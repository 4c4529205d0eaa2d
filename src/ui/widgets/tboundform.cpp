/*
 * Builds a grid form from a field list: each FieldSpec gets a FieldBinding, and its label and
 * editor go into a QGridLayout where every logical column takes two grid columns, label then
 * editor. Lookups by field name ignore case: bindings are found by comparison, while labels and
 * wrapped cells are kept in hashes keyed by the lower-cased name. addBeside moves an editor into a
 * box that takes over the editor's grid cell, and setFieldShown then hides that box along with the
 * editor and label.
 */
#include "tboundform.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "dataview.h"

namespace trelvax {

TBoundForm::TBoundForm(DataView& view, const FormSpec& fields, const FormContext& context, int columns,
                       QWidget* parent)
    : QWidget(parent), m_view(&view) {
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(4, 4, 4, 4);
    m_grid->setHorizontalSpacing(8);
    // A zero or negative column count becomes one, so the span clamp below always has a valid
    // range.
    columns = std::max(1, columns);
    int row = 0, col = 0;
    for (const FieldSpec& spec : fields) {
        auto* b = new FieldBinding(view, spec, context, this);
        const int span = std::clamp(spec.span, 1, columns);
        // A field that does not fit in the rest of the row starts the next row; with columns 3,
        // col 2 and span 2, 2 + 2 > 3 wraps to col 0 of the next row.
        if (col + span > columns) {
            ++row;
            col = 0;
        }
        auto* label = new QLabel(b->caption(), this);
        label->setObjectName(spec.field + u"Label"_qs);
        label->setBuddy(b->input());
        // Memo labels sit at the top because the memo's row stretches to take the spare height.
        const bool tall = spec.kind == EditorKind::Memo;
        m_grid->addWidget(label, row, col * 2,
                          tall ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignVCenter | Qt::AlignLeft);
        // The editor covers the grid columns of its whole logical span: span 2 starting at col 0
        // takes grid columns 1 to 3, its own editor column plus the next label and editor pair.
        m_grid->addWidget(b->editor(), row, col * 2 + 1, 1, span * 2 - 1);
        if (tall) m_grid->setRowStretch(row, 1);
        m_bindings << b;
        m_labels.insert(spec.field.toLower(), label);
        col += span;
        // A row filled exactly moves on at once, so the next field starts a fresh row without
        // going through the wrap test.
        if (col >= columns) {
            ++row;
            col = 0;
        }
    }
    // Only editor columns (odd grid indices) stretch; label columns keep their natural width.
    for (int c = 0; c < columns; ++c) m_grid->setColumnStretch(c * 2 + 1, 1);
}

// The first case-insensitive match wins, so later bindings with the same field name are not
// reachable here.
FieldBinding* TBoundForm::binding(const QString& field) const {
    for (FieldBinding* b : m_bindings)
        if (b->spec().field.compare(field, Qt::CaseInsensitive) == 0) return b;
    return nullptr;
}

QWidget* TBoundForm::editor(const QString& field) const {
    FieldBinding* b = binding(field);
    return b ? b->input() : nullptr;
}

QLabel* TBoundForm::label(const QString& field) const {
    return m_labels.value(field.toLower());
}

void TBoundForm::setFieldShown(const QString& field, bool shown) {
    if (FieldBinding* b = binding(field)) b->editor()->setVisible(shown);
    // After addBeside the editor sits inside this box, so the box must be hidden too for the
    // button to disappear.
    if (QWidget* cell = m_cells.value(field.toLower())) cell->setVisible(shown);
    if (QLabel* l = label(field)) l->setVisible(shown);
}

void TBoundForm::setCaption(const QString& field, const QString& caption) {
    if (QLabel* l = label(field)) l->setText(caption);
}

void TBoundForm::setTint(const QColor& colour) {
    for (FieldBinding* b : m_bindings) b->setTint(colour);
}

void TBoundForm::addBeside(const QString& field, QWidget* widget) {
    FieldBinding* b = binding(field);
    if (!b) return;
    QWidget* editor = b->editor();
    const int at = m_grid->indexOf(editor);
    // A second addBeside on the same field stops here: the editor is already inside a box, so the
    // grid no longer holds it and indexOf returns -1.
    if (at < 0) return;
    int row, col, rows, cols;
    m_grid->getItemPosition(at, &row, &col, &rows, &cols);
    auto* box = new QWidget(this);
    auto* lay = new QHBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    // The editor leaves the grid before going into the box, which then takes the editor's row,
    // column and spans; the focus proxy makes focusing the box focus the editor.
    m_grid->removeWidget(editor);
    lay->addWidget(editor, 1);
    lay->addWidget(widget);
    m_grid->addWidget(box, row, col, rows, cols);
    box->setFocusProxy(editor);
    m_cells.insert(field.toLower(), box);
}

void TBoundForm::readAll() {
    for (FieldBinding* b : m_bindings) b->read();
}

}  // namespace trelvax
