#pragma once

#include <QAbstractScrollArea>
#include <QDate>
#include <optional>

#include "plannertypes.h"

namespace trelvax {

class PlannerStore;

// The day view of the schedule: one to seven days side by side in half-hour rows with 12-hour
// times, all-day events in a band under the date headings, opened at 7 a.m. It paints from the
// planner store's buffer and follows the store's date.
class TDayView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TDayView(PlannerStore& store, QWidget* parent = nullptr);

    int days() const { return m_days; }
    void setDays(int days);
    QDate firstDay() const;
    int rowHeight() const { return m_rowHeight; }
    // The first half-hour row in sight (14 is 7 a.m.).
    int topRow() const;
    void scrollToRow(int row);

    std::optional<PlannerEvent> selectedEvent() const { return m_selected; }
    // The event drawn at a point of the viewport or the all-day band, if any.
    std::optional<PlannerEvent> eventAt(const QPoint& viewportPos) const;
    // The start a double-click at a point of the viewport would give a new event.
    QDateTime slotAt(const QPoint& viewportPos) const;
    // The date heading: "dddd, MMMM dd, yyyy".
    static QString heading(const QDate& day);

Q_SIGNALS:
    void addEventRequested(const QDateTime& start, bool allDay);
    void editEventRequested(const PlannerEvent& event);
    void deleteEventRequested(const PlannerEvent& event);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class TDayViewHeader;
    void relayout();
    void paintHeader(QPainter& p, const QRect& r);
    int columnLeft(int day) const;
    int columnWidth() const;
    int dayAt(int x) const;
    void select(const std::optional<PlannerEvent>& e);
    std::optional<PlannerEvent> allDayAt(const QPoint& headerPos) const;

    PlannerStore& m_store;
    QWidget* m_header;
    int m_days = 1;
    int m_rowHeight = 20;
    int m_gutter = 60;
    int m_headingHeight = 36;
    int m_allDayRows = 0;
    int m_allDayRowHeight = 18;
    bool m_scrollPending = true;
    std::optional<PlannerEvent> m_selected;
    struct Hit {
        QRect rect;
        PlannerEvent event;
    };
    QList<Hit> m_hits;        // timed events, viewport coordinates (unscrolled)
    QList<Hit> m_allDayHits;  // header coordinates
};

}  // namespace trelvax
