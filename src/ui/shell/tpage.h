#pragma once

#include <QWidget>

#include "actionids.h"
#include "fieldbinding.h"
#include "filterkinds.h"
#include "pagesetup.h"
#include "reportoptions.h"

class QAction;

namespace trelvax {

class DataView;
class TDataGrid;
class TNamedTabs;
class TPage;
class TTrelvaxDM;
class WidgetUi;
struct WindowSettings;

// What a page may ask of the main window that holds it.
class PageHost {
public:
    virtual ~PageHost() = default;
    virtual TTrelvaxDM& dm() const = 0;
    virtual WidgetUi& ui() const = 0;
    // An action of the window by its id (actionids.h).
    virtual QAction* action(QLatin1String id) const = 0;
    virtual const WindowSettings& settings() const = 0;
    virtual bool broadcastSelection() const = 0;
    virtual TPage* page(MainPage page) const = 0;
    virtual void showPage(MainPage page) = 0;
    // Shows an address (a file or a web page) on the Browser page.
    virtual void showInBrowser(const QString& address) { Q_UNUSED(address); }
    // False for the few commands whose screens come later (their menu items say so); pop-up
    // menus show them disabled.
    virtual bool commandBuilt(QLatin1String id) const {
        Q_UNUSED(id);
        return true;
    }
};

// One page of the main window. The window loops over its pages: it asks each for its set-up when
// it shows (navigator, Locate, filters, report item), hands settings, modes and commands to the
// pages, and never switches on which page it is. Adding a page means adding its class to the
// window's page list.
class TPage : public QWidget {
    Q_OBJECT
public:
    TPage(MainPage id, PageHost& host, QWidget* parent = nullptr);

    MainPage pageId() const { return m_id; }
    QString caption() const { return pageCaption(m_id); }

    // What the window sets up when the page shows (and again after setupChanged()).
    virtual PageSetup setup() const;
    // After the window's common set-up, each time the page becomes the current one.
    virtual void pageShown() {}
    // The view the navigator, Locate and "Count" start on; nullptr disables the navigator.
    virtual DataView* navigatorView() const;
    virtual DataView* countView() const { return navigatorView(); }
    // Shows a sub-tab by name ("Listing", "Detail"); false when there is no such tab.
    virtual bool showTab(const QString& name);
    // The dialog of the Filter command (its saved filters are in setup().filterFile); none on a
    // page without filters.
    virtual std::optional<FilterKind> filterKind() const;
    // "View Details": the page's record view; false when the page has none.
    virtual bool showDetails() { return false; }
    // Where a grid of the page keeps its column layout (empty: the grid's own name).
    virtual QString layoutSection(const TDataGrid* grid) const;
    // The page's part in its current report: what it shows that the report starts from, and what
    // it does once the preview has closed.
    virtual void prepareReport(ReportOptions& options) const { Q_UNUSED(options); }
    virtual void reportClosed() {}

    // The window's state, handed on to every page.
    virtual void applySettings(const WindowSettings& settings) { Q_UNUSED(settings); }
    virtual void setBroadcastSelection(bool on) { Q_UNUSED(on); }
    virtual void setShowMatching(bool on) { Q_UNUSED(on); }
    virtual void historyChanged(bool shown) { Q_UNUSED(shown); }

    QList<TDataGrid*> grids() const;
    QList<TNamedTabs*> tabWidgets() const;

Q_SIGNALS:
    // A sub-tab or mode changed what the window sets up for this page.
    void setupChanged();

protected:
    PageHost& host() const { return m_host; }
    TTrelvaxDM& dm() const { return m_host.dm(); }
    QAction* action(QLatin1String id) const { return m_host.action(id); }
    // What the page's forms and dialogs need: the messages and the data module.
    FormContext formContext() const;

private:
    MainPage m_id;
    PageHost& m_host;
};

}  // namespace trelvax
