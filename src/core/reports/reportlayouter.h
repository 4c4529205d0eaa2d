#pragma once

#include <QHash>
#include <vector>

#include "bandedreport.h"
#include "mapreportrow.h"
#include "reportdocument.h"
#include "reporttextmeasure.h"

namespace trelvax {

class Ui;

// Lays a banded report out on Letter pages: walks the rows once, opens and closes groups, sums,
// breaks pages so that bands stay whole, and numbers the pages when the count is known.
class ReportLayouter {
public:
    // Shows the busy cursor and, when the source knows its size, the progress bar.
    static ReportDocument layout(const BandedReport& report, ReportSource& source, Ui* ui = nullptr);

private:
    struct Block {
        double height = 0;
        std::vector<ReportOp> ops;  // relative to the block's top
        bool keepTogether = true;
        bool keepWithNext = false;
        int groupLevel = -1;     // a group header: marks the group's header as printed once placed
        bool subHeader = false;  // a sub-detail header: likewise
        bool isEmpty() const { return ops.empty() && height <= 0; }
    };
    struct OpenGroup {
        QString key;
        MapReportRow first;
        ReportScope scope;
        bool headerPlaced = false;
    };

    explicit ReportLayouter(const BandedReport& report);
    void run(ReportSource& source, Ui* ui);

    Block layoutBand(const ReportBand& band);
    void layoutItems(const ReportBand& band, Block& block, double top);
    void place(Block block);
    void flushPending();
    void put(Block& block);
    void putSplit(Block& block);
    void startPage();
    void endPage();
    void newPage();
    void openGroups(int from, ReportSource& source, const QStringList& keys);
    void closeGroups(int downTo);
    void resolvePageNumbers();
    int imageIndex(const ReportItem& item);

    const BandedReport& m_report;
    ReportDocument m_doc;
    ReportTextMeasure m_measure;
    ReportContext m_ctx;
    const MapReportRow m_none;
    ReportScope m_total;
    std::vector<OpenGroup> m_open;
    std::vector<Block> m_pending;
    const ReportSubDetail* m_openSub = nullptr;  // the sub-detail whose rows are printing
    const ReportRow* m_subMaster = nullptr;
    bool m_subHeaderPlaced = false;
    QHash<QString, int> m_images;  // path -> image index, -1 when it cannot be read
    QList<QFont> m_fonts;          // by document font index
    QList<double> m_ascents;
    QList<double> m_lineHeights;

    double m_y = 0;
    double m_bodyTop = 0;     // below the headers of the current page
    double m_bodyBottom = 0;  // above the page footer
    double m_footerTop = 0;
    bool m_pageOpen = false;
    bool m_pageHasBody = false;
};

}  // namespace trelvax
