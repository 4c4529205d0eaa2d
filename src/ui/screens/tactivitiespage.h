#pragma once

#include "tpage.h"

class QCheckBox;
class QDateEdit;

namespace trelvax {

class TDataGrid;
class TNamedTabs;
class TSchedulePage;

// The Activities page: the sales person's schedule, and the list of quotes and letters between
// two dates, with done ones hidden unless asked for.
class TActivitiesPage : public TPage {
    Q_OBJECT
public:
    TActivitiesPage(PageHost& host, QWidget* parent = nullptr);

    TNamedTabs* tabs() const { return m_tabs; }
    TSchedulePage* schedulePage() const { return m_schedule; }
    TDataGrid* grid() const { return m_grid; }
    QDateEdit* fromEdit() const { return m_from; }
    QDateEdit* toEdit() const { return m_to; }
    QCheckBox* showDone() const { return m_showDone; }
    bool scheduleShown() const;
    bool ascending() const { return m_ascending; }

    void setRange(const QDate& from, const QDate& to);
    // Re-runs the list with the dates shown.
    void refreshList();
    void setShowDone(bool on);
    // The list in the other date order.
    void reverseOrder();
    // The "Email" button: a new message to the address, or a message why there is none.
    void mailContact(const QString& address);
    // The sub-tab of "SQTab"/"Default": 0 the schedule, 1 the list.
    void showDefaultTab(int which);

    PageSetup setup() const override;
    void pageShown() override;
    DataView* navigatorView() const override;
    DataView* countView() const override;
    bool showDetails() override;
    // The schedule prints from the day selected in the month view, the list over its dates.
    void prepareReport(ReportOptions& options) const override;
    void reportClosed() override;

private:
    TNamedTabs* m_tabs;
    TSchedulePage* m_schedule;
    TDataGrid* m_grid;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QCheckBox* m_showDone;
    bool m_ascending = false;
};

}  // namespace trelvax
