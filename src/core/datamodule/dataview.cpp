// Configuration, cursor and values of a data view. Editing states are in dataviewedit.cpp,
// reading and writing the store in dataviewstore.cpp.
#include "dataview.h"

#include <QDate>

#include "database.h"
#include "sqlvalue.h"

namespace trelvax {

// A row of -1 goes through value(), which reads the pending buffer while editing; any other row
// goes through valueAt(), which still swaps in the buffer when that row is the one being edited.
QVariant RecordRef::value(const QString& name) const {
    return m_row < 0 ? m_view.value(name) : m_view.valueAt(m_row, name);
}

// Both branches give 0 for a row being inserted: currentKey() returns 0 in Insert state, and
// keyAt() returns 0 at the insert position.
qint64 RecordRef::key() const {
    return m_row < 0 ? m_view.currentKey() : m_view.keyAt(m_row);
}

DataView::DataView(Database& db, const QString& name, QObject* parent)
    : QObject(parent), m_db(db), m_name(name) {
    setObjectName(name);
}

// Links are undone in both directions. This view leaves the dependent lists of its master and of
// its parameter sources. Each dependent's master pointer and binding sources that point here are
// set to null, so they never reach a destroyed view.
DataView::~DataView() {
    if (m_master) m_master->m_dependents.removeAll(this);
    for (const ParamBinding& b : m_paramBindings)
        if (b.source) b.source->m_dependents.removeAll(this);
    for (DataView* d : m_dependents) {
        if (d->m_master == this) d->m_master = nullptr;
        for (ParamBinding& b : d->m_paramBindings)
            if (b.source == this) b.source = nullptr;
    }
}

// ---------------------------------------------------------------- source and columns

void DataView::setTable(const QString& table) {
    // The table must exist in the catalogue; the assertion checks this in debug builds only.
    const TableDef* t = findTable(table);
    Q_ASSERT_X(t, "DataView::setTable", qPrintable(table));
    // An open view is closed and reopened around the switch, so the keys and cached rows never mix
    // two tables.
    const bool wasOpen = isOpen();
    if (wasOpen) close();
    m_table = t;
    m_sql.clear();
    // The table is also the base table, which is what makes canModify() true for table views.
    m_baseTable = t;
    // A switch between tables of the same layout keeps the chosen order when the index exists.
    m_index = m_table->index(m_orderName);
    // Stored columns are rebuilt from the new table's fields, while added lookup and calculated
    // columns keep their places at the end.
    resetColumns();
    if (wasOpen) open();
}

// Unlike setTable, every column is dropped here, added ones included; only the declared types in
// m_columnTypes survive the switch.
void DataView::setQuery(const QString& sql, const QStringList& typeTables, const QString& baseTable) {
    const bool wasOpen = isOpen();
    if (wasOpen) close();
    m_table = nullptr;
    m_sql = sql;
    m_typeTables = typeTables;
    // Without a base table, canModify() is false and the query stays read-only.
    m_baseTable = baseTable.isEmpty() ? nullptr : findTable(baseTable);
    m_index = nullptr;
    m_orderName.clear();
    m_columns.clear();
    m_columnIndex.clear();
    if (wasOpen) open();
}

void DataView::setSql(const QString& sql) {
    const bool wasOpen = isOpen();
    if (wasOpen) close();
    // Columns, declared types, type tables and the base table are all kept; only the statement
    // changes.
    m_sql = sql;
    if (wasOpen) open();
}

void DataView::setColumnType(const QString& column, FieldType type, int size, const QString& label) {
    // Stored in lower case because buildQueryColumns looks declared types up by the lowered result
    // name.
    m_columnTypes.insert(column.toLower(), {type, size, label});
}

void DataView::setParam(const QString& name, const QVariant& value) {
    const QString key = name.toLower();
    // A value that sameValue() treats as equal but that has another type still counts as a change.
    // A value of the same type and an equal value is a no-op and causes no reload.
    if (m_params.contains(key) && sameValue(m_params.value(key), value) &&
        m_params.value(key).metaType() == value.metaType())
        return;
    m_params.insert(key, value);
    if (isOpen()) {
        // Inside beginUpdate()/endUpdate() the reload is only marked, and endUpdate() performs it
        // once.
        if (m_updating)
            m_pendingRefresh = true;
        else
            refresh();
    }
}

void DataView::bindParam(const QString& name, DataView* source, const QString& field) {
    // A binding is appended even when one for the same parameter exists. The view is registered as
    // a dependent of the source only once. Until the source opens, the parameter is null.
    m_paramBindings.append({name, source, field});
    if (source && !source->m_dependents.contains(this)) source->m_dependents.append(this);
    m_params.insert(name.toLower(), source && source->isOpen() ? source->value(field) : QVariant());
}

// Visibility and labels chosen earlier are remembered by lowercased name, so they survive
// rebuilding the columns.
void DataView::resetColumns() {
    QVector<ViewColumn> extra;
    QHash<QString, QPair<bool, QString>> look;  // visibility and label chosen earlier
    for (const ViewColumn& c : std::as_const(m_columns)) {
        if (c.kind != ViewColumn::Stored) extra << c;
        look.insert(c.name.toLower(), {c.visible, c.label});
    }
    m_columns.clear();
    if (m_table) {
        // Stored columns follow the catalogue's field order, and the earlier added columns come
        // after them. For example, fields A and B plus a lookup L give the order A, B, L.
        for (const FieldDef& f : m_table->fields) {
            ViewColumn c;
            c.name = f.name;
            c.type = f.type;
            c.size = f.size;
            c.label = f.label;
            c.field = &f;
            // setValue() lifts this restriction only when setAcceptOwnNumbers(true) was called.
            c.readOnly = f.type == FieldType::AutoInc;
            auto it = look.constFind(f.name.toLower());
            if (it != look.constEnd()) {
                c.visible = it->first;
                c.label = it->second;
            }
            m_columns << c;
        }
    }
    m_columns << extra;
    // Positions change with each rebuild, so the name-to-position map is built from scratch.
    m_columnIndex.clear();
    for (int i = 0; i < m_columns.size(); ++i) m_columnIndex.insert(m_columns[i].name.toLower(), i);
}

void DataView::buildQueryColumns(const QStringList& names) {
    QVector<ViewColumn> extra;
    QHash<QString, QPair<bool, QString>> look;
    for (const ViewColumn& c : std::as_const(m_columns)) {
        if (c.kind != ViewColumn::Stored) extra << c;
        look.insert(c.name.toLower(), {c.visible, c.label});
    }
    m_columns.clear();
    for (const QString& n : names) {
        // "_rk" carries the base table's row key and never becomes a visible column.
        if (n.compare(u"_rk", Qt::CaseInsensitive) == 0) continue;
        ViewColumn c;
        c.name = n;
        // Precedence: a type declared with setColumnType, then the first type table that has the
        // field. Otherwise the column keeps ViewColumn's defaults.
        const auto declared = m_columnTypes.constFind(n.toLower());
        if (declared != m_columnTypes.constEnd()) {
            c.type = declared->type;
            c.size = declared->size;
            c.label = declared->label;
        } else {
            for (const QString& t : m_typeTables) {
                const TableDef* td = findTable(t);
                if (const FieldDef* f = td ? td->field(n) : nullptr) {
                    c.name = f->name;  // the catalogue's spelling, whatever case the store reports
                    c.type = f->type;
                    c.size = f->size;
                    c.label = f->label;
                    c.field = f;
                    break;
                }
            }
        }
        // Only fields of the base table can be edited through a query.
        c.readOnly = !(m_baseTable && m_baseTable->field(n)) || c.type == FieldType::AutoInc;
        // The base table's field definition replaces any one found in a type table.
        if (m_baseTable)
            if (const FieldDef* f = m_baseTable->field(n)) c.field = f;
        // A label restored from before overrides the declared or catalogue label.
        auto it = look.constFind(n.toLower());
        if (it != look.constEnd()) {
            c.visible = it->first;
            c.label = it->second;
        }
        m_columns << c;
    }
    m_columns << extra;
    m_columnIndex.clear();
    for (int i = 0; i < m_columns.size(); ++i) m_columnIndex.insert(m_columns[i].name.toLower(), i);
}

void DataView::addLookup(const QString& name, const QString& keyField, const QString& lookupTable,
                         const QString& matchField, const QString& resultField, const QString& label) {
    // When the lookup table is unknown, the column becomes a String of size 0 and keeps the table
    // name as given.
    const TableDef* lt = findTable(lookupTable);
    const FieldDef* rf = lt ? lt->field(resultField) : nullptr;
    ViewColumn c;
    c.name = name;
    c.kind = ViewColumn::Lookup;
    c.type = rf ? rf->type : FieldType::String;
    c.size = rf ? rf->size : 0;
    c.label = label;
    c.readOnly = true;
    c.lookupKey = keyField;
    c.lookupTable = lt ? lt->name : lookupTable;
    c.lookupMatch = matchField;
    c.lookupResult = resultField;
    const Dialect& d = m_db.dialect();
    // The alias is "lk" plus the column count at the moment of adding, so the fourth column added
    // gets "lk3". Each lookup added later gets a larger number.
    const QString alias = QStringLiteral("lk%1").arg(m_columns.size());
    // This is a correlated subquery against the main row, which is aliased t. When several rows
    // match, LIMIT 1 takes just one. Identifiers are quoted by the dialect.
    c.sql =
        QStringLiteral("(SELECT %1.%2 FROM %3 %1 WHERE %1.%4 = t.%5 LIMIT 1)")
            .arg(alias, d.ident(resultField), d.ident(c.lookupTable), d.ident(matchField), d.ident(keyField));
    // The index entry is made before the append because the new column's position equals the
    // current size.
    m_columnIndex.insert(name.toLower(), int(m_columns.size()));
    m_columns << c;
}

void DataView::addCalculatedSql(const QString& name, FieldType type, const QString& sql,
                                const QString& label) {
    ViewColumn c;
    c.name = name;
    c.kind = ViewColumn::Calculated;
    c.type = type;
    c.label = label;
    c.readOnly = true;
    // The store computes this expression inside the select, unlike addCalculated, whose value is
    // computed in code on every read.
    c.sql = sql;
    m_columnIndex.insert(name.toLower(), int(m_columns.size()));
    m_columns << c;
}

void DataView::addCalculated(const QString& name, FieldType type,
                             std::function<QVariant(const RecordRef&)> compute, const QString& label,
                             int size) {
    ViewColumn c;
    c.name = name;
    c.kind = ViewColumn::Calculated;
    c.type = type;
    c.size = size;
    c.label = label;
    c.readOnly = true;
    c.compute = std::move(compute);
    m_columnIndex.insert(name.toLower(), int(m_columns.size()));
    m_columns << c;
}

int DataView::columnIndex(const QString& name) const {
    // Lookups ignore case; an unknown name gives -1.
    return m_columnIndex.value(name.toLower(), -1);
}

// The pointer goes stale when columns are rebuilt or added, because m_columns may reallocate.
ViewColumn* DataView::column(const QString& name) {
    const int i = columnIndex(name);
    return i < 0 ? nullptr : &m_columns[i];
}

void DataView::setColumnVisible(const QString& name, bool visible) {
    // A reset is emitted only when the value really changes, and only while displays are enabled.
    if (ViewColumn* c = column(name); c && c->visible != visible) {
        c->visible = visible;
        emitReset();
    }
}

void DataView::setColumnLabel(const QString& name, const QString& label) {
    if (ViewColumn* c = column(name); c && c->label != label) {
        c->label = label;
        emitReset();
    }
}

QStringList DataView::visibleColumns() const {
    QStringList out;
    // Names come in column order: stored columns first, then added ones.
    for (const ViewColumn& c : m_columns)
        if (c.visible) out << c.name;
    return out;
}

// ---------------------------------------------------------------- order, filter, range, master

bool DataView::setOrder(const QString& indexName) {
    // Only table views have an order; query views always return false.
    if (!m_table) return false;
    const IndexDef* ix = m_table->index(indexName);
    // An empty name or "PrimaryKey" is accepted even without an index of that name; m_index is
    // then null and the primary order applies.
    if (!ix && !(indexName.isEmpty() || indexName.compare(u"PrimaryKey", Qt::CaseInsensitive) == 0))
        return false;
    // A pending edit is posted first; if the post fails, the order stays as it was.
    if (!checkBrowseMode()) return false;
    m_index = ix;
    m_orderName = indexName;
    if (isOpen()) {
        if (m_updating)
            m_pendingRefresh = true;
        else
            refresh();
    }
    return true;
}

QStringList DataView::orderFields() const {
    return m_index ? m_index->fields : QStringList();
}

void DataView::setFilter(const QString& sqlCondition, const QVariantMap& params) {
    m_filterSql = sqlCondition;
    // Each call replaces the previous filter parameters entirely; names are lowercased like the
    // other parameters.
    m_filterParams.clear();
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        m_filterParams.insert(it.key().toLower(), it.value());
    if (isOpen()) {
        if (m_updating)
            m_pendingRefresh = true;
        else
            refresh();
    }
}

void DataView::setCriteria(const QList<Criterion>& criteria) {
    // Each call replaces the whole list of criteria.
    m_criteria = criteria;
    if (isOpen()) {
        if (m_updating)
            m_pendingRefresh = true;
        else
            refresh();
    }
}

void DataView::setUserFilter(const FilterCriteria& criteria) {
    m_userFilter = criteria;
    if (isOpen()) {
        if (m_updating)
            m_pendingRefresh = true;
        else
            refresh();
    }
}

void DataView::setFiltered(bool on) {
    // Setting the current state again causes no reload.
    if (m_filtered == on) return;
    m_filtered = on;
    if (isOpen()) {
        if (m_updating)
            m_pendingRefresh = true;
        else
            refresh();
    }
}

void DataView::setRange(const QVariantList& low, const QVariantList& high) {
    // Empty lists mean no range, which is how cancelRange() removes it.
    m_rangeLow = low;
    m_rangeHigh = high;
    if (isOpen()) {
        if (m_updating)
            m_pendingRefresh = true;
        else
            refresh();
    }
}

void DataView::cancelRange() {
    setRange({}, {});
}

void DataView::setMaster(DataView* master, const QList<QPair<QString, QString>>& links) {
    // Registration moves from the old master to the new one, and a null master simply unlinks.
    // Unlike the other setters, this reloads at once, even inside beginUpdate().
    if (m_master) m_master->m_dependents.removeAll(this);
    m_master = master;
    m_links = links;
    if (m_master && !m_master->m_dependents.contains(this)) m_master->m_dependents.append(this);
    if (isOpen()) refresh();
}

void DataView::endUpdate() {
    // Only the outermost endUpdate reloads, and only if something was deferred; an endUpdate
    // without a matching beginUpdate is ignored.
    if (m_updating > 0 && --m_updating == 0 && m_pendingRefresh) {
        m_pendingRefresh = false;
        if (isOpen()) refresh();
    }
}

// ---------------------------------------------------------------- open / close

bool DataView::open() {
    // Opening an open view is a no-op that succeeds.
    if (isOpen()) return true;
    // A view with neither a table nor a statement cannot open.
    if (!m_table && m_sql.isEmpty()) return false;
    if (m_table && m_columns.isEmpty()) resetColumns();
    // Bound parameters are read afresh, so values that changed while the view was closed are
    // picked up.
    for (ParamBinding& b : m_paramBindings)
        m_params.insert(b.param.toLower(),
                        b.source && b.source->isOpen() ? b.source->value(b.field) : QVariant());
    m_state = ViewState::Browse;
    const bool ok = m_table ? loadKeys() : loadQueryRows();
    if (!ok) {
        m_state = ViewState::Inactive;
        return false;
    }
    // The cursor starts on the first row, or at -1 when empty. BOF is set, and EOF is set only
    // when there are no rows.
    m_pos = recordCount() > 0 ? 0 : -1;
    m_bof = true;
    m_eof = recordCount() == 0;
    emitReset();
    Q_EMIT stateChanged();
    notifyDependents();
    // The afterScroll handler does not run for an empty view.
    if (m_events.afterScroll && !isEmpty()) m_events.afterScroll(*this);
    return true;
}

void DataView::close() {
    if (!isOpen()) return;
    m_state = ViewState::Inactive;
    // The dependents are then told, and they reload with null bound parameters, since their source
    // is closed.
    m_keys.clear();
    m_cache.clear();
    m_queryRows.clear();
    m_queryBaseKeys.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    emitReset();
    Q_EMIT stateChanged();
    notifyDependents();
}

bool DataView::refresh() {
    if (!isOpen()) return false;
    // A pending edit is posted before reloading; if it fails, the data stays as it was and false
    // is returned.
    if (isEditing() && !checkBrowseMode()) return false;
    const qint64 keep = currentKey();
    const int pos = m_pos;
    const bool ok = m_table ? loadKeys() : loadQueryRows();
    // This runs even when the load failed, so the cursor, flags and signals match whatever rows
    // remain.
    afterReload(keep, pos, true);
    return ok;
}

void DataView::afterReload(qint64 keepKey, int fallbackPos, bool fireScroll) {
    // Dropping the cache forces every row to be fetched again after the reload.
    m_cache.clear();
    int pos = -1;
    if (recordCount() > 0) {
        // Key 0 means no row to keep. When the kept key has gone, the old position is clamped. For
        // example, with 10 rows left and an old position of 12, the cursor goes to 9 and EOF is
        // set.
        pos = keepKey != 0 ? rowOfKey(keepKey) : -1;
        if (pos < 0) pos = std::clamp(fallbackPos, 0, recordCount() - 1);
    }
    m_pos = pos;
    m_bof = pos <= 0;
    m_eof = recordCount() == 0 || pos >= recordCount() - 1;
    emitReset();
    changed(fireScroll);
}

// ---------------------------------------------------------------- cursor

int DataView::recordCount() const {
    // The count covers m_keys only; a row being inserted is added by displayCount().
    return int(m_keys.size());
}

int DataView::position() const {
    if (m_state == ViewState::Insert) return m_insertPos;
    return m_pos;
}

qint64 DataView::currentKey() const {
    if (m_state == ViewState::Insert || m_pos < 0 || m_pos >= recordCount()) return 0;
    return m_keys[size_t(m_pos)];
}

// During an insert, display rows after the insert position move back one. With the insert at 2,
// display row 3 reads key index 2.
qint64 DataView::keyAt(int row) const {
    if (m_state == ViewState::Insert) {
        if (row == m_insertPos) return 0;
        if (row > m_insertPos) --row;
    }
    return row >= 0 && row < recordCount() ? m_keys[size_t(row)] : 0;
}

int DataView::rowOfKey(qint64 key) const {
    // This is a linear search over all keys.
    const auto it = std::find(m_keys.begin(), m_keys.end(), key);
    return it == m_keys.end() ? -1 : int(it - m_keys.begin());
}

bool DataView::gotoKey(qint64 key) {
    const int row = rowOfKey(key);
    if (row < 0) return false;
    return moveTo(row);
}

void DataView::moveToPosition(int pos, bool fireScroll) {
    // As with the classic cursor, BOF and EOF are set by first/last and by a failed move only, so
    // "first; while (!eof()) { ...; next(); }" visits every row.
    const int n = recordCount();
    // Out-of-range moves are clamped but leave the matching flag set. With 5 rows, position 7
    // lands on 4 with EOF set, and -1 lands on 0 with BOF set.
    m_bof = pos < 0 || n == 0;
    m_eof = pos >= n || n == 0;
    m_pos = n == 0 ? -1 : std::clamp(pos, 0, n - 1);
    changed(fireScroll);
}

void DataView::changed(bool fireScroll) {
    // The cursor signal is held back while displays are disabled, but dependents and afterScroll
    // are still told.
    if (m_displaysDisabled == 0) Q_EMIT currentChanged(position());
    notifyDependents();
    if (fireScroll && m_events.afterScroll && isOpen()) m_events.afterScroll(*this);
}

void DataView::notifyDependents() {
    // The loop works on a copy because a dependent's reload can change this list.
    const QList<DataView*> deps = m_dependents;
    for (DataView* d : deps) d->masterMoved();
}

void DataView::masterMoved() {
    // Bound parameters are brought up to date even when this view is closed, so open() and later
    // reloads start from current values.
    bool params = false;
    for (ParamBinding& b : m_paramBindings) {
        if (!b.source) continue;
        const QVariant v = b.source->isOpen() ? b.source->value(b.field) : QVariant();
        const QString key = b.param.toLower();
        if (!m_params.contains(key) || !sameValue(m_params.value(key), v)) {
            m_params.insert(key, v);
            params = true;
        }
    }
    if (!isOpen()) return;
    // A view that only follows parameters reloads only when one of them changed; a detail view
    // reloads on every master move.
    if (!params && !m_master) return;
    // If posting the pending edit fails, the edit is cancelled and its changes are lost.
    if (isEditing() && !checkBrowseMode()) cancel();
    // A master that was only refreshed keeps the detail on its row; a new master row starts at the top.
    const qint64 keep = m_table ? currentKey() : 0;
    const bool ok = m_table ? loadKeys() : loadQueryRows();
    Q_UNUSED(ok);
    afterReload(keep, 0, true);
}

bool DataView::first() {
    // moveToPosition(0) clears BOF, so first() sets it again. A loop that begins with first()
    // therefore starts with BOF true.
    const bool ok = moveTo(0);
    m_bof = true;
    m_eof = recordCount() == 0;
    return ok;
}

bool DataView::last() {
    // With no rows this is moveTo(-1), which returns false and leaves the cursor at -1.
    const bool ok = moveTo(recordCount() - 1);
    m_eof = true;
    m_bof = recordCount() == 0;
    return ok;
}

bool DataView::next() {
    if (!checkBrowseMode()) return false;
    // On the last row, and also on an empty view where -1 >= -1, EOF is set without moving. This
    // ends the usual while (!eof()) loop.
    if (m_pos >= recordCount() - 1) {
        m_eof = true;
        return false;
    }
    moveToPosition(m_pos + 1, true);
    return true;
}

bool DataView::prior() {
    if (!checkBrowseMode()) return false;
    // On the first row, or on an empty view, BOF is set without moving.
    if (m_pos <= 0) {
        m_bof = true;
        return false;
    }
    moveToPosition(m_pos - 1, true);
    return true;
}

bool DataView::moveBy(int delta) {
    // The move is relative; past either end the cursor is clamped and false is returned.
    return moveTo(m_pos + delta);
}

bool DataView::moveTo(int pos) {
    // Moves need an open view and a successful post of any pending edit.
    if (!isOpen() || !checkBrowseMode()) return false;
    if (recordCount() == 0) {
        // An empty view keeps the cursor at -1 and does not fire afterScroll.
        moveToPosition(-1, false);
        return false;
    }
    moveToPosition(pos, true);
    // True only when the requested row exists, even though the cursor has already moved to the
    // clamped row.
    return pos >= 0 && pos < recordCount();
}

// ---------------------------------------------------------------- values

QDate DataView::asDate(const QString& name) const {
    return value(name).toDate();
}

QVariant DataView::value(const QString& name) const {
    const int c = columnIndex(name);
    // Unknown columns and closed views give a null variant.
    if (c < 0 || !isOpen()) return {};
    // While editing, stored values come from the pending buffer, and computed columns see that
    // buffer through row -1.
    if (isEditing()) {
        const ViewColumn& col = m_columns[c];
        if (col.compute) return computed(col, -1);
        return m_buffer.values.value(c);
    }
    return valueAt(m_pos, c);
}

QVariant DataView::oldValue(const QString& name) const {
    const int c = columnIndex(name);
    if (c < 0) return {};
    // In Edit state this is the row as it was when the edit began; a new row has no old values.
    if (m_state == ViewState::Edit) return m_original.values.value(c);
    if (m_state == ViewState::Insert) return {};
    return valueAt(m_pos, c);
}

QVariant DataView::valueAt(int row, const QString& name) const {
    const int c = columnIndex(name);
    return c < 0 ? QVariant() : valueAt(row, c);
}

QVariant DataView::valueAt(int row, int column) const {
    if (column < 0 || column >= m_columns.size() || !isOpen()) return {};
    const ViewColumn& col = m_columns[column];
    // The row being edited shows its pending buffer, so grids display unsaved changes.
    if (isEditing() && row == position()) {
        if (col.compute) return computed(col, -1);
        return m_buffer.values.value(column);
    }
    if (col.compute) return computed(col, row);
    return rawValue(row, column);
}

QVariant DataView::rawValue(int row, int column) const {
    // The insert row has no stored row, so its values come from the buffer, and later display rows
    // are mapped back by one.
    if (m_state == ViewState::Insert) {
        if (row == m_insertPos) return m_buffer.values.value(column);
        if (row > m_insertPos) --row;
    }
    if (row < 0 || row >= recordCount()) return {};
    const Row* r = fetchRow(row);
    // A row that could not be fetched reads as null.
    return r ? r->values.value(column) : QVariant();
}

QVariant DataView::computed(const ViewColumn& c, int row) const {
    // The edited row is turned into -1, so the compute function sees the pending values rather
    // than the stored ones.
    if (row >= 0 && isEditing() && row == position()) row = -1;
    return c.compute(RecordRef(*this, row));
}

bool DataView::canModify() const {
    if (m_readOnly) return false;
    // Table views and queries with a base table can be modified unless setReadOnly(true) was
    // called.
    return m_table || m_baseTable;
}

bool DataView::setValue(const QString& name, const QVariant& v) {
    const int c = columnIndex(name);
    if (c < 0 || !isOpen()) return false;
    const ViewColumn& col = m_columns[c];
    // Lookup and calculated columns are never written. Read-only columns are refused, except
    // AutoInc when own numbers are accepted.
    if (col.kind != ViewColumn::Stored ||
        (col.readOnly && !(col.type == FieldType::AutoInc && m_acceptOwnNumbers)))
        return false;
    // The program's own rules always may start an edit; automatic edit only limits typing in
    // the grids (see DataViewModel).
    if (!isEditing() && !edit()) return false;
    // The value is converted to the column's type and size before it is buffered, so text longer
    // than the size is cut.
    const QVariant typed = coerce(col.type, col.size, v);
    m_buffer.values[c] = typed;
    m_modified[c] = true;
    // Lookup columns keyed on this field are refreshed so they show the new match before the post.
    refreshLookups(col.name);
    // While displays are disabled the signals are dropped, but the onFieldChange handler still
    // runs.
    if (m_displaysDisabled == 0) {
        Q_EMIT fieldChanged(col.name);
        Q_EMIT rowChanged(position());
    }
    if (m_events.onFieldChange) m_events.onFieldChange(*this, col.name);
    return true;
}

bool DataView::isModified(const QString& name) const {
    const int c = columnIndex(name);
    // Outside Edit and Insert every field reads as unmodified.
    return c >= 0 && isEditing() && m_modified.value(c);
}

bool DataView::modified() const {
    if (!isEditing()) return false;
    return std::any_of(m_modified.begin(), m_modified.end(), [](bool b) { return b; });
}

// ---------------------------------------------------------------- displays and selection

void DataView::disableDisplays() {
    // Calls nest; each disableDisplays needs a matching enableDisplays.
    ++m_displaysDisabled;
}

void DataView::enableDisplays() {
    // Only the outermost enable resynchronises the displays. It always emits reset and
    // currentChanged, whatever happened meanwhile.
    if (m_displaysDisabled > 0 && --m_displaysDisabled == 0) {
        Q_EMIT reset();
        Q_EMIT currentChanged(position());
    }
}

void DataView::emitReset() {
    if (m_displaysDisabled == 0) Q_EMIT reset();
}

void DataView::setSelected(qint64 key, bool selected) {
    // The set answers membership and the list keeps selection order. A key selected again after
    // being deselected moves to the end of the list.
    const bool had = m_selection.contains(key);
    if (had == selected) return;
    if (selected) {
        m_selection.insert(key);
        m_selectionOrder.append(key);
    } else {
        m_selection.remove(key);
        m_selectionOrder.removeOne(key);
    }
    Q_EMIT selectionChanged();
}

void DataView::clearSelection() {
    // An empty selection emits no signal.
    if (m_selection.isEmpty()) return;
    m_selection.clear();
    m_selectionOrder.clear();
    Q_EMIT selectionChanged();
}

}  // namespace trelvax
