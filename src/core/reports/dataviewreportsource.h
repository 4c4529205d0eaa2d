#pragma once

#include <QHash>
#include <functional>
#include <memory>

#include "reportsource.h"

namespace trelvax {

class DataView;

// The rows of a data view in its current order, filter and range, fed to a report. Rows are read
// without moving the view's cursor, so that a long list does not make every linked view follow
// each row. Only when a row's children are asked for is the view moved to that row, so that its
// detail views and the queries bound to it follow; the view goes back to its former row when the
// source is destroyed.
class DataViewReportSource : public ReportSource {
public:
    // Rows made from a row of the view that owns them.
    using ChildMaker = std::function<std::unique_ptr<ReportSource>(const ReportRow& master)>;
    // Rows of a child view, wrapped (for fields the child view lacks).
    using ChildWrapper = std::function<std::unique_ptr<ReportSource>(std::unique_ptr<ReportSource> rows,
                                                                     const ReportRow& master)>;

    explicit DataViewReportSource(DataView& view);
    ~DataViewReportSource() override;
    DataViewReportSource(const DataViewReportSource&) = delete;
    DataViewReportSource& operator=(const DataViewReportSource&) = delete;

    // The rows of `child` under `name`: a detail view of this view or a query bound to it. It is
    // reopened for every row; a view that was closed before is closed again afterwards.
    void addChild(const QString& name, DataView& child, ChildWrapper wrap = {});
    // Rows that do not come from a linked view.
    void addChild(const QString& name, ChildMaker make);
    // Only the rows for which the test holds (the selected rows of a listing).
    void setRowFilter(std::function<bool(int row)> keep) { m_keep = std::move(keep); }

    bool next() override;
    QVariant value(const QString& field) const override;
    QStringList fieldNames() const override;
    std::unique_ptr<ReportSource> children(const QString& name) override;
    int sizeHint() const override;

    // The view's row being read (-1 before the first).
    int row() const { return m_row; }

private:
    struct Child {
        DataView* view = nullptr;
        ChildWrapper wrap;
        ChildMaker make;
        bool wasOpen = false;
        bool opened = false;
    };

    DataView& m_view;
    int m_row = -1;
    int m_count = 0;
    std::function<bool(int)> m_keep;
    QHash<QString, Child> m_children;
    qint64 m_startKey = 0;
    int m_startPos = -1;
    bool m_moved = false;
};

// A source with fields added to another's rows (a child view that lacks a field the report
// prints).
class ExtraFieldsSource : public ReportSource {
public:
    using Lookup = std::function<QVariant(const ReportRow& row, const QString& field)>;

    ExtraFieldsSource(std::unique_ptr<ReportSource> inner, QStringList extra, Lookup lookup);

    bool next() override { return m_inner->next(); }
    QVariant value(const QString& field) const override;
    QStringList fieldNames() const override { return m_inner->fieldNames() + m_extra; }
    std::unique_ptr<ReportSource> children(const QString& name) override { return m_inner->children(name); }
    int sizeHint() const override { return m_inner->sizeHint(); }

private:
    std::unique_ptr<ReportSource> m_inner;
    QStringList m_extra;
    Lookup m_lookup;
};

}  // namespace trelvax
