/*
 * Turns a banded report and its rows into a ReportDocument in one pass: run walks the rows, tracks
 * group keys and sums, and hands each band's laid-out Block to place. Blocks that keep with the
 * next wait in m_pending until one that does not arrives; flushPending then picks the page, and
 * put or putSplit draws them at m_y. startPage and endPage draw the fixed bands and repeat open
 * headers, and page tokens are filled in once the page count is known. m_ctx is shared state: each
 * step points its row, master and scope at what the next band must see.
 */
#include "reportlayouter.h"

#include <algorithm>
#include <optional>

#include "ui.h"

namespace trelvax {

namespace {
// Tolerance in points, so a band that fits exactly is not pushed to the next page by rounding.
constexpr double kEps = 0.01;
}

ReportLayouter::ReportLayouter(const BandedReport& report) : m_report(report), m_doc(report.orientation) {
    m_doc.setTitle(report.documentTitle);
    m_ctx.m_sums = &report.sums;
    m_ctx.m_printDate = report.printDate;
    m_ctx.m_scope = &m_total;
    // One zero sum per report sum, in the order ReportContext::sum looks them up by.
    m_total.sums = QList<Money>(report.sums.size());
}

ReportDocument ReportLayouter::layout(const BandedReport& report, ReportSource& source, Ui* ui) {
    ReportLayouter l(report);
    l.run(source, ui);
    return std::move(l.m_doc);
}

void ReportLayouter::run(ReportSource& source, Ui* ui) {
    // Without a Ui neither guard is made; the progress bar also needs a positive size hint.
    std::optional<BusyCursor> busy;
    std::optional<ProgressScope> progress;
    const int size = source.sizeHint();
    if (ui) {
        busy.emplace(*ui);
        if (size > 0) progress.emplace(*ui, size);
    }
    const ReportRow* none = &m_none;

    // The page footer is laid out once, before any page, only for its height, which fixes where
    // every page's body stops.
    const double pageHeight = m_report.pageSize().height();
    const Block footer = layoutBand(m_report.pageFooter);
    m_footerTop = pageHeight - m_report.margins.bottom() - footer.height;
    m_bodyBottom = m_footerTop;
    startPage();

    const QStringList fields = source.fieldNames();
    QStringList keys(m_report.groups.size());
    bool first = true;
    int rows = 0;
    while (source.next()) {
        m_ctx.m_row = &source;
        m_ctx.m_master = nullptr;
        m_ctx.m_scope = &m_total;
        for (qsizetype i = 0; i < m_report.groups.size(); ++i) keys[i] = m_report.groups.at(i).key(m_ctx);
        // level is the outermost group whose key changed, and groups.size() means none did.
        // Example: keys region A, city X, then A, Y give level 1, so only the city group closes
        // and reopens.
        int level = first ? 0 : int(m_report.groups.size());
        if (!first) {
            for (qsizetype i = 0; i < m_report.groups.size(); ++i) {
                if (keys.at(i) != m_open.at(size_t(i)).key) {
                    level = int(i);
                    break;
                }
            }
            closeGroups(level);
        }
        if (level < m_report.groups.size()) {
            // Groups print from a copy of their first row: by the footer the cursor has moved on.
            const MapReportRow firstRow = MapReportRow::copyOf(source, fields);
            openGroups(level, source, keys);
            for (size_t i = size_t(level); i < m_open.size(); ++i) m_open[i].first = firstRow;
        }

        // Counted after openGroups, so a group header sees a zero count and zero sums, while
        // footers and the summary see the full totals.
        ++m_total.count;
        for (OpenGroup& g : m_open) ++g.scope.count;
        for (qsizetype s = 0; s < m_report.sums.size(); ++s) {
            const Money v = m_report.sums.at(s).value(source);
            m_total.sums[s] += v;
            for (OpenGroup& g : m_open) g.scope.sums[s] += v;
        }

        m_ctx.m_row = &source;
        m_ctx.m_scope = m_open.empty() ? &m_total : &m_open.back().scope;
        Block detail = layoutBand(m_report.detail);
        // With sub-details the detail waits, so it stays with the first band that follows; the
        // flush after the sub-details releases it.
        if (!m_report.subDetails.isEmpty()) detail.keepWithNext = true;
        place(std::move(detail));
        for (const ReportSubDetail& sd : m_report.subDetails) {
            std::unique_ptr<ReportSource> child = source.children(sd.name);
            bool any = false;
            if (child) {
                // Lets startPage repeat this sub-detail's header, under its master row, when a
                // page breaks among its rows.
                m_openSub = &sd;
                m_subMaster = &source;
                m_subHeaderPlaced = false;
                while (child->next()) {
                    m_ctx.m_row = child.get();
                    m_ctx.m_master = &source;
                    // The header is made only when a first child row exists, and it waits for that
                    // row.
                    if (!any) {
                        any = true;
                        Block h = layoutBand(sd.header);
                        h.keepWithNext = true;
                        h.subHeader = true;
                        place(std::move(h));
                    }
                    place(layoutBand(sd.detail));
                }
                m_openSub = nullptr;
            }
            m_ctx.m_row = &source;
            m_ctx.m_master = &source;
            // With no rows, printWhenEmpty prints the header and footer anyway.
            if (!any && sd.printWhenEmpty) place(layoutBand(sd.header));
            if (any || sd.printWhenEmpty) place(layoutBand(sd.footer));
        }
        m_ctx.m_master = nullptr;
        flushPending();

        first = false;
        ++rows;
        if (progress && rows % 256 == 0) ui->progressSet(rows);
    }
    if (!first) closeGroups(0);

    m_ctx.m_row = none;
    m_ctx.m_master = nullptr;
    m_ctx.m_scope = &m_total;
    place(layoutBand(m_report.summary));
    flushPending();
    // The last page gets its footer; page tokens can be filled only once the count is final.
    endPage();
    resolvePageNumbers();
}

void ReportLayouter::openGroups(int from, ReportSource& source, const QStringList& keys) {
    m_open.resize(size_t(from));
    for (qsizetype i = from; i < m_report.groups.size(); ++i) {
        const ReportGroup& g = m_report.groups.at(i);
        // A new page is started only when something is on this page or waiting, so a group that
        // starts a fresh page leaves no blank one.
        if (g.startOnNewPage && (m_pageHasBody || !m_pending.empty())) {
            flushPending();
            newPage();
        }
        OpenGroup og;
        og.key = keys.at(i);
        og.scope.sums = QList<Money>(m_report.sums.size());
        m_open.push_back(std::move(og));
        m_ctx.m_row = &source;
        m_ctx.m_scope = &m_open.back().scope;
        Block h = layoutBand(g.header);
        // A header waits so it never ends a page alone; groupLevel lets put mark it placed for
        // repeating.
        h.keepWithNext = true;
        h.groupLevel = int(i);
        place(std::move(h));
    }
}

void ReportLayouter::closeGroups(int downTo) {
    for (int i = int(m_open.size()) - 1; i >= downTo; --i) {
        // The footer sees the group's own first row and totals, not the row that broke the group.
        m_ctx.m_row = &m_open[size_t(i)].first;
        m_ctx.m_master = nullptr;
        m_ctx.m_scope = &m_open[size_t(i)].scope;
        place(layoutBand(m_report.groups.at(i).footer));
        // Flushed while the group is still in m_open, so a page break inside the footer can still
        // repeat its header.
        flushPending();
        m_open.pop_back();
    }
}

ReportLayouter::Block ReportLayouter::layoutBand(const ReportBand& band) {
    Block b;
    b.keepTogether = band.keepTogether;
    b.keepWithNext = band.keepWithNext;
    // When printIf fails, the block is empty and place drops it, so it takes no room.
    if (band.printIf && !band.printIf(m_ctx)) return b;
    layoutItems(band, b, 0);
    // Padding counts only when items printed. Example: height 14, items reaching 20 and padding 2
    // give 22; with no items the band takes 14.
    double h = std::max(band.height, b.height > 0 ? b.height + band.padding : 0.0);
    // Children stack below in order; an empty child takes no room, and only the parent's keep
    // flags apply.
    for (const ReportBand& child : band.children) {
        Block c = layoutBand(child);
        if (c.isEmpty()) continue;
        for (ReportOp& op : c.ops) {
            op.rect.translate(0, h);
            b.ops.push_back(std::move(op));
        }
        h += c.height;
    }
    b.height = h;
    return b;
}

void ReportLayouter::layoutItems(const ReportBand& band, Block& block, double top) {
    double bottom = 0;
    const double left = m_report.margins.left();
    for (const ReportItem& item : band.items) {
        if (item.printIf && !item.printIf(m_ctx)) continue;
        // Rects stay relative to the band's top; the left margin is added here, and the page
        // position when the block is put.
        const QRectF r = item.rect.translated(left, top);
        switch (item.kind) {
            case ReportItem::Kind::Text: {
                QString text = item.value(m_ctx);
                if (text.isEmpty()) break;
                const int fi = m_doc.fontIndex(item.font);
                // These caches are kept index-for-index with the document's fonts, filled in for
                // any index not yet seen.
                while (m_fonts.size() <= fi) {
                    const QFont f = m_doc.font(int(m_fonts.size()));
                    m_fonts.append(f);
                    m_ascents.append(m_measure.ascent(f));
                    m_lineHeights.append(m_measure.lineHeight(f));
                }
                const QFont& font = m_fonts.at(fi);
                const double lh = m_lineHeights.at(fi);
                const double w = r.width();
                auto addLine = [&](double y, const QString& line) {
                    ReportOp op;
                    op.kind = ReportOp::Kind::Text;
                    op.font = quint8(fi);
                    double x = r.left();
                    double tw = 0;
                    // Left-aligned text is not measured and keeps width 0. Example: a column of
                    // 100 and text of 40 put right-aligned text at left+60, centred at left+30.
                    if (w > 0 && (item.align & (Qt::AlignRight | Qt::AlignHCenter))) {
                        tw = m_measure.width(font, line);
                        x = (item.align & Qt::AlignRight) ? r.left() + w - tw : r.left() + (w - tw) / 2;
                    }
                    op.rect = QRectF(x, y, tw, lh);
                    op.text = line;
                    block.ops.push_back(std::move(op));
                };
                // A single unresolved line spanning the column, or the rest of the body width,
                // with its alignment kept for when the final text is known.
                if (item.value.hasPageTokens()) {
                    ReportOp op;
                    op.kind = ReportOp::Kind::Text;
                    op.font = quint8(fi);
                    op.pageTokens = true;
                    op.align = quint16(item.align & Qt::AlignHorizontal_Mask);
                    const double width = w > 0 ? w : m_report.bodyWidth() - item.rect.left();
                    op.rect = QRectF(r.left(), r.top(), width, lh);
                    op.text = text;
                    block.ops.push_back(std::move(op));
                    bottom = std::max(bottom, item.rect.top() + lh);
                } else if (item.wrap && w > 0) {
                    const QStringList lines = m_measure.wrap(font, text, w);
                    // Blank lines keep their place. Example: 3 lines of height 10 from top 5 reach
                    // 35.
                    for (qsizetype k = 0; k < lines.size(); ++k)
                        if (!lines.at(k).isEmpty()) addLine(r.top() + k * lh, lines.at(k));
                    bottom = std::max(bottom, item.rect.top() + lines.size() * lh);
                } else {
                    if (text.contains(u'\n') || text.contains(u'\r')) text = text.simplified();
                    // Words are shortened to their column; a figure (an amount, a date, a number)
                    // is printed whole even when it runs over, never as a wrong number.
                    if (w > 0 &&
                        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); }))
                        text = m_measure.elide(font, text, w);
                    addLine(r.top(), text);
                    bottom = std::max(bottom, item.rect.top() + lh);
                }
                break;
            }
            case ReportItem::Kind::Line: {
                ReportOp op;
                op.kind = ReportOp::Kind::Line;
                op.rect = QRectF(r.left(), r.top(), r.width(), 0);
                op.lineWidth = float(item.lineWidth);
                op.color = item.color.rgba();
                block.ops.push_back(std::move(op));
                bottom = std::max(bottom, item.rect.top() + item.lineWidth);
                break;
            }
            case ReportItem::Kind::Box:
            case ReportItem::Kind::Fill: {
                ReportOp op;
                op.kind = item.kind == ReportItem::Kind::Box ? ReportOp::Kind::Box : ReportOp::Kind::Fill;
                op.rect = r;
                op.lineWidth = float(item.lineWidth);
                op.color = item.color.rgba();
                // Shading goes under the text drawn over it.
                if (op.kind == ReportOp::Kind::Fill)
                    block.ops.insert(block.ops.begin(), std::move(op));
                else
                    block.ops.push_back(std::move(op));
                bottom = std::max(bottom, item.rect.bottom());
                break;
            }
            case ReportItem::Kind::Image: {
                const int idx = imageIndex(item);
                if (idx < 0) break;  // no picture: the band prints without it
                const QImage& img = m_doc.image(idx);
                // Scaled to fit the box with its aspect ratio kept; without alignment flags it
                // sits top left, and centring overrides right alignment.
                QSizeF size = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
                double x = r.left();
                double y = r.top();
                if (item.align & Qt::AlignRight) x = r.right() - size.width();
                if (item.align & Qt::AlignHCenter) x = r.left() + (r.width() - size.width()) / 2;
                if (item.align & Qt::AlignBottom) y = r.bottom() - size.height();
                if (item.align & Qt::AlignVCenter) y = r.top() + (r.height() - size.height()) / 2;
                ReportOp op;
                op.kind = ReportOp::Kind::Image;
                op.image = idx;
                op.rect = QRectF(QPointF(x, y), size);
                block.ops.push_back(std::move(op));
                // The band reserves the whole item box, not just the scaled picture's height.
                bottom = std::max(bottom, item.rect.bottom());
                break;
            }
        }
    }
    block.height = std::max(block.height, bottom);
}

int ReportLayouter::imageIndex(const ReportItem& item) {
    if (!item.image.isNull()) return m_doc.addImage(item.image);
    if (item.imagePath.isEmpty()) return -1;
    const auto it = m_images.constFind(item.imagePath);
    if (it != m_images.constEnd()) return *it;
    const QImage img(item.imagePath);
    const int idx = img.isNull() ? -1 : m_doc.addImage(img);
    // Unreadable paths are cached as -1 too, so each path is read once per layout.
    m_images.insert(item.imagePath, idx);
    return idx;
}

void ReportLayouter::place(Block block) {
    // A keep-with-next block waits for the one after it; any other block flushes the whole waiting
    // chain along with itself.
    if (block.isEmpty()) return;
    const bool waits = block.keepWithNext;
    m_pending.push_back(std::move(block));
    if (!waits) flushPending();
}

void ReportLayouter::flushPending() {
    if (m_pending.empty()) return;
    double total = 0;
    for (const Block& b : m_pending) total += b.height;
    const double fresh = m_bodyBottom - m_bodyTop;
    // What must share the page: every waiting band and the start of the last one.
    const double lead = total - m_pending.back().height + std::min(m_pending.back().height, 24.0);
    // A lone block is left to put. Example: body bottom 740, m_y 700, header 20 and detail 30
    // total 50 and fit a fresh page, so both move; a header 20 and detail 880, taller than the
    // body, have lead 44, ending at 744, so they move too, but from m_y 690 they start here and
    // split.
    if (m_pageHasBody && m_pending.size() > 1) {
        if (m_y + total > m_bodyBottom + kEps && total <= fresh)
            newPage();
        else if (m_y + lead > m_bodyBottom + kEps)
            newPage();
    }
    std::vector<Block> blocks;
    blocks.swap(m_pending);
    for (Block& b : blocks) put(b);
}

void ReportLayouter::put(Block& b) {
    auto emitAt = [&](double y) {
        for (ReportOp& op : b.ops) {
            op.rect.translate(0, y);
            m_doc.add(std::move(op));
        }
        m_y = y + b.height;
        m_pageHasBody = true;
        // Marks a group or sub-detail header as printed, which startPage needs before it repeats
        // that header.
        if (b.groupLevel >= 0 && size_t(b.groupLevel) < m_open.size())
            m_open[size_t(b.groupLevel)].headerPlaced = true;
        if (b.subHeader) m_subHeaderPlaced = true;
    };
    if (m_y + b.height <= m_bodyBottom + kEps) {
        emitAt(m_y);
        return;
    }
    const double fresh = m_bodyBottom - m_bodyTop;
    // A block that does not fit moves whole only when it is keepTogether, the page already has
    // body and it fits an empty page; otherwise it splits.
    if (b.keepTogether && m_pageHasBody && b.height <= fresh) {
        newPage();
        emitAt(m_y);
        return;
    }
    putSplit(b);
}

void ReportLayouter::putSplit(Block& b) {
    // Sorted by top so a break moves everything below it; the stable sort keeps the drawing order
    // of ops that start level.
    std::stable_sort(b.ops.begin(), b.ops.end(),
                     [](const ReportOp& a, const ReportOp& c) { return a.rect.top() < c.rect.top(); });
    if (b.groupLevel >= 0 && size_t(b.groupLevel) < m_open.size())
        m_open[size_t(b.groupLevel)].headerPlaced = true;
    if (b.subHeader) m_subHeaderPlaced = true;
    double shift = m_y;
    for (ReportOp& op : b.ops) {
        const double top = op.rect.top() + shift;
        const double bottom = op.rect.bottom() + shift;
        if (bottom > m_bodyBottom + kEps) {
            // Frames and shading drawn around a whole band make no sense cut in two.
            if (op.kind == ReportOp::Kind::Box || op.kind == ReportOp::Kind::Fill) continue;
            // An op already at a body's top is drawn even past the bottom, so an op taller than a
            // page cannot break pages endlessly.
            if (top > m_bodyTop + kEps) {
                newPage();
                // Puts this op at the new body top, and later ops keep their spacing. Example: a
                // shift of 600 takes an op at 150 to 750, past 740; with a body top of 50 the
                // shift becomes -100.
                shift = m_y - op.rect.top();
            }
        }
        op.rect.translate(0, shift);
        m_doc.add(std::move(op));
        m_pageHasBody = true;
    }
    m_y = std::min(b.height + shift, m_bodyBottom);
    m_pageHasBody = true;
}

void ReportLayouter::startPage() {
    m_doc.newPage();
    m_pageOpen = true;
    m_ctx.m_page = m_doc.pageCount();
    // The fixed bands change the row, scope and continued flag; all but the new page number are
    // restored after them.
    const ReportContext saved = m_ctx;
    m_y = m_report.margins.top();
    auto fixed = [&](Block b) {
        for (ReportOp& op : b.ops) {
            op.rect.translate(0, m_y);
            m_doc.add(std::move(op));
        }
        m_y += b.height;
    };
    // Page and title bands print with no row of their own.
    m_ctx.m_row = &m_none;
    m_ctx.m_master = nullptr;
    m_ctx.m_scope = &m_total;
    // The page header prints on later pages, or on the first when asked; the title prints only on
    // page 1, below it.
    if (m_ctx.m_page > 1 || m_report.pageHeaderOnFirstPage) fixed(layoutBand(m_report.pageHeader));
    if (m_ctx.m_page == 1) fixed(layoutBand(m_report.title));
    fixed(layoutBand(m_report.columnHeader));
    for (size_t i = 0; i < m_open.size(); ++i) {
        const ReportGroup& g = m_report.groups.at(qsizetype(i));
        // Only headers already placed repeat, with continued set and the group's first row and
        // totals.
        if (!m_open[i].headerPlaced || !g.repeatHeader) continue;
        m_ctx.m_row = &m_open[i].first;
        m_ctx.m_scope = &m_open[i].scope;
        m_ctx.m_continued = true;
        fixed(layoutBand(g.header));
        m_ctx.m_continued = false;
    }
    if (m_openSub && m_subHeaderPlaced && m_openSub->repeatHeader) {
        m_ctx.m_row = m_subMaster;
        m_ctx.m_master = m_subMaster;
        m_ctx.m_continued = true;
        fixed(layoutBand(m_openSub->header));
        m_ctx.m_continued = false;
    }
    const int page = m_ctx.m_page;
    m_ctx = saved;
    m_ctx.m_page = page;
    // The fixed bands are not checked against the body bottom; the body starts below them.
    m_bodyTop = m_y;
    m_pageHasBody = false;
}

void ReportLayouter::endPage() {
    if (!m_pageOpen) return;
    const ReportContext saved = m_ctx;
    m_ctx.m_row = &m_none;
    m_ctx.m_master = nullptr;
    m_ctx.m_scope = &m_total;
    Block f = layoutBand(m_report.pageFooter);
    for (ReportOp& op : f.ops) {
        // Every footer is drawn at the top measured in run, whatever this page's own footer
        // height.
        op.rect.translate(0, m_footerTop);
        m_doc.add(std::move(op));
    }
    m_ctx = saved;
    m_pageOpen = false;
}

void ReportLayouter::newPage() {
    endPage();
    startPage();
}

void ReportLayouter::resolvePageNumbers() {
    // Example: on page 3 of 12, "Page {page} of {pages}" becomes "Page 3 of 12".
    const QString total = QString::number(m_doc.pageCount());
    for (int i = 0; i < m_doc.pageCount(); ++i) {
        const QString number = QString::number(i + 1);
        for (ReportOp& op : m_doc.page(i)) {
            if (!op.pageTokens) continue;
            op.text.replace(u"{page}"_qs, number);
            op.text.replace(u"{pages}"_qs, total);
        }
    }
}

}  // namespace trelvax
