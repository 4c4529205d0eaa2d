/*
 * Turns declarative PopupEntry lists into QMenus. The popup helpers build entries. fill() walks
 * them recursively, linking each item either to a main-window action looked up through PageHost or
 * to a page function. attachPopupMenu rebuilds the whole menu on every right-click, so enabled and
 * visible states are evaluated at that moment.
 */
#include "popupmenu.h"

#include <QAction>
#include <QMenu>

#include "tdatagrid.h"
#include "tpage.h"

namespace trelvax {

namespace popup {
PopupEntry item(const QString& caption, QLatin1String action) {
    PopupEntry e;
    e.caption = caption;
    e.action = action;
    return e;
}
PopupEntry item(const QString& caption, std::function<void()> run, std::function<bool()> enabled) {
    PopupEntry e;
    e.caption = caption;
    e.run = std::move(run);
    e.enabled = std::move(enabled);
    return e;
}
PopupEntry submenu(const QString& caption, const QList<PopupEntry>& children) {
    PopupEntry e;
    e.kind = PopupEntry::Submenu;
    e.caption = caption;
    e.children = children;
    return e;
}
PopupEntry separator() {
    PopupEntry e;
    e.kind = PopupEntry::Separator;
    return e;
}
PopupEntry shownWhen(PopupEntry entry, std::function<bool()> visible) {
    entry.visible = std::move(visible);
    return entry;
}
QList<PopupEntry> editEntries() {
    return {item(u"Cut"_qs, act::EditCut), item(u"Copy"_qs, act::EditCopy),
            item(u"Paste"_qs, act::EditPaste)};
}
PopupEntry filterMenu(const QString& caption) {
    return submenu(
        caption, {item(u"Define Filter"_qs, act::FilterMaster), item(u"Clear Filter"_qs, act::FilterClear)});
}
PopupEntry locateMenu() {
    return submenu(u"Locate"_qs, {item(u"Locate First"_qs, act::ViewLocateFirst),
                                  item(u"Locate Next"_qs, act::ViewLocateNext)});
}
}  // namespace popup

namespace {
void fill(QMenu* menu, PageHost& host, const QList<PopupEntry>& entries) {
    for (const PopupEntry& e : entries) {
        // The visibility predicate is checked on every build. A hidden submenu is skipped together
        // with all its children.
        if (e.visible && !e.visible()) continue;
        switch (e.kind) {
            case PopupEntry::Separator:
                menu->addSeparator();
                break;
            case PopupEntry::Submenu:
                // Recurses into the submenu that addMenu creates inside this menu, so nested
                // entries follow the same rules.
                fill(menu->addMenu(e.caption), host, e.children);
                break;
            case PopupEntry::Item: {
                QAction* a = menu->addAction(e.caption);
                if (!e.action.isEmpty()) {
                    QAction* target = host.action(e.action);
                    // The copy is enabled only when the main-window action exists, is enabled, and
                    // its command has been built. A missing action leaves a disabled, unconnected
                    // item.
                    a->setEnabled(target && target->isEnabled() && host.commandBuilt(e.action));
                    // Triggering the popup item triggers the main action, so the main action's own
                    // handlers run.
                    if (target) QObject::connect(a, &QAction::triggered, target, &QAction::trigger);
                } else {
                    // A function entry without run stays disabled. Without an enabled predicate it
                    // counts as always enabled.
                    a->setEnabled(e.run && (!e.enabled || e.enabled()));
                    // The menu is the connection's context, so the connection ends when the menu
                    // is deleted.
                    if (e.run) QObject::connect(a, &QAction::triggered, menu, e.run);
                }
                break;
            }
        }
    }
}
}  // namespace

QMenu* buildPopupMenu(QWidget* parent, PageHost& host, const QList<PopupEntry>& entries) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(u"PopupMenu"_qs);
    fill(menu, host, entries);
    return menu;
}

void attachPopupMenu(QWidget* widget, PageHost& host, QList<PopupEntry> entries) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    // The lambda copies the entries but holds host by reference, so host must outlive the widget.
    QObject::connect(widget, &QWidget::customContextMenuRequested, widget,
                     [widget, &host, entries = std::move(entries)](const QPoint& pos) {
                         // A right-click on a row makes it the current one first.
                         if (auto* grid = qobject_cast<TDataGrid*>(widget)) {
                             const QModelIndex idx = grid->indexAt(pos);
                             if (idx.isValid()) grid->setCurrentIndex(idx);
                             grid->setFocus();
                         }
                         QMenu* menu = buildPopupMenu(widget, host, entries);
                         // Each right-click builds a new menu, and WA_DeleteOnClose frees it once
                         // it closes, so menus do not pile up on the widget.
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         QWidget* at = widget;
                         // For scroll areas Qt reports the position in viewport coordinates, so it
                         // is mapped from the viewport.
                         if (auto* view = qobject_cast<QAbstractScrollArea*>(widget)) at = view->viewport();
                         menu->popup(at->mapToGlobal(pos));
                     });
}

}  // namespace trelvax
