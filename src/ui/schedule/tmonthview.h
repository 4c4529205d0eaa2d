#pragma once

#include <QDate>
#include <QWidget>

namespace trelvax {

class PlannerStore;

// The month view of the schedule: six weeks from Sunday under the heading "MMMM yyyy", events
// without times, the selected day in red. Clicking a day selects it as the store's date, which
// the day view follows.
class TMonthView : public QWidget {
    Q_OBJECT
public:
    explicit TMonthView(PlannerStore& store, QWidget* parent = nullptr);

    // The month shown (its first day); it follows the store's date.
    QDate month() const { return m_month; }
    void showMonth(const QDate& anyDay);
    // The Sunday the grid starts on.
    QDate gridStart() const;
    // The day drawn at a point; invalid outside the grid.
    QDate dayAt(const QPoint& pos) const;
    QString heading() const { return m_month.toString(u"MMMM yyyy"_qs); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void dayDoubleClicked(const QDate& day);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QRect titleRect() const;
    QRect prevRect() const;
    QRect nextRect() const;
    QRect cellRect(int index) const;
    int gridTop() const;

    PlannerStore& m_store;
    QDate m_month;
};

}  // namespace trelvax
