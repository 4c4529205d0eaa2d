/*
 * Feeds a data view's rows to a report by row index, with the row count fixed when the source is
 * built, so rows are read without moving the view's cursor. `children()` moves the cursor to the
 * row being read only when a linked child view is asked for. The first such move turns the view's
 * displays off and makes the destructor put the cursor back and turn them on again. Child views
 * that were closed before their first use are closed again on destruction. `ExtraFieldsSource`
 * answers a listed set of field names through a lookup and passes every other call to the wrapped
 * source.
 */
#include "dataviewreportsource.h"

#include "dataview.h"

namespace trelvax {

// Opens a closed view, then records the row count and the starting key and position; rows added to
// the view later are not seen by this source.
DataViewReportSource::DataViewReportSource(DataView& view) : m_view(view) {
    if (!m_view.isOpen()) m_view.open();
    m_count = m_view.recordCount();
    m_startKey = m_view.currentKey();
    m_startPos = m_view.position();
}

DataViewReportSource::~DataViewReportSource() {
    // Views opened for the report close again before the cursor goes back, so they do not
    // follow it needlessly.
    for (Child& c : m_children)
        if (c.view && c.opened && !c.wasOpen) c.view->close();
    // Only a cursor move made by `children()` sets `m_moved`. The key is tried first. When the key
    // is zero or `gotoKey` fails, the saved position is used if one was recorded.
    if (m_moved) {
        if (m_startKey == 0 || !m_view.gotoKey(m_startKey)) {
            if (m_startPos >= 0) m_view.moveTo(m_startPos);
        }
        m_view.enableDisplays();
    }
}

void DataViewReportSource::addChild(const QString& name, DataView& child, ChildWrapper wrap) {
    Child c;
    c.view = &child;
    c.wrap = std::move(wrap);
    // `QHash::insert` replaces any child already registered under the same name.
    m_children.insert(name, std::move(c));
}

void DataViewReportSource::addChild(const QString& name, ChildMaker make) {
    Child c;
    c.make = std::move(make);
    m_children.insert(name, std::move(c));
}

// Skips rows the filter rejects. Example: with 3 rows and row 1 rejected, calls return true at
// rows 0 and 2, then false with `m_row` set to 3.
bool DataViewReportSource::next() {
    while (m_row + 1 < m_count) {
        ++m_row;
        if (!m_keep || m_keep(m_row)) return true;
    }
    m_row = m_count;
    return false;
}

QVariant DataViewReportSource::value(const QString& field) const {
    // Before the first `next()` or after the last one, every field reads as an invalid `QVariant`.
    if (m_row < 0 || m_row >= m_count) return {};
    return m_view.valueAt(m_row, field);
}

QStringList DataViewReportSource::fieldNames() const {
    QStringList names;
    names.reserve(m_view.columns().size());
    for (const ViewColumn& c : m_view.columns()) names.append(c.name);
    return names;
}

std::unique_ptr<ReportSource> DataViewReportSource::children(const QString& name) {
    const auto it = m_children.find(name);
    // An unknown name or a source not on a row yields no children.
    if (it == m_children.end() || m_row < 0 || m_row >= m_count) return nullptr;
    Child& c = *it;
    // Made children get this source as their master row and never move the cursor.
    if (c.make) return c.make(*this);

    // The child follows the view's current row: put the cursor on the row being printed.
    bool reloaded = false;
    if (m_view.position() != m_row) {
        if (!m_moved) {
            m_moved = true;
            m_view.disableDisplays();
        }
        if (!m_view.moveTo(m_row)) return nullptr;
        reloaded = true;
    }
    // Whether the child was open is recorded only at its first use, so the destructor knows to
    // close only what this source opened.
    if (!c.opened) {
        c.opened = true;
        c.wasOpen = c.view->isOpen();
    }
    if (!c.view->isOpen()) {
        if (!c.view->open()) return nullptr;
    } else if (!reloaded) {
        c.view->refresh();
    }
    // The nested source snapshots the child's own row count and, on its destruction, restores the
    // child's cursor if it moved it.
    auto rows = std::make_unique<DataViewReportSource>(*c.view);
    if (c.wrap) return c.wrap(std::move(rows), *this);
    return rows;
}

int DataViewReportSource::sizeHint() const {
    // Counts every row; the row filter is ignored.
    return m_count;
}

ExtraFieldsSource::ExtraFieldsSource(std::unique_ptr<ReportSource> inner, QStringList extra, Lookup lookup)
    : m_inner(std::move(inner)), m_extra(std::move(extra)), m_lookup(std::move(lookup)) {}

QVariant ExtraFieldsSource::value(const QString& field) const {
    for (const QString& e : m_extra)
        if (e.compare(field, Qt::CaseInsensitive) == 0) return m_lookup(*m_inner, e);
    return m_inner->value(field);
}

}  // namespace trelvax
