// The main window's frame: menus, toolbars, status bar, pages and the outlook bar.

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

QAction* TBrowser::addAction(QMenu* menu, const QString& name, const QString& caption, std::function<void()> fn) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (fn) connect(a, &QAction::triggered, this, [fn = std::move(fn)] { fn(); });
    if (menu) menu->addAction(a);
    m_actions.insert(name, a);
    return a;
}

void TBrowser::buildMenus() {
    QMenuBar* bar = menuBar();
    auto menuOf = [this](QWidget* parent, const QString& name, const QString& caption) {
        QMenu* m = nullptr;
        if (auto* mb = qobject_cast<QMenuBar*>(parent))
            m = mb->addMenu(caption);
        else
            m = static_cast<QMenu*>(parent)->addMenu(caption);
        m->setObjectName(name);
        m_menus.insert(name, m);
        return m;
    };

    // File
    QMenu* file = menuOf(bar, u"File"_qs, u"&File"_qs);
    QMenu* import = menuOf(file, u"FileImport"_qs, u"&Import"_qs);
    addAction(import, u"FileImportContacts"_qs, u"&Contacts"_qs, [this] { FileImportContactsClick(); });
    addAction(import, u"FileImportEquipment"_qs, u"&Equipment"_qs, [this] { FileImportEquipmentClick(); });
    QMenu* exp = menuOf(file, u"FileExport"_qs, u"&Export"_qs);
    auto twoFormats = [&](const QString& name, const QString& caption) {
        QMenu* m = menuOf(exp, u"FileExport"_qs + name, caption);
        addAction(m, u"FileExport"_qs + name + u"Csv"_qs, u"Comma Seperated Values (.csv)"_qs,
                  [this, name] { FileExportClick(name + u" csv"_qs); });
        addAction(m, u"FileExport"_qs + name + u"Xls"_qs, u"Excel (.xls)"_qs,
                  [this, name] { FileExportClick(name + u" xls"_qs); });
    };
    twoFormats(u"Contacts"_qs, u"&Contacts"_qs);
    addAction(exp, u"FileExportCategories"_qs, u"Cate&gories"_qs, [this] { FileExportClick(u"Categories"_qs); });
    twoFormats(u"Equipment"_qs, u"&Equipment"_qs);
    twoFormats(u"Specifications"_qs, u"&Specifications"_qs);
    twoFormats(u"JobCosts"_qs, u"&Job Costs"_qs);
    twoFormats(u"Wanteds"_qs, u"&Wanteds"_qs);
    addAction(exp, u"FileExportQuoted"_qs, u"&Quoted"_qs, [this] { FileExportClick(u"Quoted"_qs); });
    exp->addSeparator();
    addAction(exp, u"FileExportOneClick"_qs, u"&One Click Website Export"_qs,
              [this] { FileExportClick(u"One Click Website"_qs); });
    addAction(exp, u"FileExportHanDBase"_qs, u"One Click &HanDBase Export"_qs,
              [this] { FileExportClick(u"HanDBase"_qs); });
    addAction(file, u"FileBackup"_qs, u"&Backup"_qs, [this] { FileBackupClick(); });
    file->addSeparator();
    addAction(file, u"FileSaveGrids"_qs, u"&Save Grid Preferences"_qs, [this] { saveGridPreferences(); });
    addAction(file, u"FileRestoreGrids"_qs, u"&Restore Grid Defaults"_qs, [this] { restoreGridDefaults(); });
    file->addSeparator();
    addAction(file, u"FileExit"_qs, u"E&xit"_qs, [this] { close(); });

    // Edit
    QMenu* edit = menuOf(bar, u"Edit"_qs, u"&Edit"_qs);
    addAction(edit, u"EditSalesPersons"_qs, u"Sales &Persons"_qs, [this] { editSalesPersons(); });
    edit->addSeparator();
    for (const CodeListInfo& c : TCodeListDlg::lists()) {
        const QString cls = c.dialogClass;
        addAction(edit, u"Edit"_qs + cls, c.menuCaption, [this, cls] { editCodeList(cls); });
    }
    addAction(edit, u"EditTemplates"_qs, u"Equipment &Templates"_qs, [this] { EquipmentTemplatesClick(); });
    edit->addSeparator();
    addAction(edit, u"ECUserFields"_qs, u"Contact User Fields"_qs, [this] { editContactUserFields(); });

    // View
    QMenu* view = menuOf(bar, u"View"_qs, u"&View"_qs);
    addAction(view, u"VCount"_qs, u"Contacts &Count"_qs, [this] { viewCount(); });
    addAction(view, u"VDetails"_qs, u"Contacts &Details"_qs, [this] { RecViewBtnClick(); });
    view->addSeparator();
    addAction(view, u"VSwapMode"_qs, u"&By Equipment"_qs, [this] { swapContactsAndEquipment(); });
    addAction(view, u"VSwapHistory"_qs, u"Swap Current && History"_qs, [this] { swapCurrentAndHistory(); });
    view->addSeparator();
    addAction(view, u"ViewLocateFirst"_qs, u"Locate &First"_qs, [this] { locateFirst(); });
    addAction(view, u"ViewLocateNext"_qs, u"Locate &Next"_qs, [this] { locateNext(); });
    view->addSeparator();
    QMenu* tbs = menuOf(view, u"ViewToolbars"_qs, u"&Toolbars"_qs);
    for (const auto& [name, caption] : {std::pair{u"Navigator"_qs, u"&Navigator"_qs}, {u"Search"_qs, u"&Search"_qs},
                                        {u"Quote"_qs, u"&Quote"_qs}, {u"Website"_qs, u"&Website"_qs}}) {
        QAction* a = addAction(tbs, u"ViewToolbar"_qs + name, caption, nullptr);
        a->setCheckable(true);
        a->setChecked(true);
        const QString n = name;
        connect(a, &QAction::toggled, this, [this, n](bool on) {
            if (QToolBar* t = toolBar(n)) t->setVisible(on);
        });
    }
    QMenu* pages = menuOf(view, u"ViewPages"_qs, u"&Pages"_qs);
    for (int i = 0; i < kMainPageCount; ++i) {
        const auto p = MainPage(i);
        addAction(pages, u"ViewPage"_qs + QString::number(i), u"&"_qs + pageCaption(p), [this, p] { showPage(p); });
    }

    // Filter
    QMenu* filter = menuOf(bar, u"Filter"_qs, u"Fil&ter"_qs);
    addAction(filter, u"FilterMaster"_qs, u"&Contacts"_qs, [this] { FilterClick(u"Define"_qs); });
    addAction(filter, u"FilterQuotes"_qs, u"&Quotes"_qs, [this] { FilterClick(u"Quotes"_qs); });
    filter->addSeparator();
    addAction(filter, u"FilterClear"_qs, u"C&lear Contacts and Quotes Filters"_qs, [this] { FilterClick(u"Clear"_qs); });
    addAction(filter, u"FilterSave"_qs, u"&Save Contacts Filters"_qs, [this] { FilterClick(u"Save"_qs); });
    addAction(filter, u"FilterLoad"_qs, u"&Load Contacts Filters"_qs, [this] { FilterClick(u"Load"_qs); });

    // Prospect
    QMenu* prospect = menuOf(bar, u"Prospect"_qs, u"&Prospect"_qs);
    for (const auto& [name, caption] :
         {std::pair{u"SIC"_qs, u"By Equipment &Use (SIC) Codes"_qs}, {u"Used"_qs, u"By &Equipment Used Codes"_qs},
          {u"Quoted"_qs, u"By Equipment Types &Quoted"_qs}, {u"Purchased"_qs, u"By Equipment Types &Purchased"_qs},
          {u"Wanted"_qs, u"By Equipment &Wanted"_qs}}) {
        const QString n = name;
        addAction(prospect, u"Prospect"_qs + name, caption, [this, n] { ProspectClick(n); });
    }

    // Reports
    QMenu* reports = menuOf(bar, u"Reports"_qs, u"&Reports"_qs);
    addAction(reports, u"CurrentReport"_qs, u"&Quotes By Contacts"_qs, [this] { CurrentReportClick(); });
    reports->addSeparator();
    auto report = [this](QMenu* m, const QString& name, const QString& caption) {
        addAction(m, u"Report"_qs + name, caption, [this, name] { ReportsClick(name); });
    };
    report(reports, u"TLabelsReport"_qs, u"Mailing &Labels"_qs);
    QMenu* sums = menuOf(reports, u"ReportsEquipmentSummaries"_qs, u"&Equipment Summaries"_qs);
    report(sums, u"TMLCReport"_qs, u"&Equipment By Category"_qs);
    report(sums, u"TMSCReport"_qs, u"Equipment &List Summary"_qs);
    report(sums, u"TMDReport"_qs, u"Equipment &Financial Summary"_qs);
    report(sums, u"TMFReport"_qs, u"Equipment &Profit/Loss"_qs);
    report(sums, u"TMCReport"_qs, u"Equipment Costs Summary"_qs);
    report(sums, u"TMJReport"_qs, u"Equipment Value Summary"_qs);
    report(sums, u"TMSReport"_qs, u"Equipment Selling Prices"_qs);
    report(sums, u"TJVReport"_qs, u"Joint Venture Summary"_qs);
    QMenu* catalogs = menuOf(reports, u"ReportsCatalogs"_qs, u"Equipment Catalogs"_qs);
    report(catalogs, u"TCatalogReport"_qs, u"By Category"_qs);
    report(catalogs, u"TCatalogSCPReport"_qs, u"By Category/Subcategory"_qs);
    report(catalogs, u"TCatalogSCNPReport"_qs, u"By Category/Subcategory No Price"_qs);
    QMenu* ads = menuOf(reports, u"ReportsAdListing"_qs, u"Ad Listing"_qs);
    report(ads, u"TAdListReport"_qs, u"Listing"_qs);
    report(ads, u"TAdListReport2"_qs, u"Detail"_qs);
    QMenu* details = menuOf(reports, u"ReportsEquipmentDetails"_qs, u"Equipment &Details"_qs);
    report(details, u"FormatOne"_qs, u"Format &One"_qs);
    report(details, u"FormatTwo"_qs, u"Format &Two"_qs);
    QMenu* costs = menuOf(reports, u"ReportsJobCosts"_qs, u"&Job Costs"_qs);
    report(costs, u"TJCReport"_qs, u"Job Costs By &Date"_qs);
    report(costs, u"TJC1Report"_qs, u"Job Costs By &Equipment"_qs);
    QMenu* wanted = menuOf(reports, u"ReportsWantedSummaries"_qs, u"&Wanted Summaries"_qs);
    report(wanted, u"TWSCReport"_qs, u"Wanteds List Summary"_qs);
    report(reports, u"TCWReport"_qs, u"Equipment &Wanted"_qs);
    report(reports, u"TIReport"_qs, u"&Invoice"_qs);
    report(reports, u"TPOReport"_qs, u"&Purchase Order"_qs);
    report(reports, u"TSRReport"_qs, u"Shipping &Request"_qs);
    report(reports, u"TBLReport"_qs, u"&Bill Of Lading"_qs);
    reports->addSeparator();
    addAction(reports, u"PrintScreen"_qs, u"Print &Screen"_qs, [this] { PrintScreenClick(); });

    // Website
    QMenu* web = menuOf(bar, u"Website"_qs, u"&Website"_qs);
    QMenu* gen = menuOf(web, u"WebsiteGenerate"_qs, u"&Generate"_qs);
    addAction(gen, u"WGenerateWebsite"_qs, u"&Website"_qs, [this] { WebsiteGenerateClick(); });
    addAction(gen, u"WGenerateMirror"_qs, u"&Mirror Listing"_qs, [this] { MirrorListingClick(); });
    addAction(gen, u"WGenerateXML"_qs, u"XML Export"_qs, [this] { XMLExportClick(); });
    addAction(web, u"WTooling"_qs, u"&Tooling and Accessories"_qs, [this] { ToolingClick(); });
    addAction(web, u"WEBay"_qs, u"&eBay Listing"_qs, [this] { EBayListingClick(); });
    web->addSeparator();
    addAction(web, u"WPreferences"_qs, u"&Preferences"_qs, [this] { openPreferences(u"Website"_qs); });
    addAction(web, u"WBrowse"_qs, u"&Browse"_qs, [this] { BrowseWebsiteClick(); });

    // Broadcast
    QMenu* broadcast = menuOf(bar, u"Broadcast"_qs, u"&Broadcast"_qs);
    addAction(broadcast, u"BSelectOn"_qs, u"&Select On"_qs, [this] { setBroadcastSelection(true); });
    addAction(broadcast, u"BSelectOff"_qs, u"Select &Off"_qs, [this] { setBroadcastSelection(false); });
    broadcast->addSeparator();
    addAction(broadcast, u"BGenerateEmail"_qs, u"&Generate Email"_qs, [this] { BroadcastGenerateEmailClick(); });
    addAction(broadcast, u"BServer"_qs, u"Serve&r"_qs, [this] { BroadcastServerClick(); });

    // Preferences
    QMenu* prefs = menuOf(bar, u"Preferences"_qs, u"Prefere&nces"_qs);
    for (const auto& [name, caption, page] :
         {std::tuple{u"PView"_qs, u"&View"_qs, u"Viewing"_qs},
          {u"PTemplates"_qs, u"&Word Templates"_qs, u"Word Templates"_qs},
          {u"PWebsite"_qs, u"&Website"_qs, u"Website"_qs},
          {u"PBroadcastEmail"_qs, u"&Broadcast Email"_qs, u"Broadcast Email"_qs},
          {u"PInvoices"_qs, u"&Invoices && P.O.s"_qs, u"Invoice && P.O."_qs},
          {u"PMisc"_qs, u"&Miscellaneous"_qs, u"Miscellaneous"_qs}}) {
        const QString p = page;
        addAction(prefs, name, caption, [this, p] { openPreferences(p); });
    }

    // Help
    QMenu* help = menuOf(bar, u"Help"_qs, u"&Help"_qs);
    addAction(help, u"HHelp"_qs, u"&Help"_qs, [this] { HelpClick(); });
    addAction(help, u"HCalculator"_qs, u"&Calculator"_qs, [this] { startCalculator(); });
    addAction(help, u"HTerms"_qs, u"Terms of &Use"_qs, [this] { openTermsOfUse(); });
    help->addSeparator();
    addAction(help, u"HRepairTables"_qs, u"&Repair Tables"_qs, [this] { RepairTablesClick(); });
    addAction(help, u"HDatabaseUtility"_qs, u"&Database System Utility"_qs, [this] { DatabaseUtilityClick(); });

    // Buttons of the toolbars that are not menu items.
    addAction(nullptr, u"QuoteBtn"_qs, u"Quote"_qs, [this] { QuoteClick(); });
    addAction(nullptr, u"NewQuoteBtn"_qs, u"Create a new quote"_qs, [this] { QuoteClick(); });
    addAction(nullptr, u"PrintBtn"_qs, u"Print"_qs, [this] { CurrentReportClick(); });
    addAction(nullptr, u"SwapModeBtn"_qs, u"Swap"_qs, [this] { swapContactsAndEquipment(); })
        ->setToolTip(u"Swap Contacts and Equipment"_qs);
    addAction(nullptr, u"SwapHistoryBtn"_qs, u"History"_qs, [this] { swapCurrentAndHistory(); })
        ->setToolTip(u"Swap Current and History"_qs);

    // The desktop's usual keys; the menus' underlined letters do the rest.
    action(u"FileExit"_qs)->setShortcut(QKeySequence::Quit);
    action(u"CurrentReport"_qs)->setShortcut(QKeySequence::Print);
    action(u"ViewLocateFirst"_qs)->setShortcut(QKeySequence::Find);
    action(u"ViewLocateNext"_qs)->setShortcut(QKeySequence::FindNext);
    action(u"HHelp"_qs)->setShortcut(QKeySequence::HelpContents);
    for (int i = 0; i < kMainPageCount; ++i)
        action(u"ViewPage"_qs + QString::number(i))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
}

void TBrowser::buildToolBars() {
    auto make = [this](const QString& name, const QString& title) {
        QToolBar* t = addToolBar(title);
        t->setObjectName(name);
        t->setMovable(true);
        t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_toolBars << t;
        return t;
    };
    QToolBar* nav = make(u"Navigator"_qs, u"Navigator"_qs);
    m_navigator = new TRecordNavigator(*m_ui, nav);
    nav->addWidget(m_navigator);
    nav->addSeparator();
    nav->addAction(action(u"ViewLocateFirst"_qs));
    action(u"ViewLocateFirst"_qs)->setToolTip(u"Locate"_qs);
    nav->addAction(action(u"ViewLocateNext"_qs));
    QToolBar* search = make(u"Search"_qs, u"Search"_qs);
    // Short captions on the buttons; their hints name the page's records.
    search->addAction(addAction(nullptr, u"FilterBtn"_qs, u"Filter"_qs, [this] { FilterClick(u"Define"_qs); }));
    search->addAction(addAction(nullptr, u"ClearFilterBtn"_qs, u"Clear"_qs, [this] { FilterClick(u"Clear"_qs); }));
    search->addAction(addAction(nullptr, u"DetailsBtn"_qs, u"Details"_qs, [this] { RecViewBtnClick(); }));
    QToolBar* quote = make(u"Quote"_qs, u"Quote"_qs);
    quote->addAction(action(u"QuoteBtn"_qs));
    quote->addAction(action(u"SwapModeBtn"_qs));
    quote->addAction(action(u"SwapHistoryBtn"_qs));
    quote->addAction(action(u"PrintBtn"_qs));
    QToolBar* web = make(u"Website"_qs, u"Website"_qs);
    web->addAction(action(u"WGenerateWebsite"_qs));
    web->addAction(action(u"WPreferences"_qs));
    web->addAction(action(u"WBrowse"_qs));
    web->addAction(action(u"WEBay"_qs));
}

QToolBar* TBrowser::toolBar(const QString& name) const {
    for (QToolBar* t : m_toolBars)
        if (t->objectName() == name) return t;
    return nullptr;
}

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
    m_showMatching->setChecked(true);
    statusBar()->addPermanentWidget(m_showMatching);
    m_ui->setProgressBar(m_progress);
    m_dm->setShowMatching(true);
    connect(m_showMatching, &QCheckBox::toggled, this, &TBrowser::setShowMatching);
}

void TBrowser::buildPages() {
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl"_qs);
    m_pages->setDocumentMode(false);
    m_quotes = new TQuotationsPage(*m_dm, m_pages);
    m_activities = new TActivitiesPage(*m_dm, m_pages);
    m_contacts = new TContactsPage(*m_dm, m_pages);
    m_equipment = new TEquipmentPage(*m_dm, m_pages);
    m_wanteds = new TWantedsPage(*m_dm, m_pages);
    m_invoices = new TDocumentsPage(*m_dm, TDocumentsPage::Invoices, m_pages);
    m_pos = new TDocumentsPage(*m_dm, TDocumentsPage::PurchaseOrders, m_pages);
    QWidget* browser = new TPlaceholder(u"Web browser: the generated website and the dealer's home page"_qs, m_pages);
    const QList<QWidget*> pages = {m_quotes, m_activities, m_contacts, m_equipment, m_wanteds, m_invoices, m_pos, browser};
    for (int i = 0; i < pages.size(); ++i) m_pages->addTab(pages[i], pageCaption(MainPage(i)));
    setCentralWidget(m_pages);
    for (TDataGrid* g : grids()) connect(g, &TDataGrid::entered, this, &TBrowser::gridEntered);
    connect(m_pages, &QTabWidget::currentChanged, this, &TBrowser::pageChanged);
    connect(m_activities, &TActivitiesPage::subTabChanged, this, &TBrowser::pageChanged);
}

void TBrowser::buildOutlookBar() {
    m_outlookDock = new QDockWidget(u"Shortcuts"_qs, this);
    m_outlookDock->setObjectName(u"OutlookBar"_qs);
    m_outlookDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    auto* box = new QToolBox(m_outlookDock);
    struct Item {
        const char* caption;
        std::function<void()> fn;
    };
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
    auto pageThenLocate = [this](MainPage p) {
        return [this, p] {
            showPage(p);
            locateFirst();
        };
    };
    panel(u"Quotations"_qs, {{"Quotations By Contact", [this] {
                                  if (!m_dm->MasterIsContacts()) swapContactsAndEquipment();
                                  showPage(MainPage::Quotations);
                                  locateFirst();
                              }},
                             {"Quotations By Equipment", [this] {
                                  if (m_dm->MasterIsContacts()) swapContactsAndEquipment();
                                  showPage(MainPage::Quotations);
                                  locateFirst();
                              }},
                             {"Current Activities", pageThenLocate(MainPage::Activities)}});
    panel(u"Prospects"_qs, {{"By SIC", [this] { ProspectClick(u"SIC"_qs); }},
                            {"By Quoted", [this] { ProspectClick(u"Quoted"_qs); }},
                            {"By Wanted", [this] { ProspectClick(u"Wanted"_qs); }}});
    panel(u"Contacts"_qs, {{"Edit Contact", pageThenLocate(MainPage::Contacts)},
                           {"Add Contact", [this] {
                                showPage(MainPage::Contacts);
                                m_contacts->tabs()->setCurrentIndex(1);
                                m_dm->beginBulkInsert();
                                m_dm->CustTB().insert();
                                m_dm->endBulkInsert();
                            }}});
    panel(u"Equipment"_qs, {{"Edit Equipment", pageThenLocate(MainPage::Equipment)},
                            {"Add Equipment", [this] {
                                 showPage(MainPage::Equipment);
                                 m_equipment->tabs()->setCurrentIndex(1);
                                 m_dm->beginBulkInsert();
                                 m_dm->MachTB().insert();
                                 m_dm->endBulkInsert();
                             }},
                            {"Edit Job Costs", [this] {
                                 showPage(MainPage::Equipment);
                                 m_equipment->tabs()->setCurrentIndex(1);
                                 locateFirst();
                             }}});
    panel(u"Wanteds"_qs, {{"Locate Wanteds", pageThenLocate(MainPage::Wanteds)}});
    panel(u"Accounting"_qs, {{"Edit Invoice", pageThenLocate(MainPage::Invoices)},
                             {"Add Invoice", [this] {
                                  showPage(MainPage::Invoices);
                                  m_dm->InvoiceTB().insert();
                              }},
                             {"Edit P.O.", pageThenLocate(MainPage::PurchaseOrders)},
                             {"Add P.O.", [this] {
                                  showPage(MainPage::PurchaseOrders);
                                  m_dm->POTB().insert();
                              }}});
    panel(u"Website"_qs, {{"Generate", [this] {
                               showPage(MainPage::Equipment);
                               WebsiteGenerateClick();
                           }},
                          {"Preferences", [this] {
                               showPage(MainPage::Equipment);
                               openPreferences(u"Website"_qs);
                           }},
                          {"Browser", [this] {
                               showPage(MainPage::Browser);
                               BrowseWebsiteClick();
                           }},
                          {"Tooling and Accessories", [this] { ToolingClick(); }}});
    m_outlookDock->setWidget(box);
    m_outlookDock->setMinimumWidth(170);
    addDockWidget(Qt::LeftDockWidgetArea, m_outlookDock);
    m_outlookDock->hide();
}

QList<TDataGrid*> TBrowser::grids() const { return m_pages ? m_pages->findChildren<TDataGrid*>() : QList<TDataGrid*>(); }

}  // namespace trelvax
