#include "tbrowser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QDesktopServices>
#include <QDockWidget>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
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
#include "tbrowserlistinghost.h"
#include "inifile.h"
#include "stores.h"
#include "tactivitiespage.h"
#include "tcodelistdlg.h"
#include "tcontactspage.h"
#include "tcontactuserfields.h"
#include "tdatagrid.h"
#include "tdlgprefs.h"
#include "tdocumentspage.h"
#include "tequipmentpage.h"
#include "tlocatedlg.h"
#include "tlogindlg.h"
#include "tplaceholder.h"
#include "tquotationspage.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"
#include "tsalespersonsdlg.h"
#include "tsearchbar.h"
#include "twantedspage.h"
#include "widgetui.h"

namespace trelvax {

namespace {
QColor fromStored(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
int toStored(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

// Tabs drawn as push buttons, for "Tabs" "Style" 1.
const char* const kButtonTabs =
    "QTabBar::tab { border: 1px solid palette(mid); border-radius: 3px; padding: 4px 12px; margin: 2px; "
    "background: palette(button); }"
    "QTabBar::tab:selected { background: palette(highlight); color: palette(highlighted-text); }"
    "QTabWidget::pane { border-top: 1px solid palette(mid); }";
}  // namespace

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
    buildPages();
    buildMenus();
    buildToolBars();
    buildStatusBar();
    buildOutlookBar();
    m_locate = new TLocateDlg(*m_ui, this);
    m_listingHost = std::make_unique<TBrowserListingHost>(
        *m_dm,
        [this](bool on) {
            // The generators' selection of equipment is the equipment listing's multi-select.
            m_equipment->setMultiSelect(on);
            if (on) showPage(MainPage::Equipment);
        },
        [this](const QString& path) {
            m_browserDocument = path;
            showPage(MainPage::Browser);
        });
    connect(m_locate, &TLocateDlg::valueChanged, this, [this](bool has) {
        action(u"ViewLocateNext"_qs)->setEnabled(has);
    });
    connect(m_dm.get(), &TTrelvaxDM::masterChanged, this, [this] { m_quotes->rebind(); });
    connect(m_dm.get(), &TTrelvaxDM::showDetailTab, this, [this](const QString& page, const QString&) {
        if (page.compare(u"Equipment"_qs, Qt::CaseInsensitive) == 0) {
            showPage(MainPage::Equipment);
            m_equipment->tabs()->setCurrentIndex(1);
        } else if (page.compare(u"Contacts"_qs, Qt::CaseInsensitive) == 0) {
            showPage(MainPage::Contacts);
            m_contacts->tabs()->setCurrentIndex(1);
        }
    });

    // Creation state: contacts are master, no history, the Quotations page with the focus in its
    // search box, quote buttons and "Locate Next" off, the first report item for contacts.
    action(u"QuoteBtn"_qs)->setEnabled(false);
    action(u"NewQuoteBtn"_qs)->setEnabled(false);
    action(u"ViewLocateNext"_qs)->setEnabled(false);
    action(u"CurrentReport"_qs)->setText(u"&Quotes By Contacts"_qs);
    m_pages->setCurrentIndex(0);
    m_quotes->searchBar()->searchEdit()->setFocus();
    resize(1200, 780);
    // Where the user left the window last time, when that screen is still there.
    const QString geometry = userStore().readString(u"Window"_qs, u"Geometry"_qs, {});
    if (!geometry.isEmpty()) restoreGeometry(QByteArray::fromBase64(geometry.toLatin1()));
}

TBrowser::~TBrowser() {
    // The grids let go of the views before the data module goes.
    delete m_pages;
    m_pages = nullptr;
    delete m_locate;
    m_locate = nullptr;
}

// ----------------------------------------------------------------------------- life cycle

void TBrowser::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (m_shownOnce || !m_dm) return;
    m_shownOnce = true;
    // Login runs once the window is on screen.
    QTimer::singleShot(0, this, &TBrowser::firstShow);
}

void TBrowser::firstShow() {
    if (!login()) {
        Q_EMIT loginCancelled();
        close();
        QCoreApplication::exit(0);
        return;
    }
    setUpQuoteMode();
    restoreGridLayouts();
    activated();
    showDefaultActivitiesTab();
    pageChanged();
}

void TBrowser::showDefaultActivitiesTab() {
    m_activities->tabs()->setCurrentIndex(std::clamp(m_settings.defaultActivitiesTab, 0, 1));
}

bool TBrowser::login() {
    // A new database has nobody to log in as: the first sales person is added here, or there
    // would be no way in.
    DataView& staff = m_dm->StaffTB();
    if (staff.isOpen() && staff.isEmpty() &&
        m_ui->appMessage(u"There are no sales persons yet. Add the first one now, with an ID, a name "
                         "and a password (the \"Password\" button)."_qs,
                         MsgKind::OkCancel) == MsgButton::Ok)
        editSalesPersons();
    TLoginDlg dlg(staff, *m_ui, this);
    if (dlg.exec() != QDialog::Accepted) return false;
    m_dm->setCurrentSalesPerson(dlg.salesPerson());
    m_loggedIn = true;
    setWindowTitle(u"Trelvax - "_qs + dlg.salesPerson().name);
    m_userLabel->setText(u"Sales person: "_qs + dlg.salesPerson().name);
    return true;
}

void TBrowser::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_loggedIn) activated();
}

void TBrowser::closeEvent(QCloseEvent* e) {
    if (m_dm && m_loggedIn) {
        // Pending edits are saved before the program ends (and before any backup).
        m_dm->postPendingEdits();
        if (readWindowSettings(m_home, systemColours()).backupReminder) FileBackupClick();
    }
    m_locate->hide();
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
    m_activities->setRange(range.from, range.to);
    DataView& q = m_dm->QuotesSQL();
    q.beginUpdate();
    q.setParam(u"adf"_qs, range.from);
    q.setParam(u"adt"_qs, range.to);
    q.endUpdate();
    m_dm->readSettings();
    applyWindowSettings(readWindowSettings(m_home, systemColours()), false);
    action(u"WTooling"_qs)->setEnabled(QFile::exists(u"tooling.exe"_qs));
}

void TBrowser::applyPreferences() {
    m_dm->readSettings();
    applyWindowSettings(readWindowSettings(m_home, systemColours(), true), true);
    // The data module sets the master up again (column lists, captions, row heights).
    setUpQuoteMode();
    showDefaultActivitiesTab();
}

void TBrowser::applyWindowSettings(const WindowSettings& s, bool afterPreferences) {
    m_settings = s;
    m_dm->setAutoStockNumbers(s.autoStockNumbers);
    m_dm->setTaxPercents(s.invoiceTax, s.poTax);
    m_dm->setUpdateCallback(s.updateCallback);
    m_dm->ApplyAutoEdit(s.autoEdit);
    m_contacts->setUserTabCaption(s.contactTabCaption);
    for (int i = 0; i < 10; ++i) m_contacts->userFields()->setCaption(i + 1, s.contactUserCaptions[i]);
    action(u"WEBay"_qs)->setVisible(s.eBayEnabled);
    action(u"FileExportHanDBase"_qs)->setVisible(s.pdbShow);
    m_equipment->setHighlight(s.highlightInventory, fromStored(s.highlightColour), fromStored(s.pendingColour));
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
    for (TSearchBar* b : m_pages->findChildren<TSearchBar*>()) b->refreshIndexes();
    if (m_dm->historyShown()) applyHistoryLook();
    Q_UNUSED(afterPreferences);
}

void TBrowser::applyTabStyle(int style) {
    if (style != 0 && style != 1) return;
    m_tabStyle = style;
    for (QTabWidget* t : {m_pages, m_activities->tabs(), m_contacts->tabs(), m_equipment->tabs()}) {
        t->setStyleSheet(style == 1 ? QString::fromLatin1(kButtonTabs) : QString());
        t->setProperty("tabStyle", style);
    }
}

// ----------------------------------------------------------------------------- pages

MainPage TBrowser::currentPage() const { return MainPage(std::max(0, m_pages->currentIndex())); }

void TBrowser::showPage(MainPage page) { m_pages->setCurrentIndex(int(page)); }

void TBrowser::setUpQuoteMode() {
    if (m_dm->MasterIsContacts())
        m_dm->SetContactsMaster();
    else
        m_dm->SetEquipmentMaster();
    m_quotes->rebind();
    const bool contacts = m_dm->MasterIsContacts();
    action(u"VSwapMode"_qs)->setText(contacts ? u"&By Equipment"_qs : u"&By Contact"_qs);
}

void TBrowser::pageChanged() {
    if (!m_pages) return;
    const MainPage page = currentPage();
    const bool contacts = m_dm->MasterIsContacts();
    m_pageSetup = pageSetup(page, contacts, m_activities->scheduleShown());
    const PageSetup& s = m_pageSetup;

    bindNavigator(s.navigatorView.isEmpty() ? nullptr : m_dm->view(s.navigatorView));
    m_locate->setWindowTitle(s.locateCaption);
    action(u"ViewLocateFirst"_qs)->setEnabled(!s.locateCaption.isEmpty());
    action(u"ViewLocateNext"_qs)->setEnabled(false);
    const bool filters = !s.filterFile.isEmpty();
    for (const char* f : {"FilterMaster", "FilterClear", "FilterSave", "FilterLoad"})
        action(QString::fromLatin1(f))->setEnabled(filters);
    if (filters) {
        action(u"FilterMaster"_qs)->setText(s.filterItem);
        action(u"FilterClear"_qs)->setText(s.clearFilters);
        action(u"FilterSave"_qs)->setText(s.saveFilters);
        action(u"FilterLoad"_qs)->setText(s.loadFilters);
    }
    action(u"FilterQuotes"_qs)->setEnabled(s.quotesFilterEnabled);
    action(u"FilterBtn"_qs)->setEnabled(filters);
    action(u"ClearFilterBtn"_qs)->setEnabled(filters);
    action(u"FilterBtn"_qs)->setToolTip(u"Filter "_qs + QString(s.filterItem).remove(u'&'));
    action(u"ClearFilterBtn"_qs)->setToolTip(QString(s.clearFilters).remove(u'&'));
    action(u"DetailsBtn"_qs)->setEnabled(!s.detailsItem.isEmpty());
    action(u"DetailsBtn"_qs)->setToolTip(QString(s.detailsItem).remove(u'&'));
    QAction* report = action(u"CurrentReport"_qs);
    report->setVisible(!s.reportItem.isEmpty());
    if (!s.reportItem.isEmpty()) report->setText(s.reportItem);
    action(u"PrintBtn"_qs)->setToolTip(s.printHint);
    action(u"PrintBtn"_qs)->setEnabled(!s.reportItem.isEmpty());
    action(u"VCount"_qs)->setVisible(!s.countItem.isEmpty());
    action(u"VCount"_qs)->setText(s.countItem);
    action(u"VDetails"_qs)->setVisible(!s.detailsItem.isEmpty());
    action(u"VDetails"_qs)->setText(s.detailsItem);
    action(u"SwapModeBtn"_qs)->setEnabled(s.swapEnabled);
    action(u"VSwapMode"_qs)->setEnabled(s.swapEnabled);
    // The page-specific report items show on their pages only, and not over the history.
    const bool current = !m_dm->historyShown();
    menu(u"ReportsJobCosts"_qs)->menuAction()->setVisible(page == MainPage::Equipment && current);
    menu(u"ReportsEquipmentDetails"_qs)->menuAction()->setVisible(page == MainPage::Equipment && current);
    menu(u"ReportsEquipmentSummaries"_qs)->menuAction()->setVisible(page == MainPage::Equipment && current);
    menu(u"ReportsWantedSummaries"_qs)->menuAction()->setVisible(page == MainPage::Wanteds && current);
    action(u"ReportTCWReport"_qs)->setVisible(page != MainPage::Quotations);
    action(u"ReportTIReport"_qs)->setVisible(page == MainPage::Invoices && current);
    action(u"ReportTPOReport"_qs)->setVisible(page == MainPage::PurchaseOrders && current);

    switch (page) {
        case MainPage::Quotations:
            m_quotes->rebind();
            // Quotes written on other pages show: the detail is run again.
            if (m_showMatching->isChecked() && m_dm->detailView()) {
                if (m_dm->detailView()->isOpen())
                    m_dm->detailView()->refresh();
                else
                    m_dm->detailView()->open();
            }
            m_quotes->searchBar()->searchEdit()->setFocus();
            break;
        case MainPage::Activities:
            if (!m_dm->QuotesSQL().isOpen())
                m_dm->openActivities(m_activities->fromEdit()->date(), m_activities->toEdit()->date());
            break;
        case MainPage::Contacts:
            if (!m_broadcast) m_contacts->tabs()->setCurrentIndex(std::clamp(m_settings.defaultTab, 0, 1));
            break;
        case MainPage::Equipment:
            m_equipment->tabs()->setCurrentIndex(m_broadcast ? 0 : std::clamp(m_settings.defaultTab, 0, 1));
            m_dm->MachTB().checkBrowseMode();
            m_dm->MachTB().refresh();
            // Opened whatever "Show Matching" says; its panel follows the switch.
            if (!m_dm->MatchMachSQL().isOpen()) m_dm->MatchMachSQL().open();
            break;
        case MainPage::Wanteds:
            m_dm->WantedTB().checkBrowseMode();
            m_dm->WantedTB().refresh();
            if (!m_dm->MatchWantedSQL().isOpen()) m_dm->MatchWantedSQL().open();
            m_wanteds->searchBar()->searchEdit()->setFocus();
            break;
        case MainPage::Invoices:
        case MainPage::PurchaseOrders: {
            TDocumentsPage* p = page == MainPage::Invoices ? m_invoices : m_pos;
            p->lineTabs()->setCurrentIndex(0);
            p->header().checkBrowseMode();
            p->header().refresh();
            DataView& terms = page == MainPage::Invoices ? m_dm->ISTermsSQL() : m_dm->PSTermsSQL();
            if (!terms.isOpen()) terms.open();
            p->searchBar()->searchEdit()->setFocus();
            break;
        }
        case MainPage::Browser:
            break;
    }
    // The Locate dialog follows the page once its views are open.
    DataView* v = s.navigatorView.isEmpty() ? nullptr : m_dm->view(s.navigatorView);
    if (page == MainPage::Activities) v = &m_dm->QuotesSQL();
    m_locate->bind(v, s.locateCaption, s.locateField);
    m_locate->setValue({});
    Q_EMIT pageSetUp(page);
}

void TBrowser::bindNavigator(DataView* view) {
    m_navigator->setView(view);
    m_navigator->setEnabled(view != nullptr);
}

void TBrowser::gridEntered(TDataGrid* grid) {
    DataView* v = grid->view();
    if (!v) return;
    bindNavigator(v);
    QString field = m_pageSetup.locateField;
    if (!v->hasColumn(field)) field = v->visibleColumns().value(0);
    m_locate->bind(v, m_pageSetup.locateCaption, field);
    action(u"ViewLocateNext"_qs)->setEnabled(false);
    // On the Quotations page the quote buttons go with the detail grid, outside history.
    if (grid == m_quotes->masterGrid()) {
        action(u"QuoteBtn"_qs)->setEnabled(false);
        action(u"NewQuoteBtn"_qs)->setEnabled(false);
        action(u"VDetails"_qs)->setEnabled(true);
    } else if (grid == m_quotes->detailGrid()) {
        const bool quotes = !m_dm->historyShown();
        action(u"QuoteBtn"_qs)->setEnabled(quotes);
        action(u"NewQuoteBtn"_qs)->setEnabled(quotes);
        action(u"VDetails"_qs)->setEnabled(false);
    }
}

// ----------------------------------------------------------------------------- commands

void TBrowser::swapContactsAndEquipment() {
    m_dm->masterView().checkBrowseMode();
    // Each mode keeps its own layout of the two grids.
    IniFile user = userStore();
    if (m_dm->MasterIsContacts())
        m_dm->SetEquipmentMaster();
    else
        m_dm->SetContactsMaster();
    m_quotes->rebind();
    m_quotes->masterGrid()->restoreLayout(user, m_quotes->masterSection());
    m_quotes->detailGrid()->restoreLayout(user, m_quotes->detailSection());
    action(u"VSwapMode"_qs)->setText(m_dm->MasterIsContacts() ? u"&By Equipment"_qs : u"&By Contact"_qs);
    pageChanged();
}

void TBrowser::swapCurrentAndHistory() {
    const bool on = !m_dm->historyShown();
    m_dm->setHistoryShown(on);
    applyHistoryLook();
    action(u"QuoteBtn"_qs)->setEnabled(false);
    action(u"NewQuoteBtn"_qs)->setEnabled(false);
    for (const char* a : {"WGenerateWebsite", "WPreferences", "WBrowse"}) action(QString::fromLatin1(a))->setEnabled(!on);
    for (const char* m : {"ReportsEquipmentDetails", "ReportsJobCosts", "ReportsEquipmentSummaries", "ReportsWantedSummaries"})
        menu(QString::fromLatin1(m))->menuAction()->setVisible(!on);
    action(u"ReportTIReport"_qs)->setVisible(!on);
    action(u"ReportTPOReport"_qs)->setVisible(!on);
    showPage(MainPage::Quotations);
    setUpQuoteMode();
    pageChanged();
}

void TBrowser::applyHistoryLook() {
    const bool on = m_dm->historyShown();
    const QColor tint = on ? fromStored(m_settings.historyColour) : QColor();
    for (TDataGrid* g : grids())
        if (!g->property("noTint").toBool()) g->setTint(tint);
    for (TSearchBar* b : m_pages->findChildren<TSearchBar*>()) {
        QPalette p = QApplication::palette(b->searchEdit());
        if (on) p.setColor(QPalette::Base, tint);
        b->searchEdit()->setPalette(p);
        b->indexChooser()->setPalette(p);
    }
}

void TBrowser::setShowMatching(bool on) {
    if (m_showMatching->isChecked() != on) {
        const QSignalBlocker block(m_showMatching);
        m_showMatching->setChecked(on);
    }
    m_dm->setShowMatching(on);
    m_quotes->setShowMatching(on);
    m_equipment->setShowMatching(on);
    m_wanteds->setShowMatching(on);
    setUpQuoteMode();
}

void TBrowser::setBroadcastSelection(bool on) {
    m_broadcast = on;
    m_contacts->setBroadcastSelection(on);
    const bool equipment = on && m_settings.broadcastStyle != 0;
    m_equipment->setMultiSelect(equipment);
    if (!on) {
        m_dm->MachTB().setOrder(m_settings.equipmentSort);
        m_equipment->searchBar()->refreshIndexes();
    }
    if (on) {
        showPage(MainPage::Contacts);
        m_contacts->tabs()->setCurrentIndex(0);
    }
}

void TBrowser::locateFirst() {
    if (!m_locate->view()) return;
    m_locate->show();
    m_locate->raise();
    m_locate->activateWindow();
}

void TBrowser::locateNext() {
    if (!m_locate->value().isEmpty()) m_locate->findNext();
}

void TBrowser::viewCount() {
    const PageSetup& s = m_pageSetup;
    DataView* v = s.navigatorView.isEmpty() ? nullptr : m_dm->view(s.navigatorView);
    if (currentPage() == MainPage::Activities) v = &m_dm->QuotesSQL();
    if (currentPage() == MainPage::Contacts && m_broadcast) v = &m_dm->CustSQL();
    if (!v) return;
    m_ui->appMessage(recordCountMessage(currentPage(), m_dm->MasterIsContacts(), v->recordCount()), MsgKind::Plain);
}

void TBrowser::saveGridPreferences() {
    IniFile user = userStore();
    bool ok = true;
    for (TDataGrid* g : grids()) {
        if (g == m_quotes->masterGrid())
            ok = g->saveLayout(user, m_quotes->masterSection()) && ok;
        else if (g == m_quotes->detailGrid())
            ok = g->saveLayout(user, m_quotes->detailSection()) && ok;
        else
            ok = g->saveLayout(user) && ok;
    }
    if (!ok) {
        m_ui->appMessage(u"Unable to write to "_qs + user.path(), MsgKind::Error);
        return;
    }
    m_ui->appMessage(u"Grid preferences saved."_qs, MsgKind::Information);
}

void TBrowser::restoreGridDefaults() {
    IniFile user = userStore();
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
    for (TDataGrid* g : grids()) {
        if (g == m_quotes->masterGrid())
            g->restoreLayout(user, m_quotes->masterSection());
        else if (g == m_quotes->detailGrid())
            g->restoreLayout(user, m_quotes->detailSection());
        else
            g->restoreLayout(user);
    }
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

void TBrowser::editContactUserFields() { editCodeList(u"TCUserDlg"_qs); }

void TBrowser::startCalculator() {
    // Whichever desktop calculator is installed; the command does not wait for it.
    for (const QString& program : {u"gnome-calculator"_qs, u"kcalc"_qs, u"galculator"_qs, u"mate-calc"_qs,
                                   u"qalculate-gtk"_qs, u"xcalc"_qs}) {
        const QString path = QStandardPaths::findExecutable(program);
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
    }
    m_ui->appMessage(u"No calculator program was found on this computer."_qs, MsgKind::Information);
}

void TBrowser::openTermsOfUse() { m_ui->openDocument(u"https://www.example.com/trelvax/terms-of-use.html"_qs); }

}  // namespace trelvax
