#pragma once

#include <QPointer>
#include <QTableView>

#include "dataview.h"
#include "dataviewmodel.h"
#include "fieldbinding.h"

class QToolButton;

namespace trelvax {

class IniFile;
class TFieldDelegate;

// A grid bound to a data view: its current row is the view's cursor, editing goes through the
// view (so the record rules run), leaving the grid posts the pending row, and the multi-select
// of the broadcast selection is the view's set of row keys. The grid's name is its section in
// the per-user store for the saved column layout.
class TDataGrid : public QTableView {
    Q_OBJECT
public:
    explicit TDataGrid(const QString& name, QWidget* parent = nullptr);

    DataView* view() const { return m_model->view(); }
    DataViewModel* dataModel() const { return m_model; }
    // Binds the grid; columns restricts and orders the columns (empty: every visible column).
    void setView(DataView* view, const QStringList& columns = {});
    void setColumns(const QStringList& columns);
    // Column titles of this grid in place of the view's labels (same order as the columns).
    void setColumnTitles(const QStringList& titles);

    // Ends an open cell editor: its text goes to the view (commit) or is thrown away.
    void finishEditing(bool commit);
    // The field of the current column (a record view opens on it).
    QString currentColumnName() const;

    // The editors and rules of columns, declared like form fields (drop-downs, dates, Y/N check
    // boxes, memo cells, pickers, look-ups, cell buttons, double-click shortcuts).
    void setColumnSpec(const FieldSpec& spec);
    void setColumnSpecs(const QList<FieldSpec>& specs);
    const FieldSpec* columnSpec(const QString& field) const;
    void setFormContext(const FormContext& context) { m_context = context; }
    const FormContext& formContext() const { return m_context; }
    // The button in the grid's top-left corner ("Create a new quote", "Reverse order").
    QToolButton* setCornerButton(const QString& text, const QString& hint, std::function<void()> fn);
    QToolButton* cornerButton() const { return m_corner; }
    // The per-user row height this grid follows ("CMGrid", "RequestsGrid", ...).
    void setRowHeightKey(const QString& key) { setProperty("rowHeightKey", key); }
    QString rowHeightKey() const { return property("rowHeightKey").toString(); }

    // CTRL/SHIFT multi-select written to the view's selection; off: single row.
    void setMultiSelect(bool on);
    bool multiSelect() const { return m_multi; }
    void selectAllRows(bool on);

    // Background of some columns whatever the row (looked-up columns in the tooltip colour).
    void setColumnBackground(const QStringList& fields, const QColor& colour);
    // Background of every cell (history tint); an invalid colour restores the normal one.
    void setTint(const QColor& colour);
    QColor tint() const { return m_tint; }
    // Height of a row in text lines.
    void setRowLines(int lines);

    // Layout under the grid's own section (or another one, for the Quotations page's modes).
    bool saveLayout(IniFile& store, const QString& section = {}) const;
    void restoreLayout(const IniFile& store, const QString& section = {});
    // The designed widths, as when no layout was saved.
    void resetLayout();

Q_SIGNALS:
    // The grid took the focus (the navigator and the Locate dialog follow it).
    void entered(TDataGrid* grid);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void updateGeometries() override;

private:
    void applyColumnSpecs();
    void syncFromView();
    void applyDesignedWidths();
    void clearMovedColumns();
    void focusMoved(QWidget* old, QWidget* now);

    DataViewModel* m_model;
    QStringList m_columns;
    bool m_multi = false;
    bool m_syncing = false;
    QColor m_tint;
    int m_rowLines = 1;
    int m_lastSynced = -1;
    QList<FieldSpec> m_specs;
    QList<TFieldDelegate*> m_delegates;
    FormContext m_context;
    QToolButton* m_corner = nullptr;
};

}  // namespace trelvax
