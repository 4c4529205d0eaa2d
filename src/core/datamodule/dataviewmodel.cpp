/*
 * Presents a DataView as a flat table model for grids. Columns come from a chosen list of names,
 * or from the view's visible columns when no list is set, and each column keeps its index into the
 * view. Values are read through valueAt and turned into text per field type. Edits move the view
 * to the row and go through setValue, so the view's rules apply. The view's signals for reset, row
 * changes and row insert or removal are forwarded to the matching model notifications. Those
 * connections are stored so that switching views can drop them.
 */
#include "dataviewmodel.h"

#include <QBrush>
#include <QColor>
#include <QDate>
#include <QDateTime>

#include "money.h"

namespace trelvax {

DataViewModel::DataViewModel(DataView* view, QObject* parent) : QAbstractTableModel(parent) {
    setView(view);
}

// The old view's connections are cut before the pointer changes, so a late signal from the
// previous view cannot reach this model. The whole switch sits inside one model reset.
void DataViewModel::setView(DataView* view) {
    beginResetModel();
    for (const auto& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_view = view;
    rebuildColumns();
    connectView();
    endResetModel();
}

void DataViewModel::connectView() {
    if (!m_view) return;
    // A view reset can change the columns, so they are rebuilt inside the model reset.
    m_connections << connect(m_view, &DataView::reset, this, [this] {
        beginResetModel();
        rebuildColumns();
        endResetModel();
    });
    // Rows outside the model, such as -1 when there is no current row, are ignored. Otherwise the
    // whole row is marked changed.
    m_connections << connect(m_view, &DataView::rowChanged, this, [this](int row) {
        if (row >= 0 && row < rowCount()) Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    // These forward the view's begin and end signals one for one, so the model's row count changes
    // only between the paired calls.
    m_connections << connect(m_view, &DataView::beginInsertRow, this,
                             [this](int row) { beginInsertRows({}, row, row); });
    m_connections << connect(m_view, &DataView::endInsertRow, this, [this] { endInsertRows(); });
    m_connections << connect(m_view, &DataView::beginRemoveRow, this,
                             [this](int row) { beginRemoveRows({}, row, row); });
    m_connections << connect(m_view, &DataView::endRemoveRow, this, [this] { endRemoveRows(); });
}

void DataViewModel::setColumnNames(const QStringList& names) {
    beginResetModel();
    m_wanted = names;
    rebuildColumns();
    endResetModel();
}

// m_cols and m_viewCols are kept parallel: entry i holds the view's spelling of the name and its
// column index. Names the view does not know and hidden columns are skipped. A null view leaves
// both lists empty.
void DataViewModel::rebuildColumns() {
    m_cols.clear();
    m_viewCols.clear();
    if (!m_view) return;
    const QStringList names = m_wanted.isEmpty() ? m_view->visibleColumns() : m_wanted;
    for (const QString& n : names) {
        const int c = m_view->columnIndex(n);
        if (c < 0 || !m_view->columns()[c].visible) continue;
        m_cols << m_view->columns()[c].name;
        m_viewCols << c;
    }
}

// Case-insensitive linear search over the shown columns. Returns -1 when the name is not shown.
int DataViewModel::columnOf(const QString& name) const {
    for (int i = 0; i < m_cols.size(); ++i)
        if (m_cols[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The model is flat: child indexes and a closed view have no rows.
int DataViewModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_view || !m_view->isOpen()) return 0;
    return m_view->displayCount();
}

int DataViewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_cols.size());
}

QString DataViewModel::displayText(const QVariant& v, FieldType type) {
    if (v.isNull()) return {};
    switch (type) {
        case FieldType::Currency:
            return v.value<Money>().toGroupedString(2);
        case FieldType::Date:
            return v.toDate().toString(u"MM/dd/yyyy"_qs);
        case FieldType::DateTime:
            return v.toDateTime().toString(u"MM/dd/yyyy h:mm AP"_qs);
        case FieldType::Boolean:
            return v.toBool() ? u"True"_qs : u"False"_qs;
        case FieldType::Float:
            return QString::number(v.toDouble(), 'g', 12);
        case FieldType::Memo: {
            QString s = v.toString();
            s.replace(u"\r\n"_qs, u" "_qs).replace(u'\n', u' ');
            return s;
        }
        default:
            return v.toString();
    }
}

// A boolean column has no display text and shows a check state instead. For currency, the edit
// role is plain text with two decimals, or empty for null. Number types are right-aligned. Row
// colours come from the callbacks when they are set. A memo's tooltip is its raw value, line
// breaks included.
QVariant DataViewModel::data(const QModelIndex& index, int role) const {
    if (!m_view || !index.isValid() || index.column() >= m_viewCols.size()) return {};
    const int vc = m_viewCols[index.column()];
    const ViewColumn& col = m_view->columns()[vc];
    switch (role) {
        case Qt::DisplayRole:
            if (col.type == FieldType::Boolean) return {};
            return displayText(m_view->valueAt(index.row(), vc), col.type);
        case Qt::EditRole: {
            const QVariant v = m_view->valueAt(index.row(), vc);
            if (col.type == FieldType::Currency)
                return v.isNull() ? QString() : v.value<Money>().toPlainString(2);
            return v;
        }
        case Qt::CheckStateRole:
            if (col.type != FieldType::Boolean) return {};
            return m_view->valueAt(index.row(), vc).toBool() ? Qt::Checked : Qt::Unchecked;
        case Qt::TextAlignmentRole:
            if (col.type == FieldType::Currency || col.type == FieldType::Float ||
                col.type == FieldType::Integer || col.type == FieldType::AutoInc)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            return m_background ? m_background(index.row()) : QVariant();
        case Qt::ForegroundRole:
            return m_foreground ? m_foreground(index.row()) : QVariant();
        case Qt::ToolTipRole:
            if (col.type == FieldType::Memo) return m_view->valueAt(index.row(), vc);
            return {};
        default:
            return {};
    }
}

// A check-state edit is accepted only on a boolean column and becomes a bool. Roles other than
// edit and check state are refused. flags() is checked again, so read-only or non-stored columns
// are refused even when a delegate calls this directly. The view is moved to the row first because
// setValue writes to its current row.
bool DataViewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!m_view || !index.isValid()) return false;
    const int vc = m_viewCols[index.column()];
    const ViewColumn& col = m_view->columns()[vc];
    QVariant v = value;
    if (role == Qt::CheckStateRole) {
        if (col.type != FieldType::Boolean) return false;
        v = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    }
    if (!(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable))) return false;
    if (index.row() != m_view->position() && !m_view->moveTo(index.row())) return false;
    return m_view->setValue(col.name, v);
}

// Only horizontal display labels are given. The row header shows no text.
QVariant DataViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!m_view || role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return {};
    const int vc = m_viewCols.value(section, -1);
    return vc < 0 ? QVariant() : m_view->columns()[vc].displayLabel();
}

// A cell is editable only if the view can be modified and the column is stored and not read-only.
// Beyond that, either automatic edit must be on, or the view must be editing and the cell must sit
// in its current row. Boolean cells become checkable instead of editable.
Qt::ItemFlags DataViewModel::flags(const QModelIndex& index) const {
    if (!m_view || !index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const ViewColumn& col = m_view->columns()[m_viewCols[index.column()]];
    // With automatic edit off a cell is typed into only after the edit command.
    const bool editable = m_view->canModify() && !col.readOnly && col.kind == ViewColumn::Stored &&
                          (m_view->autoEdit() || (m_view->isEditing() && index.row() == m_view->position()));
    if (editable) f |= (col.type == FieldType::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
    return f;
}

}  // namespace trelvax
