#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace trelvax {

class DataView;

// A temporary order, range or filter that a report puts on a data view, undone when the guard
// goes out of scope however the report ends: the range and filter are removed, the order put back
// (or set to the one given for afterwards), the view refreshed when asked, and the cursor returned
// to the row it was on.
class ReportViewGuard {
public:
    explicit ReportViewGuard(DataView& view);
    ~ReportViewGuard();
    ReportViewGuard(const ReportViewGuard&) = delete;
    ReportViewGuard& operator=(const ReportViewGuard&) = delete;

    // Orders the view by the named index for the report.
    bool setOrder(const QString& index);
    // The order the view gets afterwards instead of the one it had.
    void setOrderAfter(const QString& index) { m_orderAfter = index; }
    // Limits the view to the rows whose leading order field equals the value.
    void restrictTo(const QVariant& value);
    // A filter of the program's own with its values bound as parameters; the former filter
    // (which must not have needed parameters) comes back afterwards.
    void setFilter(const QString& sqlCondition, const QVariantMap& params);
    // Refreshes the view once it is put back.
    void refreshAfter() { m_refresh = true; }

    DataView& view() const { return m_view; }

private:
    DataView& m_view;
    QString m_order;
    QString m_orderAfter;
    QString m_filter;
    qint64 m_key = 0;
    int m_pos = -1;
    bool m_orderChanged = false;
    bool m_ranged = false;
    bool m_filterChanged = false;
    bool m_refresh = false;
};

}  // namespace trelvax
