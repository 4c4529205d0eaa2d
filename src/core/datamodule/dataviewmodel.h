#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>

#include "dataview.h"

namespace trelvax {

// A data view as a table model for grids: the view's visible columns with their labels,
// editing through the view (so every record rule runs), and the row being inserted shown in
// place. Multi-select is the view's set of row keys.
class DataViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataViewModel(DataView* view, QObject* parent = nullptr);

    DataView* view() const { return m_view; }
    void setView(DataView* view);
    // Restricts and orders the columns shown; empty shows every visible column of the view.
    void setColumnNames(const QStringList& names);
    QString columnName(int column) const { return m_cols.value(column); }
    int columnOf(const QString& name) const;
    // Colours rows (status tinting); return an invalid QVariant for the default.
    void setRowBackground(std::function<QVariant(int row)> fn) { m_background = std::move(fn); }
    // Text colour of rows (black on a highlighted row); an invalid QVariant for the default.
    void setRowForeground(std::function<QVariant(int row)> fn) { m_foreground = std::move(fn); }
    // Text of a value as grids and exports show it.
    static QString displayText(const QVariant& value, FieldType type);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void rebuildColumns();
    void connectView();

    QPointer<DataView> m_view;
    QStringList m_wanted;
    QStringList m_cols;
    QVector<int> m_viewCols;
    std::function<QVariant(int)> m_background;
    std::function<QVariant(int)> m_foreground;
    QList<QMetaObject::Connection> m_connections;
};

}  // namespace trelvax
