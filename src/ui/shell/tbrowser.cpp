/*
 * The program's main window. The constructor creates the data module and builds the menus, pages,
 * toolbars and bars, but keeps the page control hidden. On the first show a deferred login runs,
 * and only after it succeeds is the page control shown, quote mode set up, grid layouts restored
 * and settings applied. Each page switch reconfigures the menu and toolbar actions from that
 * page's PageSetup. Focus changes rebind the record navigator and the Locate dialog to whichever
 * data view is being edited. Settings are re-read whenever the window is activated and after the
 * preferences dialog. Closing saves pending edits and the window geometry.
 */
#include "tbrowser.h"
#include "storedcolour.h"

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
#include "duplicatewatch.h"
#include "fieldbinding.h"
#include "gridlayout.h"
#include "helpfiles.h"
#include "inifile.h"
#include "matchwatch.h"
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
#include "tebaydlg.h"
#include "tequipmentpage.h"
#include "tfiltercommands.h"
#include "tlocatedlg.h"
#include "tlogindlg.h"
#include "tnamedtabs.h"
#include "tquotationspage.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"
#include "tsalespersonsdlg.h"
#include "tsearchbar.h"
#include "twantedspage.h"
#include "widgetui.h"

namespace trelvax {

namespace {

// Tabs drawn as push buttons, for "Tabs" "Style" 1.
const char* const kButtonTabs =
    "QTabBar::tab { border: 1px solid palette(mid); border-radius: 3px; padding: 4px 12px; margin: 2px; "
    "background: palette(button); }"
    "QTabBar::tab:selected { background: palette(highlight); color: palette(highlighted-text); }"
    "QTabWidget::pane { border-top: 1px solid palette(mid); }";
}  // namespace

// If the data module cannot be created, the error is shown and the constructor returns with
// nothing built. showEvent then skips login because m_dm is null.
TBrowser::TBrowser(const Home& home, QWidget* parent)
    : QMainWindow(parent), m_home(home), m_ui(std::make_unique<WidgetUi>(this)) {
    setObjectName(u"Browser"_qs);
    setWindowTitle(u"Trelvax"_qs);
    // The window first, then the data module.
    QString error;
    m_dm = TTrelvaxDM::create(m_home, *m_ui, &error);
    if (!m_dm) {
        m_ui->appMessage(error, MsgKind::Error);
        return;
    }
    buildMenus();
    buildPages();
    buildToolBars();
    buildStatusBar();
    buildDuplicateNote();
    buildMatchNote();
    buildOutlookBar();
    buildMatchingQuoteButtons();
    m_locate = new TLocateDlg(*m_ui, this);
    m_filters = new TFilterCommands(*m_dm, *m_ui, this);
    // The three callbacks let the listing generators drive the window: toggle multi-select on the
    // equipment listing, show a generated document on the browser page, and open the eBay dialog.
    m_listingHost = std::make_unique<TBrowserListingHost>(
        *m_dm,
        [this](bool on) {
            // The generators' selection of equipment is the equipment listing's multi-select.
            equipmentPage()->setMultiSelect(on);
            if (on) showPage(MainPage::Equipment);
        },
        [this](const QString& path) {
            browserPage()->setDocument(path);
            showPage(MainPage::Browser);
        },
        [this](const QString&) {
            // The dialog is modal and lives on the stack, given the StockNo of the equipment row
            // current at that moment.
            TeBayDlg dlg(m_home, m_dm->MachTB().asString(u"StockNo"_qs), this);
            dlg.exec();
        });
    connect(m_locate, &TLocateDlg::valueChanged, this,
            [this](bool has) { action(act::ViewLocateNext)->setEnabled(has); });
    connect(m_dm.get(), &TTrelvaxDM::masterChanged, this, [this] { quotationsPage()->rebind(); });
    // The login, the quote editor and the communications grid choose the current sales person.
    connect(m_dm.get(), &TTrelvaxDM::currentSalesPersonChanged, this, [this] {
        // Changes before login are ignored, so the title stays plain until someone has logged in.
        if (!m_loggedIn) return;
        const QString name = m_dm->currentSalesPerson().name;
        setWindowTitle(u"Trelvax - "_qs + name);
        m_userLabel->setText(u"Sales person: "_qs + name);
    });
    connect(m_dm.get(), &TTrelvaxDM::showDetailTab, this,
            [this](const QString& page, const QString&) { showDetailTab(page); });
    connect(qApp, &QApplication::focusChanged, this, &TBrowser::focusChanged);
    // Another sales person chosen in a grid becomes the user the window names.
    connect(contactsPage(), &TContactsPage::currentUserChanged, this, [this] {
        // The same guard: a grid's user change renames the window only after login.
        if (!m_loggedIn) return;
        setWindowTitle(u"Trelvax - "_qs + m_dm->currentSalesPerson().name);
        m_userLabel->setText(u"Sales person: "_qs + m_dm->currentSalesPerson().name);
    });

    // Creation state: contacts are master, no history, the Quotations page with the focus in its
    // search box, quote buttons and "Locate Next" off, the first report item for contacts.
    action(act::QuoteBtn)->setEnabled(false);
    action(act::NewQuoteBtn)->setEnabled(false);
    action(act::ViewLocateNext)->setEnabled(false);
    action(act::CurrentReport)->setText(u"&Quotes By Contacts"_qs);
    m_pageControl->setCurrentIndex(0);
    // Nothing of the database shows until somebody has logged in.
    m_pageControl->setVisible(false);
    quotationsPage()->searchBar()->searchEdit()->setFocus();
    // Where the user left the window last time, when that screen is still there; the first time,
    // a comfortable size, or the whole of a small screen.
    const QString geometry = userStore().readString(u"Window"_qs, u"Geometry"_qs, {});
    // If there is no stored geometry or it cannot be restored, a default is used. On a 1366x768
    // screen the height 768 is under 860, so the window is maximized. On 1920x1080 it is resized
    // to 1200x780.
    if (geometry.isEmpty() || !restoreGeometry(QByteArray::fromBase64(geometry.toLatin1()))) {
        const QRect avail = screen()->availableGeometry();
        if (avail.width() < 1300 || avail.height() < 860)
            setWindowState(Qt::WindowMaximized);
        else
            resize(1200, 780);
    }
}

TBrowser::~TBrowser() {
    // Disconnected first, so focusChanged cannot run over pages being deleted below.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The grids let go of the views before the data module goes.
    delete m_pageControl;
    m_pageControl = nullptr;
    // m_pages is cleared so that nothing reaches the pages through it after the page control is
    // gone.
    m_pages.clear();
    delete m_locate;
    m_locate = nullptr;
}

TQuotationsPage* TBrowser::quotationsPage() const {
    // The static_cast relies on page() returning the page built for that id.
    return static_cast<TQuotationsPage*>(page(MainPage::Quotations));
}
TActivitiesPage* TBrowser::activitiesPage() const {
    return static_cast<TActivitiesPage*>(page(MainPage::Activities));
}
TContactsPage* TBrowser::contactsPage() const {
    return static_cast<TContactsPage*>(page(MainPage::Contacts));
}
TEquipmentPage* TBrowser::equipmentPage() const {
    return static_cast<TEquipmentPage*>(page(MainPage::Equipment));
}
TWantedsPage* TBrowser::wantedsPage() const {
    return static_cast<TWantedsPage*>(page(MainPage::Wanteds));
}
TDocumentsPage* TBrowser::invoicesPage() const {
    return static_cast<TDocumentsPage*>(page(MainPage::Invoices));
}
TDocumentsPage* TBrowser::purchaseOrdersPage() const {
    return static_cast<TDocumentsPage*>(page(MainPage::PurchaseOrders));
}
TBrowserPage* TBrowser::browserPage() const {
    return static_cast<TBrowserPage*>(page(MainPage::Browser));
}

// ----------------------------------------------------------------------------- life cycle

void TBrowser::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Runs once per window, and never when the data module failed.
    if (m_shownOnce || !m_dm) return;
    m_shownOnce = true;
    // Login runs once the window is on screen.
    QTimer::singleShot(0, this, &TBrowser::firstShow);
}

void TBrowser::firstShow() {
    // A cancelled login emits loginCancelled, closes the window and ends the event loop with code
    // 0.
    if (!login()) {
        Q_EMIT loginCancelled();
        close();
        QCoreApplication::exit(0);
        return;
    }
    m_pageControl->setVisible(true);
    setUpQuoteMode();
    // Layouts are restored after setUpQuoteMode has bound the quotation grids. pageChanged comes
    // last, so the actions match the page that ends up current.
    restoreGridLayouts();
    activated();
    showDefaultActivitiesTab();
    pageChanged();
}

void TBrowser::showDefaultActivitiesTab() {
    activitiesPage()->showDefaultTab(m_settings.defaultActivitiesTab);
}

void TBrowser::showDetailTab(const QString& pageName) {
    for (TPage* p : std::as_const(m_pages))
        if (p->objectName().compare(pageName, Qt::CaseInsensitive) == 0 ||
            QString(p->caption()).remove(u'&').compare(pageName, Qt::CaseInsensitive) == 0) {
            showPage(p->pageId());
            p->showTab(u"Detail"_qs);
            return;
        }
}

bool TBrowser::login() {
    // A new database has nobody to log in as: the first sales person is added here, or there
    // would be no way in.
    DataView& staff = m_dm->StaffTB();
    // Only when the staff table is open and empty and the user answers Ok. Cancel still goes on to
    // the login dialog.
    if (staff.isOpen() && staff.isEmpty() &&
        m_ui->appMessage(u"There are no sales persons yet. Add the first one now, with an ID, a name "
                         "and a password (the \"Password\" button)."_qs,
                         MsgKind::OkCancel) == MsgButton::Ok)
        editSalesPersons();
    TLoginDlg dlg(staff, *m_ui, this);
    // On rejection m_loggedIn stays false, so activation and close skip their data work.
    if (dlg.exec() != QDialog::Accepted) return false;
    m_loggedIn = true;
    m_dm->setCurrentSalesPerson(dlg.salesPerson());
    return true;
}

void TBrowser::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Each time the window becomes active after login, activated() re-reads settings and resets
    // the activities range.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_loggedIn) activated();
}

void TBrowser::closeEvent(QCloseEvent* e) {
    // Only with a data module and after login. The backup-reminder setting is read fresh at close.
    if (m_dm && m_loggedIn) {
        // Pending edits are saved before the program ends (and before any backup).
        m_dm->postPendingEdits();
        if (readWindowSettings(m_home, systemColours()).backupReminder) FileBackupClick();
    }
    m_locate->hide();
    // Geometry is stored as base64 text, which the constructor decodes.
    userStore().writeString(u"Window"_qs, u"Geometry"_qs, QString::fromLatin1(saveGeometry().toBase64()));
    e->accept();
}

SystemColours TBrowser::systemColours() const {
    SystemColours c;
    c.light3d = toStored(palette().color(QPalette::Light));
    c.infoTip = toStored(palette().color(QPalette::ToolTipBase));
    return c;
}

void TBrowser::activated() {
    // The activities list covers the last 14 days again.
    const DateRange range = activitiesRange(QDate::currentDate());
    activitiesPage()->setRange(range.from, range.to);
    // Both date parameters are set between beginUpdate and endUpdate, so the query sees them
    // change together.
    DataView& q = m_dm->QuotesSQL();
    q.beginUpdate();
    q.setParam(u"adf"_qs, range.from);
    q.setParam(u"adt"_qs, range.to);
    q.endUpdate();
    m_dm->readSettings();
    applyWindowSettings(readWindowSettings(m_home, systemColours()), false);
    // Tooling is enabled only when a tooling program is configured.
    action(act::WTooling)->setEnabled(!toolingProgram().isEmpty());
}

void TBrowser::applyPreferences() {
    m_dm->readSettings();
    applyWindowSettings(readWindowSettings(m_home, systemColours(), true), true);
    // The data module sets the master up again (column lists, captions, row heights).
    setUpQuoteMode();
    showDefaultActivitiesTab();
}

void TBrowser::applyWindowSettings(const WindowSettings& s, bool afterPreferences) {
    // The settings are kept for later calls such as showDefaultActivitiesTab and applyHistoryLook.
    m_settings = s;
    m_dm->setAutoStockNumbers(s.autoStockNumbers);
    m_dm->setTaxPercents(s.invoiceTax, s.poTax);
    m_dm->setUpdateCallback(s.updateCallback);
    m_dm->ApplyAutoEdit(s.autoEdit);
    for (TPage* p : std::as_const(m_pages)) p->applySettings(s);
    action(act::WEBay)->setVisible(s.eBayEnabled);
    action(act::FileExportHanDBase)->setVisible(s.pdbShow);
    m_outlookDock->setVisible(s.outlookBar);
    applyTabStyle(s.tabStyle);
    // The default sorts; a "By:" choice stays until the stored default changes.
    if (!m_broadcast && s.contactsSort != m_appliedContactsSort) {
        m_dm->CustTB().checkBrowseMode();
        m_dm->CustTB().setOrder(s.contactsSort);
        m_appliedContactsSort = s.contactsSort;
    }
    if (s.equipmentSort != m_appliedEquipmentSort) {
        m_dm->MachTB().checkBrowseMode();
        m_dm->MachTB().setOrder(s.equipmentSort);
        m_appliedEquipmentSort = s.equipmentSort;
    }
    for (TSearchBar* b : m_pageControl->findChildren<TSearchBar*>()) b->refreshIndexes();
    if (m_dm->historyShown()) applyHistoryLook();
    Q_UNUSED(afterPreferences);
}

void TBrowser::applyTabStyle(int style) {
    // Values other than 0 and 1 are ignored, and the current style stays.
    if (style != 0 && style != 1) return;
    m_tabStyle = style;
    QList<QTabWidget*> tabs = {m_pageControl};
    for (TPage* p : std::as_const(m_pages))
        for (TNamedTabs* t : p->tabWidgets()) tabs << t;
    for (QTabWidget* t : tabs) {
        t->setStyleSheet(style == 1 ? QString::fromLatin1(kButtonTabs) : QString());
        // The property records the style on each tab widget.
        t->setProperty("tabStyle", style);
    }
}

// ----------------------------------------------------------------------------- pages

MainPage TBrowser::currentPage() const {
    // currentIndex() is -1 when there are no tabs, which is clamped to the first page.
    return MainPage(std::max(0, m_pageControl->currentIndex()));
}

void TBrowser::showPage(MainPage page) {
    // The tab index is the enum value, so page order must match MainPage.
    m_pageControl->setCurrentIndex(int(page));
}

void TBrowser::setUpQuoteMode() {
    // Setting the mode the data module already has re-applies its master setup.
    if (m_dm->MasterIsContacts())
        m_dm->SetContactsMaster();
    else
        m_dm->SetEquipmentMaster();
    quotationsPage()->rebind();
    const bool contacts = m_dm->MasterIsContacts();
    // The caption names the mode a swap would switch to.
    action(act::VSwapMode)->setText(contacts ? u"&By Equipment"_qs : u"&By Contact"_qs);
    applyRowHeights();
}

void TBrowser::applyRowHeights() {
    // "RowHeight": text lines per row of the grids that name their key.
    for (TDataGrid* g : grids())
        if (const QString key = g->rowHeightKey(); !key.isEmpty())
            g->setRowLines(m_dm->rowHeightPercent(key) / 100);
}

void TBrowser::pageChanged() {
    // Does nothing before the pages are built.
    if (m_pages.isEmpty()) return;
    TPage* p = page(currentPage());
    // Kept so that followView can fall back to this page's locate caption and field later.
    m_pageSetup = p->setup();
    const PageSetup& s = m_pageSetup;

    DataView* view = p->navigatorView();
    bindNavigator(view);
    m_focusView = view;
    m_locate->setWindowTitle(s.locateCaption);
    action(act::ViewLocateFirst)->setEnabled(!s.locateCaption.isEmpty());
    // Locate Next stays off until the Locate dialog reports a value.
    action(act::ViewLocateNext)->setEnabled(false);
    const bool filters = !s.filterFile.isEmpty();
    // The four filter commands are enabled only when the page has a filter file. Their captions
    // are changed only then.
    for (QLatin1String f : {act::FilterMaster, act::FilterClear, act::FilterSave, act::FilterLoad})
        action(f)->setEnabled(filters);
    if (filters) {
        action(act::FilterMaster)->setText(s.filterItem);
        action(act::FilterClear)->setText(s.clearFilters);
        action(act::FilterSave)->setText(s.saveFilters);
        action(act::FilterLoad)->setText(s.loadFilters);
    }
    action(act::FilterQuotes)->setEnabled(s.quotesFilterEnabled);
    action(act::FilterBtn)->setEnabled(filters);
    action(act::ClearFilterBtn)->setEnabled(filters);
    // The & mnemonic is stripped from the tooltip: "&Contacts" gives "Filter Contacts".
    action(act::FilterBtn)->setToolTip(u"Filter "_qs + QString(s.filterItem).remove(u'&'));
    action(act::ClearFilterBtn)->setToolTip(QString(s.clearFilters).remove(u'&'));
    action(act::DetailsBtn)->setEnabled(!s.detailsItem.isEmpty());
    action(act::DetailsBtn)->setToolTip(QString(s.detailsItem).remove(u'&'));
    QAction* report = action(act::CurrentReport);
    report->setVisible(!s.reportItem.isEmpty());
    if (!s.reportItem.isEmpty()) report->setText(s.reportItem);
    action(act::PrintBtn)->setToolTip(s.printHint);
    action(act::PrintBtn)->setEnabled(!s.reportItem.isEmpty());
    action(act::VCount)->setVisible(!s.countItem.isEmpty());
    action(act::VCount)->setText(s.countItem);
    action(act::VDetails)->setVisible(!s.detailsItem.isEmpty());
    action(act::VDetails)->setEnabled(!s.detailsItem.isEmpty());
    action(act::VDetails)->setText(s.detailsItem);
    // The listings quote their current row; the quote lists enable quoting when their detail
    // grid is entered.
    const bool listing = p->pageId() == MainPage::Contacts || p->pageId() == MainPage::Equipment;
    // Quote is enabled only on the two listings and not over history. New Quote stays off until a
    // detail grid enables it.
    action(act::QuoteBtn)->setEnabled(listing && !m_dm->historyShown());
    action(act::NewQuoteBtn)->setEnabled(false);
    action(act::SwapModeBtn)->setEnabled(s.swapEnabled);
    action(act::VSwapMode)->setEnabled(s.swapEnabled);
    // The page-specific report items show on their pages only, and not over the history.
    const MainPage id = p->pageId();
    const bool current = !m_dm->historyShown();
    menu(menu::ReportsJobCosts)->menuAction()->setVisible(id == MainPage::Equipment && current);
    menu(menu::ReportsEquipmentDetails)->menuAction()->setVisible(id == MainPage::Equipment && current);
    menu(menu::ReportsEquipmentSummaries)->menuAction()->setVisible(id == MainPage::Equipment && current);
    menu(menu::ReportsWantedSummaries)->menuAction()->setVisible(id == MainPage::Wanteds && current);
    action(act::ReportTCWReport)->setVisible(id != MainPage::Quotations);
    action(act::ReportTIReport)->setVisible(id == MainPage::Invoices && current);
    action(act::ReportTPOReport)->setVisible(id == MainPage::PurchaseOrders && current);

    p->pageShown();
    // The Locate dialog follows the page once its views are open; on the Activities page it stays
    // on the list even while the schedule shows.
    DataView* locate = view ? view : (id == MainPage::Activities ? p->countView() : nullptr);
    m_locate->bind(locate, s.locateCaption, s.locateField);
    // Clearing the value leaves Locate Next with nothing to find.
    m_locate->setValue({});
    Q_EMIT pageSetUp(id);
}

void TBrowser::bindNavigator(DataView* view) {
    m_navigator->setView(view);
    m_navigator->setEnabled(view != nullptr);
}

void TBrowser::focusChanged(QWidget* old, QWidget* now) {
    Q_UNUSED(old);
    // Focus in another window (a dialog, a message) leaves the navigator where it is.
    if (!now || now->window() != this || !m_pageControl || !m_pageControl->isAncestorOf(now)) return;
    // Walks up from the focused widget towards the page control. The first grid, or the first
    // widget bound to a view, decides.
    for (QWidget* w = now; w && w != m_pageControl; w = w->parentWidget()) {
        if (auto* grid = qobject_cast<TDataGrid*>(w)) {
            if (DataView* v = grid->view()) followView(v, {});
            return;
        }
        if (auto* v = qobject_cast<DataView*>(w->property(kBoundViewProperty).value<QObject*>())) {
            followView(v, w->property(kBoundFieldProperty).toString());
            return;
        }
    }
}

void TBrowser::followView(DataView* view, const QString& field) {
    // Work is done only when the view changes, so typing within one view does not post it.
    if (view != m_focusView) {
        // Moving to a grid or form of another view first saves what was typed in the last one
        // (entering a contact's communications saves the contact).
        if (m_focusView && m_focusView->isEditing()) m_focusView->checkBrowseMode();
        m_focusView = view;
        bindNavigator(view);
    }
    QString locateField = field;
    // The field falls back from the focused field, to the page's locate field, to the view's first
    // visible column.
    if (locateField.isEmpty() || !view->hasColumn(locateField)) locateField = m_pageSetup.locateField;
    if (!view->hasColumn(locateField)) locateField = view->visibleColumns().value(0);
    // Locate is rebound only on a change, so its value survives focus moves within the same view
    // and field.
    if (m_locate->view() != view || m_locate->field() != locateField) {
        m_locate->bind(view, m_pageSetup.locateCaption, locateField);
        action(act::ViewLocateNext)->setEnabled(false);
    }
}

// ----------------------------------------------------------------------------- commands

void TBrowser::swapContactsAndEquipment() {
    // Ends any edit on the current master before the master changes.
    m_dm->masterView().checkBrowseMode();
    // Each mode keeps its own layout of the two grids.
    IniFile user = userStore();
    if (m_dm->MasterIsContacts())
        m_dm->SetEquipmentMaster();
    else
        m_dm->SetContactsMaster();
    TQuotationsPage* quotes = quotationsPage();
    quotes->rebind();
    // Each mode has its own layout sections, read after rebind has set up the new grids.
    quotes->masterGrid()->restoreLayout(user, quotes->masterSection());
    quotes->detailGrid()->restoreLayout(user, quotes->detailSection());
    action(act::VSwapMode)->setText(m_dm->MasterIsContacts() ? u"&By Equipment"_qs : u"&By Contact"_qs);
    pageChanged();
}

void TBrowser::swapCurrentAndHistory() {
    const bool on = !m_dm->historyShown();
    m_dm->setHistoryShown(on);
    applyHistoryLook();
    action(act::QuoteBtn)->setEnabled(false);
    action(act::NewQuoteBtn)->setEnabled(false);
    // The website commands are disabled over history, and the page-specific reports are hidden.
    for (QLatin1String a : {act::WGenerateWebsite, act::WPreferences, act::WBrowse})
        action(a)->setEnabled(!on);
    for (QLatin1String m : {menu::ReportsEquipmentDetails, menu::ReportsJobCosts,
                            menu::ReportsEquipmentSummaries, menu::ReportsWantedSummaries})
        menu(m)->menuAction()->setVisible(!on);
    action(act::ReportTIReport)->setVisible(!on);
    action(act::ReportTPOReport)->setVisible(!on);
    for (TPage* p : std::as_const(m_pages)) p->historyChanged(on);
    // Always returns to Quotations and refreshes the actions for it.
    showPage(MainPage::Quotations);
    setUpQuoteMode();
    pageChanged();
}

void TBrowser::applyHistoryLook() {
    const bool on = m_dm->historyShown();
    // With history off, a default QColor is passed.
    const QColor tint = on ? fromStored(m_settings.historyColour) : QColor();
    for (TDataGrid* g : grids())
        if (!g->property("noTint").toBool()) g->setTint(tint);
    // Every edit box, memo, drop-down and date of the pages too.
    for (FieldBinding* b : m_pageControl->findChildren<FieldBinding*>()) b->setTint(tint);
    for (TSearchBar* b : m_pageControl->findChildren<TSearchBar*>()) {
        // Starts from the application's default palette, so with history off the search controls
        // get their default colours back.
        QPalette p = QApplication::palette(b->searchEdit());
        if (on) p.setColor(QPalette::Base, tint);
        b->searchEdit()->setPalette(p);
        b->indexChooser()->setPalette(p);
    }
}

void TBrowser::setShowMatching(bool on) {
    if (m_showMatching->isChecked() != on) {
        // The blocker stops setChecked from re-entering through the checkbox's signal.
        const QSignalBlocker block(m_showMatching);
        m_showMatching->setChecked(on);
    }
    m_dm->setShowMatching(on);
    for (TPage* p : std::as_const(m_pages)) p->setShowMatching(on);
    setUpQuoteMode();
}

void TBrowser::setBroadcastSelection(bool on) {
    // m_broadcast also stops applyWindowSettings from changing the contacts sort.
    m_broadcast = on;
    // Off: the contacts query lists every contact by company name again.
    if (!on) restoreContactsQuery(*m_dm);
    for (TPage* p : std::as_const(m_pages)) p->setBroadcastSelection(on);
    if (on) {
        showPage(MainPage::Contacts);
        contactsPage()->showTab(u"Listing"_qs);
    }
}

void TBrowser::locateFirst() {
    if (!m_locate->view()) return;
    m_locate->show();
    m_locate->raise();
    m_locate->activateWindow();
}

void TBrowser::locateNext() {
    // An empty value runs no search.
    if (!m_locate->value().isEmpty()) m_locate->findNext();
}

void TBrowser::viewCount() {
    DataView* v = page(currentPage())->countView();
    if (!v) return;
    m_ui->appMessage(recordCountMessage(currentPage(), m_dm->MasterIsContacts(), v->recordCount()),
                     MsgKind::Plain);
}

void TBrowser::saveGridPreferences() {
    IniFile user = userStore();
    bool ok = true;
    for (TPage* p : std::as_const(m_pages))
        for (TDataGrid* g : p->grids()) ok = g->saveLayout(user, p->layoutSection(g)) && ok;
    if (!ok) {
        m_ui->appMessage(u"Unable to write to "_qs + user.path(), MsgKind::Error);
        return;
    }
    m_ui->appMessage(u"Grid preferences saved."_qs, MsgKind::Information);
}

void TBrowser::restoreGridDefaults() {
    IniFile user = userStore();
    // With auto-flush off, all the erasures are written in one flush, whose failure is reported.
    user.setAutoFlush(false);
    for (const QString& s : restorableGridSections()) user.eraseSection(s);
    if (!user.flush()) {
        m_ui->appMessage(u"Unable to write to "_qs + user.path(), MsgKind::Error);
        return;
    }
    m_ui->appMessage(u"Please exit Trelvax and restart to finish restore."_qs, MsgKind::Information);
}

void TBrowser::restoreGridLayouts() {
    const IniFile user = userStore();
    for (TPage* p : std::as_const(m_pages))
        for (TDataGrid* g : p->grids()) g->restoreLayout(user, p->layoutSection(g));
}

void TBrowser::openPreferences(const QString& page) {
    {
        PrefsContext context;
        context.colours = systemColours();
        context.broadcastSelection = m_broadcast;
        TdlgPrefs dlg(*m_dm, context, this);
        if (!page.isEmpty()) dlg.showPage(page);
        dlg.exec();
    }
    applyPreferences();
}

void TBrowser::editSalesPersons() {
    std::unique_ptr<TSalesPersonsDlg> dlg;
    {
        // The busy cursor shows only while the dialog is built, not while it is open.
        BusyCursor busy(*m_ui);
        dlg = std::make_unique<TSalesPersonsDlg>(*m_dm, *m_ui, this);
    }
    dlg->exec();
}

void TBrowser::editCodeList(const QString& dialogClass) {
    std::unique_ptr<TCodeListDlg> dlg;
    {
        BusyCursor busy(*m_ui);
        dlg = std::make_unique<TCodeListDlg>(*m_dm, *m_ui, dialogClass, this);
    }
    dlg->exec();
}

void TBrowser::editContactUserFields() {
    editCodeList(u"TCUserDlg"_qs);
}

void TBrowser::startCalculator() {
    // Whichever desktop calculator is installed; the command does not wait for it.
    for (const QString& program : {u"gnome-calculator"_qs, u"kcalc"_qs, u"galculator"_qs, u"mate-calc"_qs,
                                   u"qalculate-gtk"_qs, u"xcalc"_qs}) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
    }
    m_ui->appMessage(u"No calculator program was found on this computer."_qs, MsgKind::Information);
}

void TBrowser::openTermsOfUse() {
    const QString terms = termsOfUsePage();
    if (terms.isEmpty()) {
        m_ui->appMessage(u"The terms of use are not installed on this computer."_qs, MsgKind::Information);
        return;
    }
    showInBrowser(terms);
}

}  // namespace trelvax
