/*
 * Shows the task list of the store's current resource. TTaskListModel caches the store's tasks()
 * and rebuilds that cache on every task or resource change, queued. It shows a check box, the
 * description and the due date, and colours each row by taskLook. Ticking the box saves the task
 * straight through the store. TTaskList wraps the model in a tree view under a heading that
 * carries the resource name. An event filter on the view and its viewport turns double-clicks, the
 * Delete and Enter keys and the context menu into add, edit and delete request signals, which the
 * owning page acts on.
 */
#include "ttasklist.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>
#include <QVBoxLayout>

#include "plannerstore.h"

namespace trelvax {

TTaskListModel::TTaskListModel(PlannerStore& store, QObject* parent)
    : QAbstractTableModel(parent), m_store(store) {
    // Queued: ticking a box saves the task, and the list must not be reset under the click.
    connect(&m_store, &PlannerStore::tasksChanged, this, &TTaskListModel::reload, Qt::QueuedConnection);
    // A resource change reloads as well, queued the same way.
    connect(&m_store, &PlannerStore::resourceChanged, this, &TTaskListModel::reload, Qt::QueuedConnection);
    reload();
}

void TTaskListModel::reload() {
    // A full reset replaces the cached copy, so indexes held from before it become invalid.
    beginResetModel();
    m_tasks = m_store.tasks();
    endResetModel();
}

int TTaskListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: child indexes have no rows or columns.
    return parent.isValid() ? 0 : int(m_tasks.size());
}
int TTaskListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TTaskListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
        case Done:
            return u"Done"_qs;
        case Description:
            return u"Task"_qs;
        case Due:
            return u"Due"_qs;
    }
    return {};
}

QVariant TTaskListModel::data(const QModelIndex& index, int role) const {
    // The row check keeps stale indexes away from m_tasks.
    if (!index.isValid() || index.row() >= m_tasks.size()) return {};
    const PlannerTask& t = m_tasks[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            if (index.column() == Description) return t.description;
            if (index.column() == Due)
                return t.dueDate.isValid() ? t.dueDate.date().toString(u"M/d/yyyy"_qs) : QString();
            return {};
        case Qt::CheckStateRole:
            return index.column() == Done ? QVariant(t.complete ? Qt::Checked : Qt::Unchecked) : QVariant();
        case Qt::ForegroundRole:
            // Overdue is judged against now(), which is the fixed setNow value when one is set.
            switch (taskLook(t, now())) {
                case TaskLook::Overdue:
                    return QColor(Qt::red);
                case TaskLook::Completed:
                    return QColor(Qt::gray);
                case TaskLook::Normal:
                    return {};
            }
            return {};
        case Qt::FontRole:
            // Bold marks tasks above normal priority that are not yet complete.
            if (t.priority > kTaskNormal && !t.complete) {
                QFont f;
                f.setBold(true);
                return f;
            }
            return {};
        case Qt::ToolTipRole: {
            QString tip = t.description;
            if (!t.details.isEmpty()) tip += u"\n\n"_qs + t.details;
            // A low-priority task with details yields its description, a blank line, the details,
            // a blank line and "Priority: " with its name.
            if (t.priority != kTaskNormal) tip += u"\n\nPriority: "_qs + taskPriorityName(t.priority);
            return tip;
        }
    }
    return {};
}

Qt::ItemFlags TTaskListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only the Done column is checkable; the other cells keep the base flags.
    if (index.column() == Done) f |= Qt::ItemIsUserCheckable;
    return f;
}

bool TTaskListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only check-state changes in the Done column are accepted.
    if (role != Qt::CheckStateRole || index.column() != Done || index.row() >= m_tasks.size()) return false;
    const PlannerTask original = m_tasks[index.row()];
    PlannerTask t = original;
    t.complete = value.toInt() == Qt::Checked;
    // Ticking stamps the current time through wholeSeconds. Unticking keeps the original
    // completedOn.
    t.completedOn = t.complete ? wholeSeconds(QDateTime::currentDateTime()) : original.completedOn;
    // The store re-sorts the list and tells us; the row moves where it now belongs.
    return m_store.saveTask(t, &original) == PlannerStore::SaveResult::Saved;
}

TTaskList::TTaskList(PlannerStore& store, QWidget* parent) : QWidget(parent), m_store(store) {
    setObjectName(u"TaskList"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_heading = new QLabel(this);
    m_heading->setObjectName(u"TaskListHeading"_qs);
    m_heading->setMargin(4);
    m_heading->setStyleSheet(u"QLabel { background: #e6ecf4; font-weight: bold; }"_qs);
    lay->addWidget(m_heading);
    m_view = new QTreeView(this);
    m_view->setObjectName(u"TaskListView"_qs);
    m_view->setRootIsDecorated(false);
    m_view->setAlternatingRowColors(true);
    m_view->setUniformRowHeights(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setToolTip(u"Doubleclick to add new tasks"_qs);
    // The tip is set on the viewport as well, since the tree view's viewport is the widget under
    // the mouse.
    m_view->viewport()->setToolTip(u"Doubleclick to add new tasks"_qs);
    m_model = new TTaskListModel(store, this);
    m_view->setModel(m_model);
    // Done and Due fit their contents and Description takes the rest. Without
    // setStretchLastSection(false) the Due column would also stretch.
    m_view->header()->setStretchLastSection(false);
    m_view->header()->setSectionResizeMode(TTaskListModel::Done, QHeaderView::ResizeToContents);
    m_view->header()->setSectionResizeMode(TTaskListModel::Description, QHeaderView::Stretch);
    m_view->header()->setSectionResizeMode(TTaskListModel::Due, QHeaderView::ResizeToContents);
    // The viewport receives the mouse and context-menu events and the view receives the key
    // presses, so the filter watches both.
    m_view->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    lay->addWidget(m_view, 1);
    connect(&m_store, &PlannerStore::resourceChanged, this, &TTaskList::updateHeading);
    connect(&m_store, &PlannerStore::resourcesChanged, this, &TTaskList::updateHeading);
    updateHeading();
}

void TTaskList::updateHeading() {
    const QString name = m_store.resource().name;
    // An empty resource name gives the plain "Task List" heading.
    m_heading->setText(name.isEmpty() ? u"Task List"_qs : u"Task List - "_qs + name);
}

std::optional<PlannerTask> TTaskList::currentTask() const {
    const QModelIndex i = m_view->currentIndex();
    if (!i.isValid()) return std::nullopt;
    // task(row) uses QList::value, so an out-of-range row yields a default-constructed task.
    return m_model->task(i.row());
}

bool TTaskList::eventFilter(QObject* watched, QEvent* e) {
    // A double-click on empty space asks for a new task. On a row it asks to edit that task,
    // except in the Done column, where the click passes on so the check box toggles as usual.
    if (watched == m_view->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        const QModelIndex i = m_view->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        if (!i.isValid())
            Q_EMIT addTaskRequested();
        else if (i.column() != TTaskListModel::Done)
            Q_EMIT editTaskRequested(m_model->task(i.row()));
        // The event is consumed unless it landed on a valid Done cell.
        return i.column() != TTaskListModel::Done || !i.isValid();
    }
    if (watched == m_view && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const auto t = currentTask();
        // Delete, Return and Enter act only with a current row; otherwise they reach the view.
        if (t && k->key() == Qt::Key_Delete) {
            Q_EMIT deleteTaskRequested(*t);
            return true;
        }
        if (t && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            Q_EMIT editTaskRequested(*t);
            return true;
        }
    }
    if (watched == m_view->viewport() && e->type() == QEvent::ContextMenu) {
        const auto* c = static_cast<QContextMenuEvent*>(e);
        const QModelIndex i = m_view->indexAt(c->pos());
        // A right-click on a row makes it current first, so the menu acts on the row under the
        // cursor.
        if (i.isValid()) m_view->setCurrentIndex(i);
        // The task is captured by value, so the actions act on the row as it was when the menu
        // opened.
        const auto t = i.isValid() ? std::optional<PlannerTask>(m_model->task(i.row())) : std::nullopt;
        QMenu menu(this);
        menu.addAction(u"New Task"_qs, this, [this] { Q_EMIT addTaskRequested(); });
        QAction* edit = menu.addAction(u"Edit Task"_qs, this, [this, t] { Q_EMIT editTaskRequested(*t); });
        QAction* del = menu.addAction(u"Delete Task"_qs, this, [this, t] { Q_EMIT deleteTaskRequested(*t); });
        // Edit and Delete are disabled when no row was hit, so their lambdas reach *t only when a
        // task is present.
        edit->setEnabled(t.has_value());
        del->setEnabled(t.has_value());
        menu.exec(c->globalPos());
        return true;
    }
    // All other events take the normal path.
    return QWidget::eventFilter(watched, e);
}

}  // namespace trelvax
