#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <optional>

#include "plannertypes.h"

class QLabel;
class QTreeView;

namespace trelvax {

class PlannerStore;

// The task list's rows: done, description and due date ("M/d/yyyy"), overdue ones red and
// completed ones grey. Ticking the box completes the task in the store.
class TTaskListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Done, Description, Due, ColumnCount };
    explicit TTaskListModel(PlannerStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    PlannerTask task(int row) const { return m_tasks.value(row); }
    // The moment overdue is measured against (now, unless a test fixes it).
    void setNow(const QDateTime& now) { m_now = now; }

private:
    void reload();
    QDateTime now() const { return m_now.isValid() ? m_now : QDateTime::currentDateTime(); }

    PlannerStore& m_store;
    QList<PlannerTask> m_tasks;
    QDateTime m_now;
};

// The task list of the sales person shown, headed by their name.
class TTaskList : public QWidget {
    Q_OBJECT
public:
    explicit TTaskList(PlannerStore& store, QWidget* parent = nullptr);

    QLabel* headingLabel() const { return m_heading; }
    QTreeView* view() const { return m_view; }
    TTaskListModel* model() const { return m_model; }
    std::optional<PlannerTask> currentTask() const;

Q_SIGNALS:
    void addTaskRequested();
    void editTaskRequested(const PlannerTask& task);
    void deleteTaskRequested(const PlannerTask& task);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void updateHeading();

    PlannerStore& m_store;
    QLabel* m_heading;
    QTreeView* m_view;
    TTaskListModel* m_model;
};

}  // namespace trelvax
