#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "actionids.h"

class QAction;
class QMenu;
class QWidget;

namespace trelvax {

class PageHost;

// One entry of a pop-up menu: a caption and what it runs (an action of the main window by its id,
// or a function of the page), a submenu, or a line.
struct PopupEntry {
    enum Kind { Item, Submenu, Separator } kind = Item;
    QString caption;
    QLatin1String action;           // the main window's action it triggers, or empty
    std::function<void()> run;      // or the page's own command
    std::function<bool()> enabled;  // when the page's command may run (default: always)
    std::function<bool()> visible;  // whether the entry shows at all (default: always)
    QList<PopupEntry> children;
};

namespace popup {
PopupEntry item(const QString& caption, QLatin1String action);
PopupEntry item(const QString& caption, std::function<void()> run, std::function<bool()> enabled = {});
PopupEntry submenu(const QString& caption, const QList<PopupEntry>& children);
PopupEntry separator();
// The entry, shown only while `visible` holds (an entry a setting switches on).
PopupEntry shownWhen(PopupEntry entry, std::function<bool()> visible);
// "Cut", "Copy", "Paste".
QList<PopupEntry> editEntries();
// "Filter" with "Define Filter" and "Clear Filter"; "Locate" with "Locate First" and "Locate Next".
PopupEntry filterMenu(const QString& caption = u"Filter"_qs);
PopupEntry locateMenu();
}  // namespace popup

// Declares a widget's pop-up menu. The menu is built each time it opens, so every entry shows
// the state of what it runs; an entry whose command is not built yet shows disabled.
void attachPopupMenu(QWidget* widget, PageHost& host, QList<PopupEntry> entries);
// The menu as it would open now (tests look at it).
QMenu* buildPopupMenu(QWidget* parent, PageHost& host, const QList<PopupEntry>& entries);

}  // namespace trelvax
