#pragma once

#include <QStyledItemDelegate>

#include "fieldbinding.h"

namespace trelvax {

class TDataGrid;

// The cell editors of a grid column declared by a field spec: drop-downs filled when they open,
// dates, ranges, amounts, Y/N and Boolean check boxes drawn and toggled in the cell, memo cells
// that open the memo editor, and a small button in the cell for pickers, look-ups and the
// column's own command ("Document", "Email").
class TFieldDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TFieldDelegate(TDataGrid* grid, FieldSpec spec);

    const FieldSpec& spec() const { return m_spec; }
    // The cell's button, when the column has one.
    QRect buttonRect(const QRect& cell) const;
    bool hasButton() const;
    // What the button and a double-click on a memo cell do.
    void runButton();
    void runMemo();

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A coded choice shows its text in the cell ("Inventory" for "I").
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool checked(const QModelIndex& index) const;
    void toggle(const QModelIndex& index);
    void writeModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const;

    TDataGrid* m_grid;
    FieldSpec m_spec;
};

}  // namespace trelvax
