/*
 * Draws a scrolling planner of one to seven days as 48 half-hour rows, with a header widget above
 * for the date headings and a band of all-day events. relayout() derives sizes from the font,
 * stacks the all-day events into rows, reserves the header's height with viewport margins and sets
 * the scroll range; it runs on store, font, size and show changes. The paint methods record where
 * each event box went, and the mouse, key and menu handlers find events through those records, so
 * hit tests match the last paint. The view does not edit events itself: it emits add, edit and
 * delete requests.
 */
#include "tdayview.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include "daylayout.h"
#include "plannerstore.h"

namespace trelvax {

namespace {
constexpr int kRows = 48;        // half hours
constexpr int kMorningRow = 14;  // 7 a.m.
const QColor kGrid(0xD4, 0xD9, 0xE0);
const QColor kHalfGrid(0xE8, 0xEB, 0xEF);
const QColor kOffHours(0xF4, 0xF5, 0xF7);
const QColor kHeading(0xE6, 0xEC, 0xF4);
const QColor kGutter(0xF7, 0xF8, 0xFA);

QString timeText(const QTime& t) {
    return t.toString(u"h:mm AP"_qs);
}

// Greedy wrap by words into at most `maxLines` lines, the last one elided. Much cheaper than the
// painter's own wrapping, which matters with hundreds of boxes in a week.
QStringList wrapped(const QFontMetrics& fm, const QString& text, int width, int maxLines) {
    QStringList lines;
    if (maxLines <= 0 || width <= 0) return lines;
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QString line;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString candidate = line.isEmpty() ? words[i] : line + u' ' + words[i];
        // The first word of a line is taken even when it is wider than the box; elidedText below
        // cuts it.
        if (line.isEmpty() || fm.horizontalAdvance(candidate) <= width) {
            line = candidate;
            continue;
        }
        // On the last allowed line the rest of the text is joined on and elided: with room for two
        // words per line and two lines, "one two three four five six" gives "one two" and an
        // elided "three four five six".
        if (lines.size() == maxLines - 1) {
            line = candidate + u' ' + QStringList(words.mid(i + 1)).join(u' ');
            break;
        }
        lines << line;
        line = words[i];
    }
    if (!line.isEmpty()) lines << fm.elidedText(line, Qt::ElideRight, width);
    return lines;
}

void paintEventBox(QPainter& p, const QRect& r, const PlannerEvent& e, bool selected, const QString& time,
                   const QFont& bold, const QFont& normal) {
    const QColor fill = eventCategoryColour(e.category);
    p.fillRect(r, fill);
    // A 4-pixel stripe in a darker shade marks the left edge; `inner` starts 7 pixels in to clear
    // it.
    p.fillRect(QRect(r.left(), r.top(), 4, r.height()), fill.darker(160));
    p.setPen(QPen(selected ? QColor(0x20, 0x40, 0x80) : fill.darker(135), selected ? 2 : 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    const QRect inner = r.adjusted(7, 1, -3, -1);
    if (inner.width() <= 4) return;
    // Lines are elided to the box and drawn at their baseline: the painter's own wrapping and
    // aligning cost too much with hundreds of boxes in a week.
    const QFontMetrics bfm(bold), nfm(normal);
    const int lineH = nfm.height();
    // Room is the count of whole text lines that fit, at least one, so a short box still shows its
    // first line.
    int room = std::max(1, inner.height() / lineH);
    int y = inner.top() + nfm.ascent();
    if (!time.isEmpty()) {
        p.setFont(bold);
        p.drawText(QPoint(inner.left(), y), bfm.elidedText(time, Qt::ElideRight, inner.width()));
        // With room for one line only, the description follows the time on that line when more
        // than 10 pixels are left.
        if (room == 1) {
            const int tw = bfm.horizontalAdvance(time) + 6;
            if (inner.width() - tw > 10) {
                p.setFont(normal);
                p.drawText(QPoint(inner.left() + tw, y),
                           nfm.elidedText(e.description, Qt::ElideRight, inner.width() - tw));
            }
            return;
        }
        y += lineH;
        --room;
    }
    p.setFont(normal);
    // The location takes the last line only when at least two lines fit, so the description always
    // keeps one.
    const bool withPlace = !e.location.isEmpty() && room >= 2;
    QStringList lines = wrapped(nfm, e.description, inner.width(), withPlace ? room - 1 : room);
    if (withPlace) lines << nfm.elidedText(e.location, Qt::ElideRight, inner.width());
    for (const QString& l : lines) {
        p.drawText(QPoint(inner.left(), y), l);
        y += lineH;
    }
}
}  // namespace

// The date headings and the all-day band above the scrolled rows.
class TDayViewHeader : public QWidget {
public:
    explicit TDayViewHeader(TDayView* view) : QWidget(view), m_view(view) {
        setToolTip(u"Doubleclick to add new events"_qs);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        m_view->paintHeader(p, rect());
    }
    void mousePressEvent(QMouseEvent* e) override {
        // A press away from every all-day box selects nothing, which clears the selection.
        m_view->select(m_view->allDayAt(e->position().toPoint()));
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        const QPoint pos = e->position().toPoint();
        if (const auto ev = m_view->allDayAt(pos)) {
            Q_EMIT m_view->editEventRequested(*ev);
            return;
        }
        const int day = m_view->dayAt(pos.x());
        // A double-click on an empty part of a day's heading asks for a new all-day event on that
        // day; in the gutter dayAt gives -1 and nothing happens.
        if (day >= 0) Q_EMIT m_view->addEventRequested(m_view->firstDay().addDays(day).startOfDay(), true);
    }

private:
    TDayView* m_view;
};

TDayView::TDayView(PlannerStore& store, QWidget* parent) : QAbstractScrollArea(parent), m_store(store) {
    setObjectName(u"DayView"_qs);
    m_header = new TDayViewHeader(this);
    viewport()->setToolTip(u"Doubleclick to add new events"_qs);
    setToolTip(u"Doubleclick to add new events"_qs);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The viewport paints in scrolled coordinates, so each change of the scroll value needs a
    // repaint.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
    connect(&m_store, &PlannerStore::dateChanged, this, &TDayView::relayout);
    connect(&m_store, &PlannerStore::eventsChanged, this, &TDayView::relayout);
    // A different resource brings different events, so the selection is dropped before the
    // relayout.
    connect(&m_store, &PlannerStore::resourceChanged, this, [this] {
        m_selected.reset();
        relayout();
    });
    relayout();
}

QString TDayView::heading(const QDate& day) {
    return day.toString(u"dddd, MMMM dd, yyyy"_qs);
}

QDate TDayView::firstDay() const {
    return m_store.date();
}

void TDayView::setDays(int days) {
    // Example: 10 becomes 7; an unchanged count skips the relayout.
    days = std::clamp(days, 1, 7);
    if (days == m_days) return;
    m_days = days;
    relayout();
}

int TDayView::topRow() const {
    return m_rowHeight > 0 ? verticalScrollBar()->value() / m_rowHeight : 0;
}

void TDayView::scrollToRow(int row) {
    verticalScrollBar()->setValue(row * m_rowHeight);
}

int TDayView::columnWidth() const {
    // At least 1, so dayAt never divides by zero; pixels left over by the integer division stay at
    // the right edge.
    return std::max(1, (viewport()->width() - m_gutter) / m_days);
}

int TDayView::columnLeft(int day) const {
    return m_gutter + day * columnWidth();
}

int TDayView::dayAt(int x) const {
    if (x < m_gutter) return -1;
    // An x in those leftover pixels still maps to the last day.
    return std::min(m_days - 1, (x - m_gutter) / columnWidth());
}

void TDayView::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) relayout();
}

void TDayView::relayout() {
    const QFontMetrics fm(font());
    // Rows are at least 20 pixels high; the gutter fits the widest time label plus 14 pixels, and
    // the heading fits two text lines.
    m_rowHeight = std::max(20, fm.height() + 6);
    m_gutter = fm.horizontalAdvance(u"12:00 AM"_qs) + 14;
    m_headingHeight = fm.height() * 2 + 10;
    m_allDayRowHeight = fm.height() + 4;
    // All-day events stack in rows across the days shown.
    const QDate first = firstDay(), last = first.addDays(m_days - 1);
    m_allDayRows = 0;
    QList<int> rowEnds;  // last day taken in each row
    for (const PlannerEvent& e : m_store.events(first, last)) {
        if (!e.allDay) continue;
        // Events are clipped to the days shown: one that began before the first day starts at
        // column 0.
        const int from = int(first.daysTo(std::max(first, e.firstDay())));
        // Greedy packing: each event goes into the first row whose last taken day is before its
        // start. With three days, A on days 0 to 1 takes row 0, B on day 1 finds row 0 busy and
        // opens row 1, and C on day 2 fits row 0 again: two rows. paintHeader repeats this in the
        // same event order, so the drawn rows match.
        int row = 0;
        while (row < rowEnds.size() && rowEnds[row] >= from) ++row;
        const int to = int(first.daysTo(std::min(last, e.lastDay())));
        if (row == rowEnds.size())
            rowEnds << to;
        else
            rowEnds[row] = to;
    }
    m_allDayRows = int(rowEnds.size());
    // The header is the heading plus each all-day row and a 4-pixel gap, or the heading alone when
    // there are none.
    const int headerHeight = m_headingHeight + (m_allDayRows > 0 ? m_allDayRows * m_allDayRowHeight + 4 : 0);
    // The top margin reserves that height so the viewport starts below the header.
    setViewportMargins(0, headerHeight, 0, 0);
    const int fw = frameWidth();
    // The header spans the inside of the frame, less the scroll bar's width while it is shown.
    m_header->setGeometry(
        fw, fw, width() - 2 * fw - (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0),
        headerHeight);
    verticalScrollBar()->setSingleStep(m_rowHeight);
    verticalScrollBar()->setPageStep(viewport()->height());
    // The range covers the 48 rows less one viewport: 24-pixel rows and a 600-pixel viewport give
    // 0 to 552.
    verticalScrollBar()->setRange(0, std::max(0, kRows * m_rowHeight - viewport()->height()));
    // A selected event that was deleted or moved out of sight is no longer selected.
    if (m_selected) {
        bool still = false;
        for (const PlannerEvent& e : m_store.events(first, last))
            still = still || e.recordId == m_selected->recordId;
        if (!still) m_selected.reset();
    }
    m_header->update();
    viewport()->update();
}

void TDayView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // Column widths, header width and scroll range all depend on the size.
    relayout();
}

void TDayView::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    relayout();
    // The scroll comes after relayout so that the row height is current, and happens once while
    // pending.
    if (m_scrollPending) {
        m_scrollPending = false;
        scrollToRow(kMorningRow);
    }
}

void TDayView::paintHeader(QPainter& p, const QRect& r) {
    p.fillRect(r, palette().base());
    p.fillRect(QRect(0, 0, r.width(), m_headingHeight), kHeading);
    const QDate first = firstDay(), today = QDate::currentDate();
    const int w = columnWidth();
    QFont bold = font();
    bold.setBold(true);
    for (int d = 0; d < m_days; ++d) {
        const QDate day = first.addDays(d);
        const QRect cell(columnLeft(d), 0, w, m_headingHeight);
        p.setFont(day == today ? bold : font());
        const QFontMetrics cfm(p.font());
        QString text = heading(day);
        // Too narrow for one line: the weekday above the date.
        if (cfm.horizontalAdvance(text) > w - 8) {
            text = day.toString(u"dddd"_qs) + u'\n' + day.toString(u"MMMM dd, yyyy"_qs);
            // When even the long date does not fit, the numeric date goes under the weekday.
            if (cfm.horizontalAdvance(day.toString(u"MMMM dd, yyyy"_qs)) > w - 8)
                text = day.toString(u"dddd"_qs) + u'\n' + day.toString(u"M/d/yyyy"_qs);
        }
        p.setPen(Qt::black);
        p.drawText(cell.adjusted(4, 2, -4, -2), Qt::AlignCenter, text);
        p.setPen(kGrid);
        p.drawLine(cell.left(), 0, cell.left(), r.height());
    }
    p.setFont(font());
    p.setPen(kGrid);
    p.drawLine(0, m_headingHeight - 1, r.width(), m_headingHeight - 1);
    p.drawLine(0, r.height() - 1, r.width(), r.height() - 1);
    // With no all-day events the hit list is emptied, so old boxes can no longer be clicked.
    if (m_allDayRows == 0) {
        m_allDayHits.clear();
        return;
    }
    p.setPen(Qt::darkGray);
    p.drawText(QRect(0, m_headingHeight, m_gutter - 6, m_allDayRowHeight + 2),
               Qt::AlignRight | Qt::AlignVCenter, u"All day"_qs);
    // Same rows as in relayout(), now drawn.
    const QDate last = first.addDays(m_days - 1);
    QList<int> rowEnds;
    m_allDayHits.clear();
    QFont small = font();
    for (const PlannerEvent& e : m_store.events(first, last)) {
        if (!e.allDay) continue;
        const int from = int(first.daysTo(std::max(first, e.firstDay())));
        const int to = int(first.daysTo(std::min(last, e.lastDay())));
        int row = 0;
        while (row < rowEnds.size() && rowEnds[row] >= from) ++row;
        if (row == rowEnds.size())
            rowEnds << to;
        else
            rowEnds[row] = to;
        // The box spans from its first to its last shown day, 2 pixels in from each side.
        const QRect box(columnLeft(from) + 2, m_headingHeight + 2 + row * m_allDayRowHeight,
                        (to - from + 1) * w - 4, m_allDayRowHeight - 2);
        paintEventBox(p, box, e, m_selected && m_selected->recordId == e.recordId, {}, small, small);
        // Hits are in header coordinates, the same ones TDayViewHeader passes to allDayAt.
        m_allDayHits.append({box, e});
    }
}

std::optional<PlannerEvent> TDayView::allDayAt(const QPoint& pos) const {
    for (const Hit& h : m_allDayHits)
        if (h.rect.contains(pos)) return h.event;
    return std::nullopt;
}

void TDayView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const int scroll = verticalScrollBar()->value();
    const int vw = viewport()->width(), vh = viewport()->height();
    p.fillRect(viewport()->rect(), palette().base());
    // From here on, drawing uses content coordinates: a row's y is its index times the row height,
    // whatever the scroll.
    p.translate(0, -scroll);
    const int w = columnWidth();
    const int firstRow = std::max(0, scroll / m_rowHeight),
              lastRow = std::min(kRows - 1, (scroll + vh) / m_rowHeight);
    // Hours outside the working day are shaded.
    for (int row = firstRow; row <= lastRow; ++row) {
        const int y = row * m_rowHeight;
        // Rows 16 and 34 are 8:00 and 17:00, since each row is half an hour.
        if (row < 16 || row >= 34) p.fillRect(QRect(m_gutter, y, vw - m_gutter, m_rowHeight), kOffHours);
        p.setPen(row % 2 ? kGrid : kHalfGrid);
        p.drawLine(m_gutter, y + m_rowHeight - 1, vw, y + m_rowHeight - 1);
    }
    p.fillRect(QRect(0, 0, m_gutter, kRows * m_rowHeight), kGutter);
    p.setPen(kGrid);
    p.drawLine(m_gutter - 1, 0, m_gutter - 1, kRows * m_rowHeight);
    for (int d = 1; d < m_days; ++d) p.drawLine(columnLeft(d), 0, columnLeft(d), kRows * m_rowHeight);
    p.setPen(QColor(0x55, 0x5B, 0x66));
    for (int row = firstRow; row <= lastRow; ++row) {
        if (row % 2) continue;
        const QRect label(0, row * m_rowHeight, m_gutter - 6, m_rowHeight);
        p.drawText(label, Qt::AlignRight | Qt::AlignVCenter, timeText(QTime(row / 2, 0)));
    }

    QFont bold = font(), normal = font();
    bold.setBold(true);
    // m_hits is rebuilt on every paint and keeps the boxes in drawing order.
    m_hits.clear();
    const QDate first = firstDay();
    const QList<PlannerEvent> shown = m_store.events(first, first.addDays(m_days - 1));
    for (int d = 0; d < m_days; ++d) {
        const QDate day = first.addDays(d);
        for (const DaySlot& s : layOutDay(shown, day)) {
            // Minutes become pixels at one row per 30 minutes: 9:30, which is 570 minutes, with
            // 24-pixel rows gives y 456.
            const int top = s.from * m_rowHeight / 30;
            const int bottom = s.to * m_rowHeight / 30;
            if (bottom < scroll || top > scroll + vh) {
                // Boxes out of view still get an entry, with an empty rectangle that contains no
                // point.
                m_hits.append({QRect(), s.event});
                continue;
            }
            // Overlapping events share the column width less 6 pixels, and each box is at least 8
            // pixels high.
            const int colW = (w - 6) / s.columns;
            const QRect box(columnLeft(d) + 2 + s.column * colW, top + 1, colW - 2,
                            std::max(bottom - top - 2, 8));
            const bool sel = m_selected && m_selected->recordId == s.event.recordId;
            paintEventBox(p, box, s.event, sel, timeText(s.event.start.time()), bold, normal);
            m_hits.append({box, s.event});
        }
        if (day == QDate::currentDate()) {
            // The current-time line uses the same minutes-to-pixels scale as the boxes.
            const int y = QTime::currentTime().msecsSinceStartOfDay() / 60000 * m_rowHeight / 30;
            p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 2));
            p.drawLine(columnLeft(d), y, columnLeft(d) + w, y);
        }
    }
}

std::optional<PlannerEvent> TDayView::eventAt(const QPoint& pos) const {
    // Hits are stored in content coordinates, so the scroll value is added to the viewport point.
    const QPoint at(pos.x(), pos.y() + verticalScrollBar()->value());
    // Later boxes are drawn on top.
    for (auto it = m_hits.crbegin(); it != m_hits.crend(); ++it)
        if (it->rect.contains(at)) return it->event;
    return std::nullopt;
}

QDateTime TDayView::slotAt(const QPoint& pos) const {
    // The gutter maps to the first day and rows are clamped to the day, each a half hour: with
    // 24-pixel rows, a content y of 250 is row 10, 5:00.
    const int day = std::max(0, dayAt(pos.x()));
    const int row = std::clamp((pos.y() + verticalScrollBar()->value()) / m_rowHeight, 0, kRows - 1);
    return QDateTime(firstDay().addDays(day), QTime(row / 2, row % 2 ? 30 : 0));
}

void TDayView::select(const std::optional<PlannerEvent>& e) {
    m_selected = e;
    m_header->update();
    viewport()->update();
}

void TDayView::mousePressEvent(QMouseEvent* e) {
    setFocus();
    select(eventAt(e->position().toPoint()));
}

void TDayView::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (const auto ev = eventAt(pos)) {
        Q_EMIT editEventRequested(*ev);
        return;
    }
    if (pos.x() >= m_gutter) Q_EMIT addEventRequested(slotAt(pos), false);
}

void TDayView::keyPressEvent(QKeyEvent* e) {
    // Delete and Return/Enter act on the selected event; other keys, and these keys without a
    // selection, go to the scroll area.
    if (m_selected && e->key() == Qt::Key_Delete) {
        Q_EMIT deleteEventRequested(*m_selected);
        return;
    }
    if (m_selected && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        Q_EMIT editEventRequested(*m_selected);
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void TDayView::contextMenuEvent(QContextMenuEvent* e) {
    // The event's position is in the view's own coordinates; it is mapped to the viewport before
    // the hit test.
    const bool onViewport = viewport()->geometry().contains(e->pos());
    const QPoint vp = viewport()->mapFrom(this, e->pos());
    const auto ev = onViewport ? eventAt(vp) : std::nullopt;
    if (ev) select(ev);
    QMenu menu(this);
    // Outside the viewport, New Event proposes 9:00 on the first day.
    const QDateTime slot = onViewport ? slotAt(vp) : firstDay().startOfDay().addSecs(9 * 3600);
    menu.addAction(u"New Event"_qs, this, [this, slot] { Q_EMIT addEventRequested(slot, false); });
    QAction* edit = menu.addAction(u"Edit Event"_qs, this, [this, ev] { Q_EMIT editEventRequested(*ev); });
    QAction* del = menu.addAction(u"Delete Event"_qs, this, [this, ev] { Q_EMIT deleteEventRequested(*ev); });
    // Edit and Delete are enabled only with an event under the pointer, so their lambdas
    // dereference ev only when it holds one.
    edit->setEnabled(ev.has_value());
    del->setEnabled(ev.has_value());
    menu.exec(e->globalPos());
}

}  // namespace trelvax
