// The main window's frame: menus, toolbars, status bar, pages and the outlook bar.

#include "tbrowser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "catalogue.h"
#include "gridlayout.h"
#include "inifile.h"
#include "stores.h"
#include "tactivitiespage.h"
#include "tbrowserlistinghost.h"
#include "tbrowserpage.h"
#include "tcodelistdlg.h"
#include "tcontactspage.h"
#include "tcontactuserfields.h"
#include "tdatagrid.h"
#include "tdlgprefs.h"
#include "tdocumentspage.h"
#include "tequipmentpage.h"
#include "tlocatedlg.h"
#include "tlogindlg.h"
#include "tquotationspage.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"
#include "tsalespersonsdlg.h"
#include "tsearchbar.h"
#include "twantedspage.h"
#include "widgetui.h"

namespace trelvax {

// Creates an action parented to the window, keyed by its name in m_actions so later code can fetch
// it by id, and adds it to the menu only when one is given. A null menu leaves the action out of
// every menu, as the table does for toolbar-only buttons. An empty fn gets no triggered
// connection; the View > Toolbars items rely on this and get a toggled handler instead.
QAction* TBrowser::addAction(QMenu* menu, const QString& name, const QString& caption,
                             std::function<void()> fn) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    // The callable is moved into the slot, and the window is the connection's context, so the
    // connection is dropped when the window is destroyed.
    if (fn) connect(a, &QAction::triggered, this, [fn = std::move(fn)] { fn(); });
    if (menu) menu->addAction(a);
    m_actions.insert(name, a);
    return a;
}

// Every button here is an action built from the menu table, so the menus must be built before the
// toolbars.
void TBrowser::buildToolBars() {
    // The object name is what toolBar() matches and what the View > Toolbars items look up;
    // QMainWindow also needs it to save and restore the toolbar layout.
    auto make = [this](const QString& name, const QString& title) {
        QToolBar* t = addToolBar(title);
        t->setObjectName(name);
        t->setMovable(true);
        t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_toolBars << t;
        return t;
    };
    QToolBar* nav = make(u"Navigator"_qs, u"Navigator"_qs);
    // The navigator is parented to the toolbar and given the widget UI.
    m_navigator = new TRecordNavigator(*m_ui, nav);
    nav->addWidget(m_navigator);
    nav->addSeparator();
    nav->addAction(action(act::ViewLocateFirst));
    // The toolbar button shows the short hint "Locate", while the menu keeps the caption "Locate
    // &First".
    action(act::ViewLocateFirst)->setToolTip(u"Locate"_qs);
    nav->addAction(action(act::ViewLocateNext));
    // Holds the filter buttons, whose short captions are set in the menu table.
    QToolBar* search = make(u"Search"_qs, u"Search"_qs);
    // Short captions on the buttons; their hints name the page's records.
    search->addAction(action(act::FilterBtn));
    search->addAction(action(act::ClearFilterBtn));
    search->addAction(action(act::DetailsBtn));
    QToolBar* quote = make(u"Quote"_qs, u"Quote"_qs);
    // Buttons appear in the order of this list.
    for (QLatin1String id : {act::QuoteBtn, act::SwapModeBtn, act::SwapHistoryBtn, act::PrintBtn})
        quote->addAction(action(id));
    QToolBar* web = make(u"Website"_qs, u"Website"_qs);
    for (QLatin1String id : {act::WGenerateWebsite, act::WPreferences, act::WBrowse, act::WEBay})
        web->addAction(action(id));
}

// Linear search by object name over the toolbars made in buildToolBars. It returns null for a name
// that was never made, and callers check for this.
QToolBar* TBrowser::toolBar(const QString& name) const {
    for (QToolBar* t : m_toolBars)
        if (t->objectName() == name) return t;
    return nullptr;
}

// The user label takes stretch 1, so it fills the space left of the permanent widgets, which stay
// at the right.
void TBrowser::buildStatusBar() {
    m_userLabel = new QLabel(this);
    statusBar()->addWidget(m_userLabel, 1);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"ProgressBar"_qs);
    m_progress->setMaximumWidth(220);
    m_progress->setTextVisible(false);
    m_progress->setValue(0);
    statusBar()->addPermanentWidget(m_progress);
    m_showMatching = new QCheckBox(u"Show Matching"_qs, this);
    m_showMatching->setObjectName(u"ShowMatchingCB"_qs);
    // The box starts checked, and the data module is set to match here because toggled fires only
    // on a change, not for this initial state.
    m_showMatching->setChecked(true);
    statusBar()->addPermanentWidget(m_showMatching);
    // The progress bar is handed to the widget UI.
    m_ui->setProgressBar(m_progress);
    m_dm->setShowMatching(true);
    connect(m_showMatching, &QCheckBox::toggled, this, &TBrowser::setShowMatching);
}

// The pages are created in tab order and added as tabs of the central tab widget.
void TBrowser::buildPages() {
    m_pageControl = new QTabWidget(this);
    m_pageControl->setObjectName(u"PageControl"_qs);
    m_pageControl->setDocumentMode(false);
    // In tab order; a new page is one more line here.
    m_pages = {new TQuotationsPage(*this, m_pageControl),
               new TActivitiesPage(*this, m_pageControl),
               new TContactsPage(*this, m_pageControl),
               new TEquipmentPage(*this, m_pageControl),
               new TWantedsPage(*this, m_pageControl),
               new TDocumentsPage(*this, TDocumentsPage::Invoices, m_pageControl),
               new TDocumentsPage(*this, TDocumentsPage::PurchaseOrders, m_pageControl),
               new TBrowserPage(*this, m_pageControl)};
    for (TPage* p : std::as_const(m_pages)) {
        // A page's id must equal its tab index, for example the first page id 0 and the eighth id
        // 7, so an id can be used to select its tab. Q_ASSERT checks this only in debug builds.
        Q_ASSERT(int(p->pageId()) == m_pageControl->count());
        m_pageControl->addTab(p, p->caption());
        // A page's setup change re-runs pageChanged only while that page is the current tab. A
        // hidden page's change then leaves the window's state for the shown page alone.
        connect(p, &TPage::setupChanged, this, [this, p] {
            if (page(currentPage()) == p) pageChanged();
        });
    }
    setCentralWidget(m_pageControl);
    // Connected only after all tabs exist. Adding the first tab already moves the current index
    // from -1 to 0 and emits currentChanged, so pageChanged does not run while the pages are still
    // being built.
    connect(m_pageControl, &QTabWidget::currentChanged, this, &TBrowser::pageChanged);
}

// Builds the shortcut bar: a dock holding a tool box of panels, each a column of flat buttons that
// run a command. With no dock features the user cannot close, move or float it, and it starts
// hidden.
void TBrowser::buildOutlookBar() {
    m_outlookDock = new QDockWidget(u"Shortcuts"_qs, this);
    m_outlookDock->setObjectName(u"OutlookBar"_qs);
    m_outlookDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    auto* box = new QToolBox(m_outlookDock);
    // The caption is plain UTF-8 text, converted when the button is made.
    struct Item {
        const char* caption;
        std::function<void()> fn;
    };
    // Each button's click is connected with the window as context. A stretch after the buttons
    // keeps them packed at the top of the panel.
    auto panel = [this, box](const QString& title, const std::vector<Item>& items) {
        auto* w = new QWidget(box);
        auto* lay = new QVBoxLayout(w);
        lay->setContentsMargins(4, 4, 4, 4);
        for (const Item& i : items) {
            auto* b = new QPushButton(QString::fromUtf8(i.caption), w);
            b->setFlat(true);
            connect(b, &QPushButton::clicked, this, i.fn);
            lay->addWidget(b);
        }
        lay->addStretch(1);
        box->addItem(w, title);
    };
    // Returns a fresh closure that keeps its own copy of the page, so each item opens its own page
    // and then starts a locate.
    auto pageThenLocate = [this](MainPage p) {
        return [this, p] {
            showPage(p);
            locateFirst();
        };
    };
    panel(u"Quotations"_qs, {{"Quotations By Contact",
                              [this] {
                                  // The swap toggles between masters, so it runs only when
                                  // contacts are not already the master. Running it
                                  // unconditionally would flip an already correct view.
                                  if (!m_dm->MasterIsContacts()) swapContactsAndEquipment();
                                  showPage(MainPage::Quotations);
                                  locateFirst();
                              }},
                             {"Quotations By Equipment",
                              [this] {
                                  // The opposite check: this swaps only while contacts are the
                                  // master, so equipment is the master.
                                  if (m_dm->MasterIsContacts()) swapContactsAndEquipment();
                                  showPage(MainPage::Quotations);
                                  locateFirst();
                              }},
                             {"Current Activities", pageThenLocate(MainPage::Activities)}});
    panel(u"Prospects"_qs, {{"By SIC", [this] { ProspectClick(u"SIC"_qs); }},
                            {"By Quoted", [this] { ProspectClick(u"Quoted"_qs); }},
                            {"By Wanted", [this] { ProspectClick(u"Wanted"_qs); }}});
    panel(u"Contacts"_qs,
          {{"Edit Contact", pageThenLocate(MainPage::Contacts)}, {"Add Contact", [this] {
                                                                      showPage(MainPage::Contacts);
                                                                      contactsPage()->showTab(u"Detail"_qs);
                                                                      // The contact insert runs between beginBulkInsert
                                                                      // and endBulkInsert, like the equipment insert
                                                                      // below. The invoice and P.O. inserts run without
                                                                      // them.
                                                                      m_dm->beginBulkInsert();
                                                                      m_dm->CustTB().insert();
                                                                      m_dm->endBulkInsert();
                                                                  }}});
    panel(u"Equipment"_qs, {{"Edit Equipment", pageThenLocate(MainPage::Equipment)},
                            {"Add Equipment",
                             [this] {
                                 showPage(MainPage::Equipment);
                                 equipmentPage()->showTab(u"Detail"_qs);
                                 m_dm->beginBulkInsert();
                                 m_dm->MachTB().insert();
                                 m_dm->endBulkInsert();
                             }},
                            {"Edit Job Costs", [this] {
                                 showPage(MainPage::Equipment);
                                 // showTab reports whether the tab could be shown. When Job Costs
                                 // is not available, the Detail tab is shown instead.
                                 if (!equipmentPage()->showTab(u"JobCosts"_qs))
                                     equipmentPage()->showTab(u"Detail"_qs);
                                 locateFirst();
                             }}});
    panel(u"Wanteds"_qs, {{"Locate Wanteds", pageThenLocate(MainPage::Wanteds)}});
    panel(u"Accounting"_qs, {{"Edit Invoice", pageThenLocate(MainPage::Invoices)},
                             {"Add Invoice",
                              [this] {
                                  showPage(MainPage::Invoices);
                                  m_dm->InvoiceTB().insert();
                              }},
                             {"Edit P.O.", pageThenLocate(MainPage::PurchaseOrders)},
                             {"Add P.O.", [this] {
                                  showPage(MainPage::PurchaseOrders);
                                  m_dm->POTB().insert();
                              }}});
    panel(u"Website"_qs, {{"Generate",
                           [this] {
                               // Generate and Preferences switch to the Equipment page first, and
                               // Browser switches to the Browser page, before running their
                               // commands.
                               showPage(MainPage::Equipment);
                               WebsiteGenerateClick();
                           }},
                          {"Preferences",
                           [this] {
                               showPage(MainPage::Equipment);
                               openPreferences(u"Website"_qs);
                           }},
                          {"Browser",
                           [this] {
                               showPage(MainPage::Browser);
                               BrowseWebsiteClick();
                           }},
                          {"Tooling and Accessories", [this] { ToolingClick(); }}});
    m_outlookDock->setWidget(box);
    m_outlookDock->setMinimumWidth(170);
    addDockWidget(Qt::LeftDockWidgetArea, m_outlookDock);
    // Hidden at start; showing it is left to other code.
    m_outlookDock->hide();
}

// findChildren searches recursively, so grids nested anywhere inside the pages are included.
// Before buildPages runs, the result is an empty list.
QList<TDataGrid*> TBrowser::grids() const {
    return m_pageControl ? m_pageControl->findChildren<TDataGrid*>() : QList<TDataGrid*>();
}

}  // namespace trelvax
