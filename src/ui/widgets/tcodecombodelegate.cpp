/*
 * Lets a table cell be edited through an editable combo filled from a code-list view. Each item
 * shows the code and its description and carries the bare code as its data. The editor selects the
 * item whose data equals the cell's code, or shows the code as free text. On commit, text matching
 * an item turns back into its code, and whatever is stored is trimmed and upper-cased.
 */
#include "tcodecombodelegate.h"

#include <QComboBox>
#include <QLineEdit>

#include "dataview.h"

namespace trelvax {

TCodeComboDelegate::TCodeComboDelegate(DataView& codes, const QString& codeField,
                                       const QString& descriptionField, QObject* parent)
    : QStyledItemDelegate(parent), m_codes(&codes), m_code(codeField), m_description(descriptionField) {}

QWidget* TCodeComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // If the code-list view is gone (the QPointer is null) or not open, the combo starts empty and
    // only free text can be typed.
    if (m_codes && m_codes->isOpen())
        for (int r = 0; r < m_codes->recordCount(); ++r) {
            const QString code = m_codes->valueAt(r, m_code).toString();
            combo->addItem(code + u"  \u2013  "_qs + m_codes->valueAt(r, m_description).toString(), code);
        }
    connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString& t) {
        // Text is rewritten only when it has lower-case letters, and the cursor is put back
        // because setText moves it to the end.
        if (t != t.toUpper()) {
            const int pos = combo->lineEdit()->cursorPosition();
            combo->lineEdit()->setText(t.toUpper());
            combo->lineEdit()->setCursorPosition(pos);
        }
    });
    return combo;
}

void TCodeComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    const QString code = index.data(Qt::EditRole).toString();
    const int i = combo->findData(code);
    if (i >= 0)
        combo->setCurrentIndex(i);
    else
        combo->setEditText(code);
}

void TCodeComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    QString code = combo->currentText();
    // findText matches whole item texts, so choosing an item stores only its code; typed text
    // matching no item is stored as typed.
    const int i = combo->findText(code);
    if (i >= 0) code = combo->itemData(i).toString();
    model->setData(index, code.trimmed().toUpper(), Qt::EditRole);
}

}  // namespace trelvax
