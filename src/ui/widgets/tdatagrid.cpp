/*
 * A table view over a DataView that keeps both in step: syncFromView moves the grid's current row
 * to the view's position, and currentChanged moves the view to the row the user picks, with
 * m_syncing keeping each side from echoing the other. Columns are named by field. FieldSpecs
 * become TFieldDelegates, while titles and backgrounds live in a private model subclass keyed by
 * lower-cased field name. Widths come from field types or from a layout saved to an IniFile, and
 * every model reset reapplies widths, delegates and the current row. In multi-select mode, grid
 * selection is mirrored into the view's selection by record key.
 */
#include "tdatagrid.h"

#include <QApplication>
#include <QBrush>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

#include "gridlayout.h"
#include "inifile.h"
#include "tfielddelegate.h"

namespace trelvax {

namespace {
// The view's model with titles of the grid's own where a dialog names the columns differently.
class TitledModel : public DataViewModel {
public:
    explicit TitledModel(QObject* parent) : DataViewModel(nullptr, parent) {}
    // By field, so that titles and colours stay with their columns when a saved layout reorders them.
    QHash<QString, QString> titles;
    QHash<QString, QColor> backgrounds;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::BackgroundRole && !backgrounds.isEmpty()) {
            // Columns with no valid colour fall through to the base model, as does every column
            // while no background is set.
            const QColor c = backgrounds.value(columnName(index.column()).toLower());
            if (c.isValid()) return QBrush(c);
        }
        return DataViewModel::data(index, role);
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole) {
            const QString t = titles.value(columnName(section).toLower());
            if (!t.isEmpty()) return t;
        }
        return DataViewModel::headerData(section, o, role);
    }
};
}  // namespace

TDataGrid::TDataGrid(const QString& name, QWidget* parent)
    : QTableView(parent), m_model(new TitledModel(this)) {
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
    // Row height is the font height plus 6 pixels; setRowLines scales it for several lines.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A reset can renumber columns, so widths and delegates are worked out again and the current
    // row is restored.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyDesignedWidths();
        applyColumnSpecs();
        syncFromView();
    });
    // Focus is watched across the whole application because leaving the grid can go to any widget.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { focusMoved(old, now); });
}

void TDataGrid::setView(DataView* v, const QStringList& columns) {
    // Only the old view's connections to this grid are dropped, so a view set earlier no longer
    // drives syncing or repaints.
    if (view()) disconnect(view(), nullptr, this, nullptr);
    m_columns = columns;
    m_model->setColumnNames(columns);
    m_model->setView(v);
    if (v) {
        connect(v, &DataView::currentChanged, this, [this](int) { syncFromView(); });
        connect(v, &DataView::selectionChanged, this, [this] {
            // Selection changes this grid makes itself are skipped; others repaint, because the
            // model draws the view's selection.
            if (!m_multi || m_syncing) return;
            viewport()->update();
        });
    }
    syncFromView();
}

void TDataGrid::setColumns(const QStringList& columns) {
    m_columns = columns;
    m_model->setColumnNames(columns);
    applyColumnSpecs();
}

QString TDataGrid::currentColumnName() const {
    const QModelIndex cur = currentIndex();
    return cur.isValid() ? m_model->columnName(cur.column()) : QString();
}

void TDataGrid::setColumnSpec(const FieldSpec& spec) {
    // At most one spec is kept per field, regardless of case. Every call rebuilds all delegates,
    // so setColumnSpecs rebuilds once per spec.
    for (FieldSpec& s : m_specs)
        if (s.field.compare(spec.field, Qt::CaseInsensitive) == 0) {
            s = spec;
            applyColumnSpecs();
            return;
        }
    m_specs << spec;
    applyColumnSpecs();
}

void TDataGrid::setColumnSpecs(const QList<FieldSpec>& specs) {
    for (const FieldSpec& s : specs) setColumnSpec(s);
}

const FieldSpec* TDataGrid::columnSpec(const QString& field) const {
    for (const FieldSpec& s : m_specs)
        if (s.field.compare(field, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

void TDataGrid::applyColumnSpecs() {
    // Columns move with saved layouts: delegates are given by name each time the columns change.
    for (int c = 0; c < m_model->columnCount(); ++c) setItemDelegateForColumn(c, nullptr);
    qDeleteAll(m_delegates);
    m_delegates.clear();
    for (const FieldSpec& s : std::as_const(m_specs)) {
        const int c = m_model->columnOf(s.field);
        // A spec whose field is not shown gets no delegate but is kept, and binds when the column
        // appears later.
        if (c < 0) continue;
        auto* d = new TFieldDelegate(this, s);
        m_delegates << d;
        setItemDelegateForColumn(c, d);
    }
}

QToolButton* TDataGrid::setCornerButton(const QString& text, const QString& hint, std::function<void()> fn) {
    // The button is created once; later calls only change its text, hint and action.
    if (!m_corner) {
        m_corner = new QToolButton(this);
        m_corner->setObjectName(objectName() + u"CornerBtn"_qs);
        m_corner->setAutoRaise(true);
        m_corner->setFocusPolicy(Qt::NoFocus);
        // The built-in corner button is disabled and this tool button is laid over that corner in
        // updateGeometries.
        setCornerButtonEnabled(false);
        // The corner exists once the row indicators show.
        verticalHeader()->show();
        verticalHeader()->setFixedWidth(24);
    }
    m_corner->setText(text);
    m_corner->setToolTip(hint);
    // Earlier handlers are removed, so a click runs only the latest fn.
    disconnect(m_corner, &QToolButton::clicked, nullptr, nullptr);
    connect(m_corner, &QToolButton::clicked, this, [fn = std::move(fn)] {
        if (fn) fn();
    });
    updateGeometries();
    return m_corner;
}

void TDataGrid::updateGeometries() {
    QTableView::updateGeometries();
    if (m_corner) {
        const int fw = frameWidth();
        // The button covers the corner between the headers: as wide as the row header, as high as
        // the column header, inside the frame; raising it keeps it above the headers after each
        // relayout.
        m_corner->setGeometry(fw, fw, verticalHeader()->width(), horizontalHeader()->height());
        m_corner->raise();
    }
}

void TDataGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const QModelIndex idx = indexAt(e->pos());
    DataView* v = view();
    const FieldSpec* spec = idx.isValid() ? columnSpec(m_model->columnName(idx.column())) : nullptr;
    // Special double-click handling applies only to the view's current row; other rows get the
    // default behaviour.
    if (spec && v && idx.row() == v->position()) {
        if (spec->onDoubleClick) {
            spec->onDoubleClick(*v);
            return;
        }
        if (spec->kind == EditorKind::Memo) {
            if (auto* d = qobject_cast<TFieldDelegate*>(itemDelegateForColumn(idx.column()))) d->runMemo();
            return;
        }
        // A double click on a check cell is swallowed and does nothing; on a look-up cell it runs
        // the delegate's button.
        if (spec->kind == EditorKind::Lookup || spec->kind == EditorKind::Check) {
            if (spec->kind == EditorKind::Lookup)
                if (auto* d = qobject_cast<TFieldDelegate*>(itemDelegateForColumn(idx.column())))
                    d->runButton();
            return;
        }
    }
    QTableView::mouseDoubleClickEvent(e);
}

void TDataGrid::setColumnTitles(const QStringList& titles) {
    auto& named = static_cast<TitledModel*>(m_model)->titles;
    named.clear();
    // Titles are matched by position to the declared columns, not to the current model order.
    // Surplus titles are ignored, and empty ones keep the default header.
    for (int i = 0; i < titles.size() && i < m_columns.size(); ++i)
        if (!titles[i].isEmpty()) named.insert(m_columns[i].toLower(), titles[i]);
    // With no columns, std::max keeps the range at 0 to 0 instead of 0 to -1.
    Q_EMIT m_model->headerDataChanged(Qt::Horizontal, 0, std::max(0, m_model->columnCount() - 1));
    applyDesignedWidths();
}

void TDataGrid::applyDesignedWidths() {
    DataView* v = view();
    if (!v) return;
    const QFontMetrics fm(font());
    // The width of 'n' serves as the average character width.
    const int charWidth = fm.horizontalAdvance(u'n');
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const ViewColumn* col = v->column(m_model->columnName(c));
        if (!col) continue;
        // Widths are in characters by field type. Strings use their declared size clamped to 4 to
        // 22, so size 40 gives 22 characters.
        int chars = 12;
        switch (col->type) {
            case FieldType::String:
                chars = std::clamp(col->size, 4, 22);
                break;
            case FieldType::Memo:
                chars = 24;
                break;
            case FieldType::Date:
                chars = 10;
                break;
            case FieldType::DateTime:
                chars = 16;
                break;
            case FieldType::Boolean:
                chars = 5;
                break;
            case FieldType::Currency:
                chars = 12;
                break;
            default:
                chars = 8;
                break;
        }
        // For a date with 'n' 7 pixels wide: 10 × 7 + 8 = 78 pixels.
        int text = chars * charWidth + 8;
        // Coded choices show their texts ("Pending Sale" for "P"): room for the longest.
        if (const FieldSpec* s = columnSpec(col->name); s && !s->fixedValues.isEmpty())
            for (const QString& t : s->fixedItems) text = std::max(text, fm.horizontalAdvance(t) + 12);
        // A column is never narrower than its header text plus 16 pixels.
        const int label =
            fm.horizontalAdvance(m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 16;
        setColumnWidth(c, std::max(label, text));
    }
}

void TDataGrid::clearMovedColumns() {
    QHeaderView* h = horizontalHeader();
    // Each step moves logical section n to visual position n. Positions before n are already
    // settled and are not disturbed, so afterwards visual order equals logical order.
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
    // A view position outside the loaded rows, such as -1 for an empty view, leaves the grid as it
    // is.
    if (row < 0 || row >= m_model->rowCount()) return;
    // Already on the row: no selection change and no scrolling.
    if (cur.isValid() && cur.row() == row) return;
    m_syncing = true;
    // The user's column is kept when the row changes; with no current cell the grid starts at
    // column 0.
    const int col = cur.isValid() ? cur.column() : 0;
    const QModelIndex idx = m_model->index(row, std::max(0, col));
    // In multi-select mode NoUpdate moves only the current index, so the user's set of selected
    // rows survives.
    if (m_multi)
        selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    else
        selectionModel()->setCurrentIndex(idx,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A row found far away (Locate, search, the last record) shows in the middle of the grid;
    // a step to the next row only scrolls as far as needed.
    const bool jump = m_lastSynced < 0 || std::abs(row - m_lastSynced) > 1;
    scrollTo(idx, jump ? QAbstractItemView::PositionAtCenter : QAbstractItemView::EnsureVisible);
    m_lastSynced = row;
    m_syncing = false;
}

void TDataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    DataView* v = view();
    if (m_syncing || !v || !current.isValid()) return;
    // Moving between cells of the same row does not touch the view.
    if (previous.isValid() && previous.row() == current.row()) return;
    // The row is recorded so the next syncFromView measures its jump from here.
    m_lastSynced = current.row();
    if (current.row() != v->position() && !v->moveTo(current.row())) {
        // The pending row could not be posted: stay on it.
        QMetaObject::invokeMethod(
            this, [this] { syncFromView(); }, Qt::QueuedConnection);
    }
}

void TDataGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    DataView* v = view();
    if (!m_multi || !v || m_syncing) return;
    m_syncing = true;
    // Rows map to record keys, so the view's selection follows records; m_syncing stops the view's
    // selectionChanged from repainting meanwhile.
    for (const QItemSelectionRange& r : deselected)
        for (int row = r.top(); row <= r.bottom(); ++row) v->setSelected(v->keyAt(row), false);
    for (const QItemSelectionRange& r : selected)
        for (int row = r.top(); row <= r.bottom(); ++row) v->setSelected(v->keyAt(row), true);
    m_syncing = false;
}

void TDataGrid::setMultiSelect(bool on) {
    if (m_multi == on) return;
    m_multi = on;
    // Both selections are cleared when the mode changes, so they start out matching.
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
        // selectAll covers the grid's rows; the loop marks every record of the view by key.
        for (int r = 0; r < v->recordCount(); ++r) v->setSelected(v->keyAt(r), true);
    } else {
        clearSelection();
        v->clearSelection();
    }
    m_syncing = false;
}

void TDataGrid::setColumnBackground(const QStringList& fields, const QColor& colour) {
    auto& named = static_cast<TitledModel*>(m_model)->backgrounds;
    for (const QString& f : fields) named.insert(f.toLower(), colour);
    viewport()->update();
}

void TDataGrid::setTint(const QColor& colour) {
    m_tint = colour;
    // Starting from the application palette means an invalid colour restores the default look.
    QPalette p = QApplication::palette(this);
    if (colour.isValid()) {
        p.setColor(QPalette::Base, colour);
        // Alternate rows are about 4% darker than the tint.
        p.setColor(QPalette::AlternateBase, colour.darker(104));
    }
    setPalette(p);
}

void TDataGrid::setRowLines(int lines) {
    // Lines are clamped to 1 to 4; a 15-pixel font at 3 lines gives rows of 51 pixels.
    m_rowLines = std::clamp(lines, 1, 4);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() * m_rowLines + 6);
    setWordWrap(m_rowLines > 1);
}

bool TDataGrid::saveLayout(IniFile& store, const QString& section) const {
    GridLayout layout;
    const QHeaderView* h = horizontalHeader();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        // Columns are saved in visual order with their widths, and hidden columns are left out.
        if (h->isSectionHidden(logical)) continue;
        layout.columns.append({m_model->columnName(logical), h->sectionSize(logical)});
    }
    // An empty section name falls back to the grid's object name, both here and in restoreLayout.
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
    // The model already holds the saved order, so header moves are cleared to make visual order
    // match it.
    clearMovedColumns();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int w = layout.width(m_model->columnName(c));
        // Columns with no saved width keep their current width.
        if (w > 0) setColumnWidth(c, w);
    }
}

void TDataGrid::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // entered is emitted on every focus-in, including focus returning from the grid's own editors.
    Q_EMIT entered(this);
}

void TDataGrid::focusMoved(QWidget* old, QWidget* now) {
    // Leaving the grid (not for one of its own cell editors) posts the pending row. Only this
    // grid's leaving counts: another grid over the same view has a row of its own to keep.
    DataView* v = view();
    if (!v || !v->isEditing()) return;
    // Only a move from inside the grid, meaning the grid or one of its children such as a cell
    // editor, to somewhere outside it counts.
    if (!old || (old != this && !isAncestorOf(old))) return;
    if (now && (now == this || isAncestorOf(now))) return;
    // Focus going to another window (a message, a dialog of its own) is not leaving the grid.
    if (!now || now->window() != window()) return;
    v->checkBrowseMode();
}

void TDataGrid::keyPressEvent(QKeyEvent* e) {
    DataView* v = view();
    // Enter or F2 on a memo, look-up or check cell opens its dialog or toggles it.
    if (v && (e->key() == Qt::Key_F2 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        state() != QAbstractItemView::EditingState && currentIndex().isValid()) {
        if (const FieldSpec* spec = columnSpec(currentColumnName())) {
            auto* d = qobject_cast<TFieldDelegate*>(itemDelegateForColumn(currentIndex().column()));
            if (d && spec->kind == EditorKind::Memo) {
                d->runMemo();
                return;
            }
            // Text and Picker cells keep the default Enter and F2 editing even when they have a
            // button; other kinds with a button run it.
            if (d && d->hasButton() && spec->kind != EditorKind::Text && spec->kind != EditorKind::Picker) {
                d->runButton();
                return;
            }
        }
    }
    // Escape while no cell editor is open cancels the view's pending edit; while a cell editor is
    // open it goes to the default handling.
    if (v && e->key() == Qt::Key_Escape && v->isEditing() && state() != QAbstractItemView::EditingState) {
        v->cancel();
        return;
    }
    QTableView::keyPressEvent(e);
}

void TDataGrid::finishEditing(bool commit) {
    // Does nothing when no cell editor is open.
    if (state() != QAbstractItemView::EditingState) return;
    // The open cell editor is the viewport's visible child.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!editor->isVisible()) continue;
        // Data is committed before the editor closes; a cancel closes it with RevertModelCache
        // instead.
        if (commit) commitData(editor);
        closeEditor(editor, commit ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
        return;
    }
}

}  // namespace trelvax
