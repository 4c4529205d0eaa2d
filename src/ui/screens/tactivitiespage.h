#pragma once

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QPushButton;
class QTabWidget;

namespace trelvax {

class TDataGrid;
class TTrelvaxDM;

// The Activities page: the schedule (a later screen) and the list of quotes and letters between
// two dates, with done ones hidden unless asked for.
class TActivitiesPage : public QWidget {
    Q_OBJECT
public:
    TActivitiesPage(TTrelvaxDM& dm, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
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

Q_SIGNALS:
    void subTabChanged();

private:
    TTrelvaxDM& m_dm;
    QTabWidget* m_tabs;
    TDataGrid* m_grid;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QCheckBox* m_showDone;
    bool m_ascending = false;
};

}  // namespace trelvax
