// The editing states of a data view: edit, insert, post, cancel and delete with their events.
#include "dataview.h"

#include "database.h"
#include "sqlvalue.h"

namespace trelvax {

// Sets up the buffer for a new row. The buffer and the original snapshot get one empty slot per
// column, and every modified flag starts false. A stored column with a non-empty default takes the
// coerced default and is flagged as modified, so post writes it. Other stored columns take a typed
// empty value from coerce. Columns of any other kind stay an invalid QVariant.
void DataView::initBuffer() {
    m_buffer.values.fill(QVariant(), m_columns.size());
    m_original.values.fill(QVariant(), m_columns.size());
    m_modified.fill(false, m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        const ViewColumn& c = m_columns[i];
        if (c.kind == ViewColumn::Stored) {
            if (c.field && !c.field->defaultValue.isEmpty()) {
                m_buffer.values[i] = coerce(*c.field, c.field->defaultValue);
                m_modified[i] = true;
            } else {
                m_buffer.values[i] = coerce(c.type, c.size, QVariant());
            }
        }
    }
    // A new detail row belongs to the master's current row.
    if (m_master && m_master->isOpen()) {
        // Each link pairs a detail column of this view with a field of the master. A link whose
        // detail name is not a column here is skipped. The copied master value is flagged as
        // modified so the insert writes it.
        for (const auto& [detail, masterField] : m_links) {
            const int i = columnIndex(detail);
            if (i < 0) continue;
            m_buffer.values[i] = coerce(m_columns[i].type, m_columns[i].size, m_master->value(masterField));
            m_modified[i] = true;
        }
    }
}

// Calling edit while already editing is a no-op that succeeds. On an empty view it turns into an
// insert. beforeEdit can veto. The current row comes from fetchRow, which reads the cache or loads
// a page. m_original keeps the values as read, and post and writeUpdate compare against it.
bool DataView::edit() {
    if (!isOpen() || !canModify()) return false;
    if (isEditing()) return true;
    if (recordCount() == 0) return insert();
    if (m_events.beforeEdit && !m_events.beforeEdit(*this)) return false;
    const Row* r = fetchRow(m_pos);
    if (!r) return false;
    m_buffer = *r;
    // Keeps exactly one slot per column, because the editing code indexes the buffer by column
    // number.
    m_buffer.values.resize(m_columns.size());
    m_original = m_buffer;
    m_modified.fill(false, m_columns.size());
    // The key is held apart from m_pos, and writeUpdate and runPostLoop address the edited row
    // only through m_editKey.
    m_editKey = m_keys[size_t(m_pos)];
    m_state = ViewState::Edit;
    Q_EMIT stateChanged();
    return true;
}

bool DataView::insert() {
    return startInsert(false);
}

bool DataView::append() {
    return startInsert(true);
}

// Any pending edit is posted first, and the insert is refused if that post fails. m_appending is
// set before beforeInsert runs so the handler can read it. The insert position is the row count
// when appending, otherwise the current row with -1 raised to 0. For example, on an empty view
// m_pos is -1 and the new row goes in at 0.
bool DataView::startInsert(bool atEnd) {
    if (!isOpen() || !canModify() || !checkBrowseMode()) return false;
    m_appending = atEnd;  // the insert rules ask whether the new row goes after the last one
    if (m_events.beforeInsert && !m_events.beforeInsert(*this)) return false;
    m_insertPos = atEnd ? recordCount() : std::max(0, m_pos);
    initBuffer();
    // The state changes between the begin and end signals, so models connected to them grow by one
    // row at m_insertPos in step with the view.
    if (m_displaysDisabled == 0) Q_EMIT beginInsertRow(m_insertPos);
    m_state = ViewState::Insert;
    if (m_displaysDisabled == 0) Q_EMIT endInsertRow();
    Q_EMIT stateChanged();
    notifyDependents();
    if (m_events.onNewRecord) m_events.onNewRecord(*this);
    // onNewRecord may already have posted or cancelled the row, so afterInsert runs only while the
    // insert is still open.
    if (m_events.afterInsert && m_state == ViewState::Insert) m_events.afterInsert(*this);
    return true;
}

// The position is read before the state goes back to browse. When an insert is cancelled, its row
// is removed from the models and m_pos is clamped into the remaining rows. For example, with 3
// rows and m_pos 3 it becomes 2, and with no rows it becomes -1. When an edit is cancelled, the
// row is only redrawn with its stored values.
void DataView::cancel() {
    if (!isEditing()) return;
    const bool wasInsert = m_state == ViewState::Insert;
    const int row = position();
    if (wasInsert && m_displaysDisabled == 0) Q_EMIT beginRemoveRow(row);
    m_state = ViewState::Browse;
    m_buffer = {};
    m_original = {};
    if (wasInsert) {
        if (m_displaysDisabled == 0) Q_EMIT endRemoveRow();
        m_pos = recordCount() == 0 ? -1 : std::clamp(m_pos, 0, recordCount() - 1);
    } else if (m_displaysDisabled == 0) {
        Q_EMIT rowChanged(row);
    }
    Q_EMIT stateChanged();
    // This matches the notifyDependents call made when the insert began. A cancelled edit sends no
    // such notice.
    if (wasInsert) notifyDependents();
    if (m_events.afterCancel) m_events.afterCancel(*this);
}

// Callers that need browse mode go ahead only when nothing is pending, or when the pending row has
// been posted.
bool DataView::checkBrowseMode() {
    if (!isEditing()) return true;
    return post();
}

// Tells whether column `column` takes part in choosing or ordering the view's rows. It checks the
// order fields, the master link columns, the criteria and the active user filter fields, all
// case-insensitively. For the filter SQL it does a plain substring test, so a name found inside a
// longer identifier also counts. post reloads the whole view only when this is true for a changed
// column.
bool DataView::touchesSelection(int column) const {
    const QString& n = m_columns[column].name;
    auto in = [&](const QStringList& l) { return l.contains(n, Qt::CaseInsensitive); };
    if (in(orderFields())) return true;
    for (const auto& l : m_links)
        if (l.first.compare(n, Qt::CaseInsensitive) == 0) return true;
    for (const Criterion& c : m_criteria)
        if (c.column.compare(n, Qt::CaseInsensitive) == 0) return true;
    for (const FilterCriterion& c : m_userFilter)
        if (c.isActive() && c.field.compare(n, Qt::CaseInsensitive) == 0) return true;
    return !m_filterSql.isEmpty() && m_filterSql.contains(n, Qt::CaseInsensitive);
}

bool DataView::post() {
    if (!isEditing()) return true;
    if (m_events.beforePost && !m_events.beforePost(*this)) return false;
    if (!isEditing()) return true;  // the handler posted or cancelled itself
    // The insert is written through runPostLoop so onPostError can retry it. The phantom row is
    // then removed from the models, because the reload below brings the stored row back in at its
    // sorted place. afterReload is given the new key and the insert position.
    if (m_state == ViewState::Insert) {
        qint64 newKey = 0;
        if (!runPostLoop([&] { return writeInsert(&newKey); })) return false;
        const int row = m_insertPos;
        if (m_displaysDisabled == 0) Q_EMIT beginRemoveRow(row);
        m_state = ViewState::Browse;
        m_buffer = {};
        if (m_displaysDisabled == 0) Q_EMIT endRemoveRow();
        if (m_table)
            loadKeys();
        else
            loadQueryRows();
        Q_EMIT stateChanged();
        afterReload(newKey, row, false);
        if (m_events.afterPost) m_events.afterPost(*this);
        return true;
    }
    bool reorder = false;
    bool any = false;
    for (int i = 0; i < m_columns.size(); ++i) {
        // A field counts as changed only if it was set and differs from its original. For example,
        // editing 10 to 12 and back to 10 writes nothing.
        if (!m_modified.value(i) || sameValue(m_buffer.values.value(i), m_original.values.value(i))) continue;
        any = true;
        reorder = reorder || touchesSelection(i);
    }
    // With no real change nothing is written, but the state still returns to browse and afterPost
    // still runs.
    if (any && !runPostLoop([&] { return writeUpdate(); })) return false;
    m_state = ViewState::Browse;
    m_buffer = {};
    m_original = {};
    const qint64 key = m_editKey;
    Q_EMIT stateChanged();
    if (!any) {
        if (m_events.afterPost) m_events.afterPost(*this);
        return true;
    }
    // Query views always re-read their rows. A table view reloads its key list only when a changed
    // column affects the filter, the master link or the order. Otherwise it refreshes just the one
    // cached row.
    if (reorder || !m_table) {
        if (m_table)
            loadKeys();
        else
            loadQueryRows();
        afterReload(key, m_pos, false);
    } else {
        Row fresh;
        // If the row can no longer be read, its cache entry is dropped so the next fetchRow loads
        // it from the store again.
        if (refetchKey(key, &fresh))
            m_cache.insert(key, fresh);
        else
            m_cache.remove(key);
        if (m_displaysDisabled == 0) Q_EMIT rowChanged(m_pos);
        notifyDependents();
    }
    if (m_events.afterPost) m_events.afterPost(*this);
    return true;
}

// Calls write until it succeeds, and after each failure asks onPostError what to do. Without a
// handler the answer is Fail. The loop repeats for as long as the handler answers Retry.
bool DataView::runPostLoop(const std::function<bool()>& write) {
    for (;;) {
        if (write()) return true;
        const PostErrorAction action =
            m_events.onPostError ? m_events.onPostError(*this, m_lastError) : PostErrorAction::Fail;
        if (action != PostErrorAction::Retry) return false;
        // When the edited row was changed by someone else, the originals of the modified fields
        // are replaced by the values now stored. The next writeUpdate then checks against those
        // values, and the user's buffer overwrites the other change.
        if (m_lastError.changedByOther && m_state == ViewState::Edit) {
            // The user chose to keep their values: take what is stored now as the base.
            Row stored;
            if (refetchKey(m_editKey, &stored))
                for (int i = 0; i < m_columns.size(); ++i)
                    if (m_modified.value(i)) m_original.values[i] = stored.values.value(i);
        }
    }
}

// Deleting during an insert just discards the new row. During an edit, the pending changes are
// dropped with cancel rather than posted before the current row is deleted.
bool DataView::deleteRecord() {
    if (!isOpen() || !canModify()) return false;
    if (m_state == ViewState::Insert) {
        cancel();
        return true;
    }
    if (m_state == ViewState::Edit) cancel();
    if (recordCount() == 0) return false;
    // What the before-delete rules remove goes with the row, or stays with it.
    TransactionGuard tx(m_db);
    if (m_events.beforeDelete && !m_events.beforeDelete(*this)) return false;
    const qint64 key = currentKey();
    if (!runPostLoop([&] { return writeDelete(key); })) return false;
    // A delete that succeeded in the store still fails here if the transaction cannot commit. The
    // error is stored and the view is left unchanged.
    if (!tx.commit()) {
        m_lastError = m_db.lastError();
        return false;
    }
    // A table view drops just the key and its cached row, while a query view re-reads all its
    // rows. m_pos keeps its index, clamped to the last row. For example, deleting row 4 of 5 moves
    // it to 3. The bof and eof flags are recomputed from the new position.
    const int pos = m_pos;
    if (m_displaysDisabled == 0) Q_EMIT beginRemoveRow(pos);
    if (m_table) {
        m_keys.erase(m_keys.begin() + pos);
        m_cache.remove(key);
    } else {
        loadQueryRows();
    }
    m_selection.remove(key);
    m_selectionOrder.removeOne(key);
    m_pos = recordCount() == 0 ? -1 : std::min(pos, recordCount() - 1);
    m_bof = m_pos <= 0;
    m_eof = recordCount() == 0 || m_pos >= recordCount() - 1;
    if (m_displaysDisabled == 0) Q_EMIT endRemoveRow();
    if (m_events.afterDelete) m_events.afterDelete(*this);
    changed(true);
    return true;
}

}  // namespace trelvax
