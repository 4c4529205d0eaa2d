#pragma once

#include <QColor>
#include <QDate>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QRectF>
#include <functional>
#include <vector>

#include "reportcontext.h"
#include "reportvalue.h"

namespace trelvax {

// A report's letter: one family for every report, so that they read as one dealer's papers.
struct ReportFont {
    double size = 9;
    bool bold = false;
    bool italic = false;

    static ReportFont normal(double size = 9) { return {size, false, false}; }
    static ReportFont strong(double size = 9) { return {size, true, false}; }
    static ReportFont slanted(double size = 9) { return {size, false, true}; }
    bool operator==(const ReportFont&) const = default;
};

using ReportCondition = std::function<bool(const ReportContext&)>;

// One printed piece of a band. Coordinates are points (1/72 inch) from the band's top left corner,
// which lies on the left margin.
struct ReportItem {
    enum class Kind : quint8 { Text, Line, Box, Fill, Image };

    Kind kind = Kind::Text;
    QRectF rect;        // Text: x, y and width (0 = as wide as it needs); Line: from top left to top right
    ReportValue value;  // Text
    ReportFont font;    // Text
    Qt::Alignment align = Qt::AlignLeft;
    bool wrap = false;         // Text: word-wrapped within the width, growing downwards (memo fields)
    double lineWidth = 0.5;    // Line, Box
    QColor color = Qt::black;  // Line, Box, Fill
    QString imagePath;         // Image: a file that cannot be read prints nothing
    QImage image;              // Image given directly
    ReportCondition printIf;   // printed only when true

    static ReportItem text(double x, double y, double width, ReportValue value, ReportFont font = {},
                           Qt::Alignment align = Qt::AlignLeft);
    static ReportItem memo(double x, double y, double width, ReportValue value, ReportFont font = {});
    static ReportItem hline(double x1, double y, double x2, double lineWidth = 0.5);
    static ReportItem box(const QRectF& rect, double lineWidth = 0.5);
    static ReportItem fill(const QRectF& rect, const QColor& color);
    static ReportItem picture(const QRectF& rect, const QString& path,
                              Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);
    ReportItem& when(ReportCondition condition) {
        printIf = std::move(condition);
        return *this;
    }
};

// A horizontal strip printed as a unit: its items, then its children below it. A band is as tall
// as its tallest item (at least `height`), so that memos grow it.
struct ReportBand {
    double height = 0;
    double padding = 0;  // added below the items
    QList<ReportItem> items;
    std::vector<ReportBand> children;  // printed right below, each growing on its own
    bool keepTogether = true;   // moved whole to the next page rather than split (unless taller than a page)
    bool keepWithNext = false;  // never left alone at the foot of a page
    ReportCondition printIf;

    bool isEmpty() const { return items.isEmpty() && children.empty() && height <= 0; }
    ReportBand& add(ReportItem item) {
        items.append(std::move(item));
        return *this;
    }
};

// Rows grouped by a key; a new group starts whenever the key changes from one row to the next, so
// the rows come ordered by it.
struct ReportGroup {
    ReportValue key;
    ReportBand header;         // kept with the group's first row
    ReportBand footer;         // counts and sums of the group
    bool repeatHeader = true;  // printed again at the top of each page the group runs on to
    bool startOnNewPage = false;
};

// Rows owned by each detail row (ReportSource::children), printed below it.
struct ReportSubDetail {
    QString name;
    ReportBand header;  // printed, like the footer, only when there are rows
    ReportBand detail;
    ReportBand footer;
    bool printWhenEmpty = false;
    bool repeatHeader = true;  // printed again at the top of each page the rows run on to
};

// An amount summed over the detail rows of each group and of the whole report.
struct ReportSum {
    QString name;
    std::function<Money(const ReportRow&)> value;

    static ReportSum ofField(const QString& name, const QString& field);
};

// A banded report: what prints where, independent of the rows it is fed.
struct BandedReport {
    QString documentTitle;  // the PDF's title and the print job's name
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{36, 36, 36, 30};  // points

    ReportBand title;       // first page, below the page header
    ReportBand pageHeader;  // top of every page
    bool pageHeaderOnFirstPage = true;
    ReportBand columnHeader;    // every page, below the title and page header
    QList<ReportGroup> groups;  // outermost first
    ReportBand detail;
    QList<ReportSubDetail> subDetails;
    ReportBand summary;     // after the last row; its sums and count are the whole report's
    ReportBand pageFooter;  // foot of every page
    QList<ReportSum> sums;
    QDate printDate = QDate::currentDate();

    // Letter paper in points.
    QSizeF pageSize() const;
    // The width between the margins.
    double bodyWidth() const { return pageSize().width() - margins.left() - margins.right(); }
};

}  // namespace trelvax
