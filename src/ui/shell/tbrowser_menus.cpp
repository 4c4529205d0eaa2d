// The main window's menu bar, declared as data: each row names its menu, its action id, caption and
// command. Only the items built from other tables (code lists, pages, toolbars) are added in loops.

#include <QAction>
#include <QKeySequence>
#include <QMenuBar>
#include <QToolBar>

#include "pagesetup.h"
#include "tbrowser.h"
#include "tcodelistdlg.h"
#include "tcontactspage.h"

namespace trelvax {

namespace {

// Row kinds of the menu table: a submenu, an action, or a separator line.
enum class Kind { Menu, Action, Separator };

// One row of the menu table. id names the menu in m_menus or the action in m_actions. caption is
// null only for separators, and an empty run gives an action with no command.
struct Entry {
    Kind kind;
    // For an action row, an empty parent puts it in no menu, which is how toolbar-only buttons are
    // declared.
    QLatin1String parent;  // empty: the menu bar
    QLatin1String id;
    const char* caption;
    std::function<void(TBrowser&)> run;
};

Entry sub(QLatin1String parent, QLatin1String id, const char* caption) {
    return {Kind::Menu, parent, id, caption, {}};
}
Entry item(QLatin1String parent, QLatin1String id, const char* caption, std::function<void(TBrowser&)> run) {
    return {Kind::Action, parent, id, caption, std::move(run)};
}
Entry line(QLatin1String parent) {
    return {Kind::Separator, parent, {}, nullptr, {}};
}

// The export name is copied into a QString held by the closure, for example "Contacts csv", and
// passed to FileExportClick when the item runs.
auto exportAs(const char* what) {
    return [w = QString::fromLatin1(what)](TBrowser& b) { b.FileExportClick(w); };
}
// The class name is held as a QString and passed to ReportsClick. With the REPORT macro,
// REPORT(menu::Reports, TIReport, "&Invoice") gives action id "ReportTIReport" and calls
// ReportsClick("TIReport").
auto report(const char* cls) {
    return [c = QString::fromLatin1(cls)](TBrowser& b) { b.ReportsClick(c); };
}
// The preference page's name is passed to openPreferences; "Website" is used by both the Website
// menu and the Preferences menu.
auto prefs(const char* page) {
    return [p = QString::fromLatin1(page)](TBrowser& b) { b.openPreferences(p); };
}
// The empty parent that marks a row as belonging to the menu bar itself.
const QLatin1String bar{""};

// The Reports menu's items carry the report classes' names ("Report" + class).
#define REPORT(menu, cls, caption) item(menu, QLatin1String("Report" #cls), caption, report(#cls))

// The table is built anew on each call. Its order matters: buildMenus looks up each row's parent
// when it reaches the row, so a submenu must come before any row that names it as parent. Within a
// menu, rows appear in table order.
std::vector<Entry> menuTable() {
    using B = TBrowser;
    // Member function pointers such as &B::locateFirst convert to std::function<void(TBrowser&)>
    // and are called on the window passed in. So any method listed here bare must be callable with
    // no arguments.
    return {
        sub(bar, menu::File, "&File"),
        sub(menu::File, menu::FileImport, "&Import"),
        item(menu::FileImport, act::FileImportContacts, "&Contacts", &B::FileImportContactsClick),
        item(menu::FileImport, act::FileImportEquipment, "&Equipment", &B::FileImportEquipmentClick),
        sub(menu::File, menu::FileExport, "&Export"),
        sub(menu::FileExport, menu::FileExportContacts, "&Contacts"),
        item(menu::FileExportContacts, act::FileExportContactsCsv, "Comma Seperated Values (.csv)",
             exportAs("Contacts csv")),
        item(menu::FileExportContacts, act::FileExportContactsXls, "Excel (.xlsx)", exportAs("Contacts xls")),
        item(menu::FileExportContacts, act::FileExportContactsVcf, "vCard (.vcf)",
             [](B& b) { b.contactsPage()->exportContactCards(); }),
        item(menu::FileExport, act::FileExportCategories, "Cate&gories", exportAs("Categories")),
        sub(menu::FileExport, menu::FileExportEquipment, "&Equipment"),
        item(menu::FileExportEquipment, act::FileExportEquipmentCsv, "Comma Seperated Values (.csv)",
             exportAs("Equipment csv")),
        item(menu::FileExportEquipment, act::FileExportEquipmentXls, "Excel (.xlsx)",
             exportAs("Equipment xls")),
        item(menu::FileExportEquipment, act::FileExportEquipmentXml, "XML (.xml)", exportAs("Equipment xml")),
        sub(menu::FileExport, menu::FileExportSpecifications, "&Specifications"),
        item(menu::FileExportSpecifications, act::FileExportSpecificationsCsv,
             "Comma Seperated Values (.csv)", exportAs("Specifications csv")),
        item(menu::FileExportSpecifications, act::FileExportSpecificationsXls, "Excel (.xlsx)",
             exportAs("Specifications xls")),
        item(menu::FileExportSpecifications, act::FileExportSpecificationsXml, "XML (.xml)",
             exportAs("Specifications xml")),
        sub(menu::FileExport, menu::FileExportJobCosts, "&Job Costs"),
        item(menu::FileExportJobCosts, act::FileExportJobCostsCsv, "Comma Seperated Values (.csv)",
             exportAs("JobCosts csv")),
        item(menu::FileExportJobCosts, act::FileExportJobCostsXls, "Excel (.xlsx)", exportAs("JobCosts xls")),
        sub(menu::FileExport, menu::FileExportWanteds, "&Wanteds"),
        item(menu::FileExportWanteds, act::FileExportWantedsCsv, "Comma Seperated Values (.csv)",
             exportAs("Wanteds csv")),
        item(menu::FileExportWanteds, act::FileExportWantedsXls, "Excel (.xlsx)", exportAs("Wanteds xls")),
        item(menu::FileExport, act::FileExportQuoted, "&Quoted", exportAs("Quoted")),
        line(menu::FileExport),
        item(menu::FileExport, act::FileExportOneClick, "&One Click Website Export",
             exportAs("One Click Website")),
        item(menu::FileExport, act::FileExportHanDBase, "One Click &HanDBase Export", exportAs("HanDBase")),
        item(menu::File, act::FileBackup, "&Backup", &B::FileBackupClick),
        line(menu::File),
        item(menu::File, act::FileSaveGrids, "&Save Grid Preferences", &B::saveGridPreferences),
        item(menu::File, act::FileRestoreGrids, "&Restore Grid Defaults", &B::restoreGridDefaults),
        line(menu::File),
        item(menu::File, act::FileExit, "E&xit", [](B& b) { b.close(); }),

        sub(bar, menu::Edit, "&Edit"),
        item(menu::Edit, act::EditCut, "Cu&t", &B::editCut),
        item(menu::Edit, act::EditCopy, "&Copy", &B::editCopy),
        item(menu::Edit, act::EditPaste, "&Paste", &B::editPaste),
        line(menu::Edit),
        item(menu::Edit, act::EditSalesPersons, "Sales &Persons", &B::editSalesPersons),
        // the code lists follow here, from their own table
        item(menu::Edit, act::EditTemplates, "Equipment &Templates", &B::EquipmentTemplatesClick),
        line(menu::Edit),
        item(menu::Edit, act::ECUserFields, "Contact User Fields", &B::editContactUserFields),

        sub(bar, menu::View, "&View"),
        item(menu::View, act::VCount, "Contacts &Count", &B::viewCount),
        item(menu::View, act::VDetails, "Contacts &Details", &B::RecViewBtnClick),
        line(menu::View),
        item(menu::View, act::VSwapMode, "&By Equipment", &B::swapContactsAndEquipment),
        item(menu::View, act::VSwapHistory, "Swap Current && History", &B::swapCurrentAndHistory),
        line(menu::View),
        item(menu::View, act::ViewLocateFirst, "Locate &First", &B::locateFirst),
        item(menu::View, act::ViewLocateNext, "Locate &Next", &B::locateNext),
        line(menu::View),
        sub(menu::View, menu::ViewToolbars, "&Toolbars"),
        item(menu::ViewToolbars, act::ViewToolbarNavigator, "&Navigator", {}),
        item(menu::ViewToolbars, act::ViewToolbarSearch, "&Search", {}),
        item(menu::ViewToolbars, act::ViewToolbarQuote, "&Quote", {}),
        item(menu::ViewToolbars, act::ViewToolbarWebsite, "&Website", {}),
        sub(menu::View, menu::ViewPages, "&Pages"),

        sub(bar, menu::Filter, "Fil&ter"),
        item(menu::Filter, act::FilterMaster, "&Contacts", [](B& b) { b.FilterClick(u"Define"_qs); }),
        item(menu::Filter, act::FilterQuotes, "&Quotes", [](B& b) { b.FilterClick(u"Quotes"_qs); }),
        line(menu::Filter),
        item(menu::Filter, act::FilterClear, "C&lear Contacts and Quotes Filters",
             [](B& b) { b.FilterClick(u"Clear"_qs); }),
        item(menu::Filter, act::FilterSave, "&Save Contacts Filters",
             [](B& b) { b.FilterClick(u"Save"_qs); }),
        item(menu::Filter, act::FilterLoad, "&Load Contacts Filters",
             [](B& b) { b.FilterClick(u"Load"_qs); }),

        sub(bar, menu::Prospect, "&Prospect"),
        item(menu::Prospect, act::ProspectSIC, "By Equipment &Use (SIC) Codes",
             [](B& b) { b.ProspectClick(u"SIC"_qs); }),
        item(menu::Prospect, act::ProspectUsed, "By &Equipment Used Codes",
             [](B& b) { b.ProspectClick(u"Used"_qs); }),
        item(menu::Prospect, act::ProspectQuoted, "By Equipment Types &Quoted",
             [](B& b) { b.ProspectClick(u"Quoted"_qs); }),
        item(menu::Prospect, act::ProspectPurchased, "By Equipment Types &Purchased",
             [](B& b) { b.ProspectClick(u"Purchased"_qs); }),
        item(menu::Prospect, act::ProspectWanted, "By Equipment &Wanted",
             [](B& b) { b.ProspectClick(u"Wanted"_qs); }),

        sub(bar, menu::Reports, "&Reports"),
        item(menu::Reports, act::CurrentReport, "&Quotes By Contacts", &B::CurrentReportClick),
        line(menu::Reports),
        REPORT(menu::Reports, TLabelsReport, "Mailing &Labels"),
        sub(menu::Reports, menu::ReportsEquipmentSummaries, "&Equipment Summaries"),
        REPORT(menu::ReportsEquipmentSummaries, TMLCReport, "&Equipment By Category"),
        REPORT(menu::ReportsEquipmentSummaries, TMSCReport, "Equipment &List Summary"),
        REPORT(menu::ReportsEquipmentSummaries, TMDReport, "Equipment &Financial Summary"),
        REPORT(menu::ReportsEquipmentSummaries, TMFReport, "Equipment &Profit/Loss"),
        REPORT(menu::ReportsEquipmentSummaries, TMCReport, "Equipment Costs Summary"),
        REPORT(menu::ReportsEquipmentSummaries, TMJReport, "Equipment Value Summary"),
        REPORT(menu::ReportsEquipmentSummaries, TMSReport, "Equipment Selling Prices"),
        REPORT(menu::ReportsEquipmentSummaries, TJVReport, "Joint Venture Summary"),
        sub(menu::Reports, menu::ReportsCatalogs, "Equipment Catalogs"),
        REPORT(menu::ReportsCatalogs, TCatalogReport, "By Category"),
        REPORT(menu::ReportsCatalogs, TCatalogSCPReport, "By Category/Subcategory"),
        REPORT(menu::ReportsCatalogs, TCatalogSCNPReport, "By Category/Subcategory No Price"),
        sub(menu::Reports, menu::ReportsAdListing, "Ad Listing"),
        REPORT(menu::ReportsAdListing, TAdListReport, "Listing"),
        REPORT(menu::ReportsAdListing, TAdListReport2, "Detail"),
        sub(menu::ReportsAdListing, menu::ReportsAdListingExport, "Export"),
        item(menu::ReportsAdListingExport, act::AdListExportSelect, "Select",
             [](B& b) { b.ListingFeedClick(false); }),
        item(menu::ReportsAdListingExport, act::AdListExportAll, "All (Web Inventory)",
             [](B& b) { b.ListingFeedClick(true); }),
        sub(menu::Reports, menu::ReportsEquipmentDetails, "Equipment &Details"),
        REPORT(menu::ReportsEquipmentDetails, FormatOne, "Format &One"),
        REPORT(menu::ReportsEquipmentDetails, FormatTwo, "Format &Two"),
        sub(menu::Reports, menu::ReportsJobCosts, "&Job Costs"),
        REPORT(menu::ReportsJobCosts, TJCReport, "Job Costs By &Date"),
        REPORT(menu::ReportsJobCosts, TJC1Report, "Job Costs By &Equipment"),
        sub(menu::Reports, menu::ReportsWantedSummaries, "&Wanted Summaries"),
        REPORT(menu::ReportsWantedSummaries, TWSCReport, "Wanteds List Summary"),
        REPORT(menu::ReportsWantedSummaries, TMatchesReport, "&Matches"),
        REPORT(menu::Reports, TCWReport, "Equipment &Wanted"),
        REPORT(menu::Reports, TIReport, "&Invoice"),
        REPORT(menu::Reports, TPOReport, "&Purchase Order"),
        REPORT(menu::Reports, TSRReport, "Shipping &Request"),
        line(menu::Reports),
        item(menu::Reports, act::PrintScreen, "Print &Screen", &B::PrintScreenClick),

        sub(bar, menu::Website, "&Website"),
        sub(menu::Website, menu::WebsiteGenerate, "&Generate"),
        item(menu::WebsiteGenerate, act::WGenerateWebsite, "&Website", &B::WebsiteGenerateClick),
        item(menu::WebsiteGenerate, act::WGenerateMirror, "&Mirror Listing", &B::MirrorListingClick),
        item(menu::WebsiteGenerate, act::WGenerateXML, "XML Export", &B::XMLExportClick),
        item(menu::Website, act::WTooling, "&Tooling and Accessories", &B::ToolingClick),
        item(menu::Website, act::WEBay, "&eBay Listing", &B::EBayListingClick),
        line(menu::Website),
        item(menu::Website, act::WPreferences, "&Preferences", prefs("Website")),
        item(menu::Website, act::WBrowse, "&Browse", &B::BrowseWebsiteClick),

        sub(bar, menu::Broadcast, "&Broadcast"),
        item(menu::Broadcast, act::BSelectOn, "&Select On", [](B& b) { b.setBroadcastSelection(true); }),
        item(menu::Broadcast, act::BSelectOff, "Select &Off", [](B& b) { b.setBroadcastSelection(false); }),
        line(menu::Broadcast),
        item(menu::Broadcast, act::BGenerateEmail, "&Generate Email", &B::BroadcastGenerateEmailClick),
        item(menu::Broadcast, act::BServer, "Serve&r", &B::BroadcastServerClick),

        sub(bar, menu::Tools, "T&ools"),
        item(menu::Tools, act::ToolsFindDuplicates, "Find &Duplicate Contacts", &B::findDuplicateContacts),

        sub(bar, menu::Preferences, "Prefere&nces"),
        item(menu::Preferences, act::PView, "&View", prefs("Viewing")),
        item(menu::Preferences, act::PTemplates, "&Word Templates", prefs("Word Templates")),
        item(menu::Preferences, act::PWebsite, "&Website", prefs("Website")),
        item(menu::Preferences, act::PBroadcastEmail, "&Broadcast Email", prefs("Broadcast Email")),
        item(menu::Preferences, act::PInvoices, "&Invoices && P.O.s", prefs("Invoice && P.O.")),
        item(menu::Preferences, act::PMisc, "&Miscellaneous", prefs("Miscellaneous")),

        sub(bar, menu::Help, "&Help"),
        item(menu::Help, act::HHelp, "&Help", &B::HelpClick),
        item(menu::Help, act::HCalculator, "&Calculator", &B::startCalculator),
        item(menu::Help, act::HTerms, "Terms of &Use", &B::openTermsOfUse),
        line(menu::Help),
        item(menu::Help, act::HRepairTables, "&Repair Tables", &B::RepairTablesClick),
        item(menu::Help, act::HDatabaseUtility, "&Database System Utility", &B::DatabaseUtilityClick),

        // Toolbar buttons that are not menu items.
        item(bar, act::QuoteBtn, "Quote", &B::QuoteClick),
        item(bar, act::NewQuoteBtn, "Create a new quote", &B::QuoteClick),
        item(bar, act::ViewCurrentQuote, "View Current Quote", &B::ViewCurrentQuoteClick),
        item(bar, act::AddMachineToTemplate, "Add Current Machine To Template",
             &B::AddMachineToTemplateClick),
        item(bar, act::PrintBtn, "Print", &B::CurrentReportClick),
        item(bar, act::SwapModeBtn, "Swap", &B::swapContactsAndEquipment),
        item(bar, act::SwapHistoryBtn, "History", &B::swapCurrentAndHistory),
        item(bar, act::FilterBtn, "Filter", [](B& b) { b.FilterClick(u"Define"_qs); }),
        item(bar, act::ClearFilterBtn, "Clear", [](B& b) { b.FilterClick(u"Clear"_qs); }),
        item(bar, act::DetailsBtn, "Details", &B::RecViewBtnClick),
    };
}
#undef REPORT

}  // namespace

// A menu-bar parent gets a top-level menu; any other parent is taken to be a QMenu and gets a
// submenu. The menu is named and registered under its id, so later rows can find it as a parent.
QMenu* TBrowser::addMenu(QWidget* parent, QLatin1String id, const QString& caption) {
    QMenu* m = nullptr;
    if (auto* mb = qobject_cast<QMenuBar*>(parent))
        m = mb->addMenu(caption);
    else
        m = static_cast<QMenu*>(parent)->addMenu(caption);
    m->setObjectName(QString(id));
    m_menus.insert(QString(id), m);
    return m;
}

// Walks the table in order. It creates submenus, separators and actions, and adds the code-list
// items after the Sales Persons item. It then wires the toolbar-visibility items, adds one item
// per page, and sets tooltips and shortcuts.
void TBrowser::buildMenus() {
    for (const Entry& e : menuTable()) {
        // An empty parent maps to null. Menus then go on the menu bar, and actions go into no
        // menu.
        QMenu* parent = e.parent.isEmpty() ? nullptr : menu(e.parent);
        switch (e.kind) {
            case Kind::Menu:
                addMenu(parent ? static_cast<QWidget*>(parent) : menuBar(), e.id,
                        QString::fromUtf8(e.caption));
                break;
            case Kind::Separator:
                parent->addSeparator();
                break;
            case Kind::Action: {
                std::function<void()> fn;
                // The stored command is wrapped to call it on this window. An empty command stays
                // empty, so addAction makes no connection.
                if (e.run) fn = [this, run = e.run] { run(*this); };
                addAction(parent, e.id, QString::fromUtf8(e.caption), std::move(fn));
                break;
            }
        }
        // The code lists go between the sales persons and the templates.
        if (e.kind == Kind::Action && e.id == act::EditSalesPersons) {
            // A separator goes after Sales Persons, then one item per code list that has a menu
            // caption. Each item's id is "Edit" plus the list's dialog class, and the class name
            // is copied into the closure.
            QMenu* edit = menu(menu::Edit);
            edit->addSeparator();
            for (const CodeListInfo& c : TCodeListDlg::lists()) {
                if (c.menuCaption.isEmpty()) continue;  // opened from its own screen
                const QString cls = c.dialogClass;
                addAction(edit, u"Edit"_qs + cls, c.menuCaption, [this, cls] { editCodeList(cls); });
            }
        }
    }
    // These names must equal the object names given in buildToolBars, because toggling looks the
    // toolbar up by name.
    const std::pair<QLatin1String, QString> toolbars[] = {{act::ViewToolbarNavigator, u"Navigator"_qs},
                                                          {act::ViewToolbarSearch, u"Search"_qs},
                                                          {act::ViewToolbarQuote, u"Quote"_qs},
                                                          {act::ViewToolbarWebsite, u"Website"_qs}};
    for (const auto& [id, name] : toolbars) {
        QAction* a = action(id);
        a->setCheckable(true);
        // Checked before the toggled connection is made, so setting the initial state calls no
        // handler. The toolbar is looked up at each toggle, so it need not exist yet, and a
        // missing one is skipped.
        a->setChecked(true);
        connect(a, &QAction::toggled, this, [this, n = name](bool on) {
            if (QToolBar* t = toolBar(n)) t->setVisible(on);
        });
    }
    // One item per main page, with id "ViewPage" plus the page index. The & before the caption
    // underlines its first letter. The index is cast to MainPage, so index 2 opens MainPage(2).
    for (int i = 0; i < kMainPageCount; ++i) {
        const auto p = MainPage(i);
        addAction(menu(menu::ViewPages), u"ViewPage"_qs + QString::number(i), u"&"_qs + pageCaption(p),
                  [this, p] { showPage(p); });
    }
    // The toolbar buttons have short captions, so their tooltips spell out what they swap.
    action(act::SwapModeBtn)->setToolTip(u"Swap Contacts and Equipment"_qs);
    action(act::SwapHistoryBtn)->setToolTip(u"Swap Current and History"_qs);

    // The desktop's usual keys; the menus' underlined letters do the rest.
    action(act::FileExit)->setShortcut(QKeySequence::Quit);
    // The desktop's Print key runs Quotes By Contacts, the current report.
    action(act::CurrentReport)->setShortcut(QKeySequence::Print);
    action(act::ViewLocateFirst)->setShortcut(QKeySequence::Find);
    action(act::ViewLocateNext)->setShortcut(QKeySequence::FindNext);
    action(act::HHelp)->setShortcut(QKeySequence::HelpContents);
    // Page i gets Ctrl plus the digit key i+1. For example, page 0 gets Ctrl+1 and page 2 gets
    // Ctrl+3. The ids match the ones made in the loop above.
    for (int i = 0; i < kMainPageCount; ++i)
        action(u"ViewPage"_qs + QString::number(i))
            ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
}

}  // namespace trelvax
