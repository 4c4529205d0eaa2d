#include "tdatagrid.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>

#include "gridlayout.h"
#include "inifile.h"

namespace trelvax {

namespace {
// The view's model with titles of the grid's own where a dialog names the columns differently.
class TitledModel : public DataViewModel {
public:
    explicit TitledModel(QObject* parent) : DataViewModel(nullptr, parent) {}
    QStringList titles;
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < titles.size() && !titles[section].isEmpty())
            return titles[section];
        return DataViewModel::headerData(section, o, role);
    }
};
}  // namespace

TDataGrid::TDataGrid(const QString& name, QWidget* parent) : QTableView(parent), m_model(new TitledModel(this)) {
    setObjectName(name);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Large tables: fixed row heights and no per-row header, so nothing is measured per row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyDesignedWidths();
        syncFromView();
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { focusMoved(old, now); });
}

void TDataGrid::setView(DataView* v, const QStringList& columns) {
    if (view()) disconnect(view(), nullptr, this, nullptr);
    m_columns = columns;
    m_model->setColumnNames(columns);
    m_model->setView(v);
    if (v) {
        connect(v, &DataView::currentChanged, this, [this](int) { syncFromView(); });
        connect(v, &DataView::selectionChanged, this, [this] {
            if (!m_multi || m_syncing) return;
            viewport()->update();
        });
    }
    syncFromView();
}

void TDataGrid::setColumns(const QStringList& columns) {
    m_columns = columns;
    m_model->setColumnNames(columns);
}

void TDataGrid::setColumnTitles(const QStringList& titles) {
    static_cast<TitledModel*>(m_model)->titles = titles;
    Q_EMIT m_model->headerDataChanged(Qt::Horizontal, 0, std::max(0, m_model->columnCount() - 1));
    applyDesignedWidths();
}

void TDataGrid::applyDesignedWidths() {
    DataView* v = view();
    if (!v) return;
    const QFontMetrics fm(font());
    const int charWidth = fm.horizontalAdvance(u'n');
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const ViewColumn* col = v->column(m_model->columnName(c));
        if (!col) continue;
        int chars = 12;
        switch (col->type) {
            case FieldType::String: chars = std::clamp(col->size, 4, 22); break;
            case FieldType::Memo: chars = 24; break;
            case FieldType::Date: chars = 10; break;
            case FieldType::DateTime: chars = 16; break;
            case FieldType::Boolean: chars = 5; break;
            case FieldType::Currency: chars = 12; break;
            default: chars = 8; break;
        }
        const int label = fm.horizontalAdvance(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 16;
        setColumnWidth(c, std::max(label, chars * charWidth + 8));
    }
}

void TDataGrid::clearMovedColumns() {
    QHeaderView* h = horizontalHeader();
    for (int logical = 0; logical < h->count(); ++logical)
        if (h->visualIndex(logical) != logical) h->moveSection(h->visualIndex(logical), logical);
}

void TDataGrid::resetLayout() {
    m_model->setColumnNames(m_columns);
    clearMovedColumns();
    applyDesignedWidths();
}

void TDataGrid::syncFromView() {
    DataView* v = view();
    if (!v || m_syncing) return;
    const int row = v->position();
    const QModelIndex cur = currentIndex();
    if (row < 0 || row >= m_model->rowCount()) return;
    if (cur.isValid() && cur.row() == row) return;
    m_syncing = true;
    const int col = cur.isValid() ? cur.column() : 0;
    const QModelIndex idx = m_model->index(row, std::max(0, col));
    if (m_multi)
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
    m_syncing = false;
}

void TDataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    DataView* v = view();
    if (m_syncing || !v || !current.isValid()) return;
    if (previous.isValid() && previous.row() == current.row()) return;
    if (current.row() != v->position() && !v->moveTo(current.row())) {
        // The pending row could not be posted: stay on it.
        QMetaObject::invokeMethod(this, [this] { syncFromView(); }, Qt::QueuedConnection);
    }
}

void TDataGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    DataView* v = view();
    if (!m_multi || !v || m_syncing) return;
    m_syncing = true;
    for (const QItemSelectionRange& r : deselected)
        for (int row = r.top(); row <= r.bottom(); ++row) v->setSelected(v->keyAt(row), false);
    for (const QItemSelectionRange& r : selected)
        for (int row = r.top(); row <= r.bottom(); ++row) v->setSelected(v->keyAt(row), true);
    m_syncing = false;
}

void TDataGrid::setMultiSelect(bool on) {
    if (m_multi == on) return;
    m_multi = on;
    if (DataView* v = view()) v->clearSelection();
    clearSelection();
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    syncFromView();
}

void TDataGrid::selectAllRows(bool on) {
    DataView* v = view();
    if (!m_multi || !v) return;
    m_syncing = true;
    if (on) {
        selectAll();
        for (int r = 0; r < v->recordCount(); ++r) v->setSelected(v->keyAt(r), true);
    } else {
        clearSelection();
        v->clearSelection();
    }
    m_syncing = false;
}

void TDataGrid::setTint(const QColor& colour) {
    m_tint = colour;
    QPalette p = QApplication::palette(this);
    if (colour.isValid()) {
        p.setColor(QPalette::Base, colour);
        p.setColor(QPalette::AlternateBase, colour.darker(104));
    }
    setPalette(p);
}

void TDataGrid::setRowLines(int lines) {
    m_rowLines = std::clamp(lines, 1, 4);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() * m_rowLines + 6);
    setWordWrap(m_rowLines > 1);
}

bool TDataGrid::saveLayout(IniFile& store, const QString& section) const {
    GridLayout layout;
    const QHeaderView* h = horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        if (h->isSectionHidden(logical)) continue;
        layout.columns.append({m_model->columnName(logical), h->sectionSize(logical)});
    }
    return layout.save(store, section.isEmpty() ? objectName() : section);
}

void TDataGrid::restoreLayout(const IniFile& store, const QString& section) {
    const GridLayout layout = GridLayout::load(store, section.isEmpty() ? objectName() : section);
    if (layout.isEmpty()) {
        resetLayout();
        return;
    }
    // Saved columns first, in their order; columns the view shows but the layout does not know
    // (added since) follow.
    QStringList names = layout.names();
    if (DataView* v = view())
        for (const QString& n : m_columns.isEmpty() ? v->visibleColumns() : m_columns)
            if (!names.contains(n, Qt::CaseInsensitive)) names << n;
    m_model->setColumnNames(names);
    clearMovedColumns();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int w = layout.width(m_model->columnName(c));
        if (w > 0) setColumnWidth(c, w);
    }
}

void TDataGrid::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    Q_EMIT entered(this);
}

void TDataGrid::focusMoved(QWidget* old, QWidget* now) {
    // Leaving the grid (not for one of its own cell editors) posts the pending row. Only this
    // grid's leaving counts: another grid over the same view has a row of its own to keep.
    DataView* v = view();
    if (!v || !v->isEditing()) return;
    if (!old || (old != this && !isAncestorOf(old))) return;
    if (now && (now == this || isAncestorOf(now))) return;
    // Focus going to another window (a message, a dialog of its own) is not leaving the grid.
    if (!now || now->window() != window()) return;
    v->checkBrowseMode();
}

void TDataGrid::keyPressEvent(QKeyEvent* e) {
    DataView* v = view();
    if (v && e->key() == Qt::Key_Escape && v->isEditing() && state() != QAbstractItemView::EditingState) {
        v->cancel();
        return;
    }
    QTableView::keyPressEvent(e);
}

void TDataGrid::finishEditing(bool commit) {
    if (state() != QAbstractItemView::EditingState) return;
    // The open cell editor is the viewport's visible child.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!editor->isVisible()) continue;
        if (commit) commitData(editor);
        closeEditor(editor, commit ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
        return;
    }
}

}  // namespace trelvax
