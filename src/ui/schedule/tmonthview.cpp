/*
 * Draws one month as a grid of six weeks of seven days, starting on a Sunday. Clicks,
 * double-clicks, wheel turns and keys change the store's date. The store's date is the selected
 * day: input that moves it calls setDate, and the dateChanged connection then calls showMonth,
 * which moves m_month to that date's month; changes to events and resources only repaint. The
 * title bar, arrow boxes, weekday row and cells are all computed from the current widget size on
 * every call, so painting and hit testing always agree. Each paint asks the store once for the
 * events of all 42 days shown.
 */
#include "tmonthview.h"

#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include "plannerstore.h"

namespace trelvax {

namespace {
const QColor kGrid(0xD4, 0xD9, 0xE0);
const QColor kTitle(0xE6, 0xEC, 0xF4);
const QColor kToday(0xFF, 0xF8, 0xD6);
const QColor kOtherMonth(0xF4, 0xF5, 0xF7);
const QColor kSelected(0xD0, 0x10, 0x10);
}  // namespace

TMonthView::TMonthView(PlannerStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(u"MonthView"_qs);
    setToolTip(u"Click to select a date"_qs);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // m_month always holds the first day of a month.
    m_month = QDate(store.date().year(), store.date().month(), 1);
    connect(&m_store, &PlannerStore::dateChanged, this, [this](const QDate& d) { showMonth(d); });
    connect(&m_store, &PlannerStore::eventsChanged, this, qOverload<>(&QWidget::update));
    connect(&m_store, &PlannerStore::resourceChanged, this, qOverload<>(&QWidget::update));
}

// Room for about five full weekday names across and 22 text lines down; the minimum allows nine
// abbreviations and 12 lines.
QSize TMonthView::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(u"Wednesday"_qs) * 5, fm.height() * 22};
}

QSize TMonthView::minimumSizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(u"Wed"_qs) * 9, fm.height() * 12};
}

// Both branches repaint, because the selected day may have moved inside the month already shown.
void TMonthView::showMonth(const QDate& anyDay) {
    const QDate m(anyDay.year(), anyDay.month(), 1);
    if (m == m_month) {
        update();
        return;
    }
    m_month = m;
    update();
}

// Example: 1 March 2024 is a Friday (dayOfWeek 5), so the grid starts five days earlier, on Sunday
// 25 February.
QDate TMonthView::gridStart() const {
    // Weeks start on Sunday (dayOfWeek 7).
    return m_month.addDays(-(m_month.dayOfWeek() % 7));
}

// The title bar spans the full width and is two text lines tall.
QRect TMonthView::titleRect() const {
    return QRect(0, 0, width(), fontMetrics().height() * 2);
}
// Each arrow box is a little wider than the title is tall and sits 2 px below its top; this one
// starts 4 px in from the left edge.
QRect TMonthView::prevRect() const {
    const QRect t = titleRect();
    return QRect(t.left() + 4, t.top() + 2, t.height() + 4, t.height() - 4);
}
// This box mirrors prevRect: its right edge ends 4 px in from the right edge.
QRect TMonthView::nextRect() const {
    const QRect t = titleRect();
    return QRect(t.right() - t.height() - 8, t.top() + 2, t.height() + 4, t.height() - 4);
}
// The grid starts below the title and the weekday-name row, which is one line tall plus 6 px,
// matching namesTop in paintEvent.
int TMonthView::gridTop() const {
    return titleRect().bottom() + 1 + fontMetrics().height() + 6;
}

// Multiplying before dividing spreads the leftover pixels so the cells tile exactly. Example:
// width 703 gives column edges 0, 100, 200, 301, 401, 502, 602, 703. Index 9 is row 1, column 2.
QRect TMonthView::cellRect(int index) const {
    const int top = gridTop();
    const int col = index % 7, row = index / 7;
    const int x0 = col * width() / 7, x1 = (col + 1) * width() / 7;
    const int y0 = top + row * (height() - top) / 6, y1 = top + (row + 1) * (height() - top) / 6;
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// Points above the grid give an invalid date. Below gridTop the cells cover the whole widget, so
// each point there falls in exactly one of the 42 cells.
QDate TMonthView::dayAt(const QPoint& pos) const {
    if (pos.y() < gridTop()) return {};
    for (int i = 0; i < 42; ++i)
        if (cellRect(i).contains(pos)) return gridStart().addDays(i);
    return {};
}

void TMonthView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The widget is set to paint opaquely, so each paint must first cover the whole area.
    p.fillRect(rect(), palette().base());
    const QFontMetrics fm(font());
    QFont bold = font();
    bold.setBold(true);
    QFont big = bold;
    big.setPointSizeF(font().pointSizeF() * 1.15);

    // Heading with the arrows to the months before and after.
    const QRect title = titleRect();
    p.fillRect(title, kTitle);
    p.setFont(big);
    p.setPen(Qt::black);
    p.drawText(title, Qt::AlignCenter, heading());
    p.drawText(prevRect(), Qt::AlignCenter, u"\u25C0"_qs);
    p.drawText(nextRect(), Qt::AlignCenter, u"\u25B6"_qs);

    // Weekday names, Sunday first.
    p.setFont(font());
    const int namesTop = title.bottom() + 1;
    for (int c = 0; c < 7; ++c) {
        const QRect r(c * width() / 7, namesTop, width() / 7, fm.height() + 6);
        const QDate sample = QDate(2024, 3, 10).addDays(c);  // a Sunday
        // Full names are used only when a column is wider than "Wednesday" plus 8 px; otherwise
        // the abbreviations are used.
        const QString name = r.width() > fm.horizontalAdvance(u"Wednesday"_qs) + 8
                                 ? sample.toString(u"dddd"_qs)
                                 : sample.toString(u"ddd"_qs);
        p.setPen(QColor(0x55, 0x5B, 0x66));
        p.drawText(r, Qt::AlignCenter, name);
    }

    const QDate start = gridStart(), today = QDate::currentDate(), selected = m_store.date();
    // Fetched once per paint for the grid's first through last day, then filtered per day with
    // occursOn.
    const QList<PlannerEvent> events = m_store.events(start, start.addDays(41));
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.9);
    const QFontMetrics sfm(small);
    for (int i = 0; i < 42; ++i) {
        const QDate day = start.addDays(i);
        const QRect cell = cellRect(i);
        const bool inMonth = day.month() == m_month.month();
        // Today's colour wins over the in-month colour, which wins over the other-month shade.
        p.fillRect(cell, day == today ? kToday : inMonth ? palette().base().color() : kOtherMonth);
        p.setPen(kGrid);
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        const QRect number(cell.left() + 3, cell.top() + 1, cell.width() - 6, fm.height());
        p.setFont(day == selected ? bold : font());
        p.setPen(day == selected ? kSelected : inMonth ? Qt::black : Qt::gray);
        p.drawText(number, Qt::AlignLeft | Qt::AlignVCenter, QString::number(day.day()));
        // The day's events, titles only; what does not fit is counted.
        p.setFont(small);
        int y = number.bottom() + 2;
        const int lineH = sfm.height() + 1;
        QList<const PlannerEvent*> onDay;
        for (const PlannerEvent& e : events)
            if (e.occursOn(day)) onDay << &e;
        // The number of whole event lines that fit between the day number and 2 px above the cell
        // bottom, never negative.
        const int room = std::max(0, (cell.bottom() - 2 - y) / lineH);
        for (int k = 0; k < onDay.size() && k < room; ++k) {
            // When the events overflow, the last line that fits shows a count instead. Example:
            // room 3 and 5 events gives two titles, then "+3 more" (5 - 3 + 1).
            const bool last = k == room - 1 && onDay.size() > room;
            const QRect line(cell.left() + 3, y, cell.width() - 6, lineH - 1);
            if (last) {
                p.setPen(Qt::darkGray);
                p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                           QStringLiteral("+%1 more").arg(onDay.size() - room + 1));
                break;
            }
            const PlannerEvent& e = *onDay[k];
            p.fillRect(line, eventCategoryColour(e.category));
            p.setPen(Qt::black);
            p.drawText(line.adjusted(3, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       sfm.elidedText(e.description, Qt::ElideRight, line.width() - 5));
            y += lineH;
        }
        // The red frame is drawn after the event lines so that it sits on top of them.
        if (day == selected) {
            p.setPen(QPen(kSelected, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell.adjusted(1, 1, -1, -1));
        }
    }
}

void TMonthView::mousePressEvent(QMouseEvent* e) {
    // Taking focus on click lets the arrow keys work afterwards.
    setFocus();
    const QPoint pos = e->position().toPoint();
    if (prevRect().contains(pos)) {
        // addMonths clamps the day to the month's length, so 31 March goes back to 29 February
        // 2024.
        m_store.setDate(m_store.date().addMonths(-1));
        return;
    }
    if (nextRect().contains(pos)) {
        m_store.setDate(m_store.date().addMonths(1));
        return;
    }
    const QDate day = dayAt(pos);
    if (day.isValid()) {
        // A grey day from the month before or after becomes the store's date too, and showMonth
        // then switches the grid to that month.
        m_store.setDate(day);
        update();
    }
}

void TMonthView::mouseDoubleClickEvent(QMouseEvent* e) {
    const QDate day = dayAt(e->position().toPoint());
    if (day.isValid()) Q_EMIT dayDoubleClicked(day);
}

void TMonthView::wheelEvent(QWheelEvent* e) {
    // One step per 120 units of wheel delta; smaller deltas give 0 and are dropped, not added up.
    // Turning the wheel up (positive) goes back one month per step.
    const int steps = e->angleDelta().y() / 120;
    if (steps != 0) m_store.setDate(m_store.date().addMonths(-steps));
}

void TMonthView::keyPressEvent(QKeyEvent* e) {
    const QDate d = m_store.date();
    switch (e->key()) {
        case Qt::Key_Left:
            m_store.setDate(d.addDays(-1));
            break;
        case Qt::Key_Right:
            m_store.setDate(d.addDays(1));
            break;
        case Qt::Key_Up:
            m_store.setDate(d.addDays(-7));
            break;
        case Qt::Key_Down:
            m_store.setDate(d.addDays(7));
            break;
        case Qt::Key_PageUp:
            m_store.setDate(d.addMonths(-1));
            break;
        case Qt::Key_PageDown:
            m_store.setDate(d.addMonths(1));
            break;
        case Qt::Key_Home:
            m_store.setDate(QDate::currentDate());
            break;
        default:
            // Keys not handled here go to the base class, and no repaint happens.
            QWidget::keyPressEvent(e);
            return;
    }
    update();
}

}  // namespace trelvax
