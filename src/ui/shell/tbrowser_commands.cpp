/*
 * The menu commands that hand work to the core engines: importing, exporting, backing up, the
 * website and listing feeds, the broadcast e-mail, reports, the tooling program, repair, help and
 * equipment templates. Most of them call postPendingEdits first, so that an edit still open in a
 * grid is written before an engine reads the database. A Reports menu item is turned into a
 * catalogue id by reportForMenu and passed to showReport. showReport asks for a date range or an
 * advertiser when needed, builds the report under the busy cursor and then previews it. Some
 * commands switch pages around their work, such as website generation ending on the Browser page.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QProgressBar>

#include "backupcommand.h"
#include "broadcastemaildocument.h"
#include "clipboardedit.h"
#include "contactselection.h"
#include "csvimporter.h"
#include "datamodulewebsitesource.h"
#include "documentcommands.h"
#include "equipmenttemplates.h"
#include "exportcommands.h"
#include "helpfiles.h"
#include "listingcommands.h"
#include "repairtool.h"
#include "reportcatalog.h"
#include "reportpreview.h"
#include "tactivitiespage.h"
#include "tadlistselectdlg.h"
#include "tbrowser.h"
#include "tbrowserlistinghost.h"
#include "tbrowserpage.h"
#include "tdatagrid.h"
#include "tdaterangedlg.h"
#include "tequipmentpage.h"
#include "tmachtempdlg.h"
#include "tmailsrvr.h"
#include "trelvaxdm.h"
#include "tshippingdlg.h"
#include "websitegenerator.h"
#include "widgetui.h"

// The menu commands that hand their work to the engines of the core library.

namespace trelvax {

namespace {

// The Reports menu's items by their action names.
QString reportForMenu(const QString& item) {
    // Built once on first use. An item not in the table gives an empty id, and ReportsClick then
    // does nothing; for example "TMLCReport" gives "equipment-by-category".
    static const QHash<QString, QString> ids = {
        {u"TLabelsReport"_qs, u"labels"_qs},
        {u"TMLCReport"_qs, u"equipment-by-category"_qs},
        {u"TMSCReport"_qs, u"equipment-list-summary"_qs},
        {u"TMDReport"_qs, u"equipment-financial-summary"_qs},
        {u"TMFReport"_qs, u"equipment-profit-loss"_qs},
        {u"TMCReport"_qs, u"equipment-costs"_qs},
        {u"TMJReport"_qs, u"equipment-value"_qs},
        {u"TMSReport"_qs, u"selling-prices"_qs},
        {u"TJVReport"_qs, u"joint-ventures"_qs},
        {u"TCatalogReport"_qs, u"catalog"_qs},
        {u"TCatalogSCPReport"_qs, u"catalog-subcategory"_qs},
        {u"TCatalogSCNPReport"_qs, u"catalog-subcategory-no-price"_qs},
        {u"TAdListReport"_qs, u"ad-listing"_qs},
        {u"TAdListReport2"_qs, u"ad-listing-detail"_qs},
        {u"TJCReport"_qs, u"job-costs-by-date"_qs},
        {u"TJC1Report"_qs, u"job-costs-by-equipment"_qs},
        {u"TWSCReport"_qs, u"wanteds-summary"_qs},
        {u"TMatchesReport"_qs, u"matches"_qs},
        {u"TCWReport"_qs, u"machines-wanted"_qs},
        {u"TIReport"_qs, u"invoice"_qs},
        {u"TPOReport"_qs, u"purchase-order"_qs},
        {u"TSRReport"_qs, u"shipping-request"_qs},
        {u"TBLReport"_qs, u"bill-of-lading"_qs},
    };
    return ids.value(item);
}

}  // namespace

// The pending list is empty, so every id counts as built; adding an id to it would disable that
// command.
bool TBrowser::commandBuilt(QLatin1String id) const {
    // Commands whose screens are still to come are shown disabled; none at the moment.
    static const QList<QLatin1String> pending;
    return !pending.contains(id);
}

// A cancelled file dialog returns an empty path and leaves the view untouched. The table name must
// be one findTable knows, since its result is dereferenced.
void TBrowser::importFile(const QString& table) {
    FileRequest r;
    r.mode = FileRequest::Open;
    r.title = u"Import"_qs;
    r.filter = u"CSV files (*.csv);;Text files (*.txt);;All files (*)"_qs;
    const QString path = m_ui->chooseFile(r);
    if (path.isEmpty()) return;
    // Any name other than "Customer" imports into the machine view.
    DataView& view = table == u"Customer" ? m_dm->CustTB() : m_dm->MachTB();
    view.checkBrowseMode();
    {
        BusyCursor busy(*m_ui);
        // Displays are off while the importer writes rows, and are switched back on before the
        // busy cursor is dropped.
        view.disableDisplays();
        CsvImporter importer(m_dm->database().sql(), m_dm->database().dialect(), *findTable(table));
        importer.run(path, *m_ui);
        view.enableDisplays();
    }
    // The new records show.
    view.refresh();
}

void TBrowser::FileImportContactsClick() {
    importFile(u"Customer"_qs);
}
void TBrowser::FileImportEquipmentClick() {
    importFile(u"Machine"_qs);
}
void TBrowser::FileExportClick(const QString& what) {
    m_dm->postPendingEdits();
    ExportCommands exports(*m_dm);
    // The last word picks the format: "Contacts xls" exports a spreadsheet, and "Contacts csv" or
    // any other ending exports CSV.
    const auto format =
        what.endsWith(u" xls"_qs) ? ExportCommands::Format::Spreadsheet : ExportCommands::Format::Csv;
    // The first word picks the export; for "Contacts xls" it is "Contacts".
    const QString kind = what.section(u' ', 0, 0);
    // The two XML exports are matched on the whole string before the first-word tests, because
    // their first words would otherwise send them to the equipment and specifications exports. A
    // string that matches nothing does nothing.
    if (what == u"Equipment xml")
        exportEquipmentXml(*m_dm, *m_ui);
    else if (what == u"Specifications xml")
        exportSpecificationsXml(*m_dm, *m_ui);
    else if (kind == u"Contacts")
        exports.contacts(format);
    else if (kind == u"Categories")
        exports.categories();
    else if (kind == u"Equipment")
        exports.equipment(format);
    else if (kind == u"Specifications")
        exports.specifications(format);
    else if (kind == u"JobCosts")
        exports.jobCosts(format);
    else if (kind == u"Wanteds")
        exports.wanteds(format);
    else if (kind == u"Quoted")
        exports.quoted();
    else if (what == u"One Click Website")
        exports.oneClickWebsite();
    else if (what == u"HanDBase")
        exportHandbase(*m_dm, *m_ui);
}
void TBrowser::FileBackupClick() {
    m_dm->postPendingEdits();
    // The message shows only when runBackupCommand reports success; it names the backup folder
    // under the data directory.
    if (runBackupCommand(*m_ui, m_home))
        m_ui->appMessage(u"The backup is done. The copy is in "_qs +
                             QDir::toNativeSeparators(m_home.dataDir() + u"/backup"_qs),
                         MsgKind::Information);
}
void TBrowser::WebsiteGenerateClick() {
    // In broadcast selection mode the same command writes the broadcast e-mail.
    if (m_broadcast) {
        BroadcastGenerateEmailClick();
        return;
    }
    m_dm->postPendingEdits();
    // The Equipment page is shown first, and the Browser page only when generation succeeded, so a
    // failed run leaves the user on Equipment.
    showPage(MainPage::Equipment);
    DataModuleWebsiteSource source(*m_dm);
    const WebsiteRunResult result = WebsiteGenerator(m_home, source, *m_ui).run();
    if (!result.ok) return;
    showPage(MainPage::Browser);
    browserPage()->openHomePage();
}

void TBrowser::MirrorListingClick() {
    m_dm->postPendingEdits();
    generateMirrorListing(*m_dm, *m_ui, *m_listingHost);
}

void TBrowser::XMLExportClick() {
    m_dm->postPendingEdits();
    exportInventoryXml(*m_dm, *m_ui);
}

void TBrowser::ListingFeedClick(bool all) {
    m_dm->postPendingEdits();
    // With all set every listing is exported; otherwise the advertiser dialog is handed to the
    // export to choose from.
    if (all) {
        exportListingFeedAll(*m_dm, *m_ui);
        return;
    }
    TAdListSelectDlg advertisers(this, m_ui.get());
    exportListingFeed(*m_dm, *m_ui, advertisers);
}
void TBrowser::ToolingClick() {
    // A separate program: started and left to run, never waited for.
    const QString program = toolingProgram();
    if (program.isEmpty()) {
        m_ui->appMessage(u"The Tooling and Accessories program is not installed beside Trelvax."_qs,
                         MsgKind::Information);
        return;
    }
    // An executable file without an ".exe" ending is started detached in its own folder. An ".exe"
    // file, or a file that is not executable, is opened through openDocument instead.
    const bool started =
        QFileInfo(program).isExecutable() && !program.endsWith(u".exe"_qs, Qt::CaseInsensitive)
            ? QProcess::startDetached(program, {}, QFileInfo(program).absolutePath())
            : m_ui->openDocument(program);
    if (!started) m_ui->appMessage(u"Unable to start "_qs + program, MsgKind::Error);
}

// The program folder is searched before the working folder, and "tooling" before "tooling.exe".
// The first candidate that exists as a file wins, so a directory of that name is skipped.
QString TBrowser::toolingProgram() {
    const QDir app(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {app.filePath(u"tooling"_qs), app.filePath(u"tooling.exe"_qs),
          QDir::current().filePath(u"tooling"_qs), QDir::current().filePath(u"tooling.exe"_qs)})
        if (QFileInfo(candidate).isFile()) return candidate;
    return {};
}
void TBrowser::EBayListingClick() {
    m_dm->postPendingEdits();
    writeEbayListing(*m_dm, *m_ui, *m_listingHost);
}
void TBrowser::BrowseWebsiteClick() {
    showPage(MainPage::Browser);
    browserPage()->openHomePage();
}

void TBrowser::showInBrowser(const QString& address) {
    showPage(MainPage::Browser);
    // An empty address clears the address box and gives it the focus, so the user can type one.
    if (address.isEmpty()) {
        browserPage()->addressBox()->setCurrentText(QString());
        browserPage()->addressBox()->setFocus();
        return;
    }
    browserPage()->navigate(address);
}
void TBrowser::BroadcastGenerateEmailClick() {
    m_dm->postPendingEdits();
    generateBroadcastEmail(*m_dm, *m_ui, *m_listingHost);
}
void TBrowser::BroadcastServerClick() {
    // In selection mode the contacts chosen in the listing are the recipients, in list order.
    std::optional<QList<SelectedContact>> selection;
    // Outside selection mode the optional stays empty. The document on the Browser page is what
    // the mail server dialog sends.
    if (m_broadcast) selection = selectedContacts(m_dm->CustSQL());
    TMailSrvr dlg(m_home, *m_ui, browserPage()->document(), selection, this);
    dlg.exec();
}
void TBrowser::ReportsClick(const QString& report) {
    // "FormatTwo" asks detailDocument for its second layout, and "FormatOne" for the first.
    if (report == u"FormatOne" || report == u"FormatTwo") {
        m_dm->postPendingEdits();
        BusyCursor busy(*m_ui);
        DocumentCommands(*m_dm, *m_ui).detailDocument(report == u"FormatTwo");
        return;
    }
    if (report == u"TSRReport") {
        // The requests are kept and printed in their own dialog.
        m_dm->postPendingEdits();
        TShippingDlg dlg(*m_dm, *m_ui, this);
        dlg.exec();
        return;
    }
    const QString id = reportForMenu(report);
    if (!id.isEmpty()) showReport(id);
}

void TBrowser::CurrentReportClick() {
    static const QHash<MainPage, ReportPage> pages = {{MainPage::Activities, ReportPage::Activities},
                                                      {MainPage::Contacts, ReportPage::Contacts},
                                                      {MainPage::Equipment, ReportPage::Equipment},
                                                      {MainPage::Wanteds, ReportPage::Wanteds},
                                                      {MainPage::Invoices, ReportPage::Invoices},
                                                      {MainPage::PurchaseOrders, ReportPage::PurchaseOrders}};
    // The Quotations report follows the master list, contacts or equipment. Activities prints the
    // schedule when it is shown, and the other mapped pages pass the broadcast flag to the
    // catalogue. The Browser page is not mapped, so its id stays empty and nothing happens.
    const MainPage page = currentPage();
    QString id;
    if (page == MainPage::Quotations)
        id = ReportCatalog::pageReport(m_dm->MasterIsContacts() ? ReportPage::QuotesByContact
                                                                : ReportPage::QuotesByEquipment);
    else if (page == MainPage::Activities && activitiesPage()->scheduleShown())
        id = u"schedule"_qs;
    else if (pages.contains(page))
        id = ReportCatalog::pageReport(pages.value(page), m_broadcast);
    if (id.isEmpty()) return;
    ReportOptions options;
    // The page fills the options before the report and is told once the preview returns.
    // selectedOnly is set after prepareReport, so it overrides whatever the page put there.
    TPage* shown = this->page(page);
    shown->prepareReport(options);
    options.selectedOnly = page == MainPage::Contacts && m_broadcast;
    showReport(id, options);
    shown->reportClosed();
}

void TBrowser::PrintScreenClick() {
    const QImage window = grab().toImage();
    const auto doc = ReportCatalog::printScreen(*m_ui, window);
    if (doc) ReportPreview::show(*doc, this, {false, {}});
}

void TBrowser::showReport(const QString& id, ReportOptions options) {
    // An id the catalogue does not know returns without asking anything.
    const ReportCommand* command = ReportCatalog::find(id);
    if (!command) return;
    // What the report asks is asked before the hourglass shows.
    if (command->needsDateRange) {
        const auto range = TDateRangeDlg::ask(this);
        // Cancelling the date range dialog abandons the report.
        if (!range) return;
        options.from = range->start;
        options.to = range->end;
    }
    // An advertiser is asked for only when the caller did not already give a publication.
    if (command->needsAdvertiser && options.pub.isEmpty()) {
        // No choice keeps the publication chosen last time.
        TAdListSelectDlg advertisers(this, m_ui.get());
        if (const auto chosen = advertisers.choose(*m_dm)) options.pub = chosen->code;
    }
    std::optional<ReportDocument> doc;
    {
        // The busy cursor covers only the build, so it is gone before the preview opens.
        BusyCursor busy(*m_ui);
        doc = ReportCatalog::build(id, options, *m_dm, *m_ui);
    }
    if (!doc) return;
    ReportPreview::Options preview;
    preview.pdfDirectory = m_home.dataDir();
    ReportPreview::show(*doc, this, preview);
}

void TBrowser::RepairTablesClick() {
    m_dm->postPendingEdits();
    // The main window closes only once the tool has actually started; if it fails to start, the
    // window stays open.
    if (startRepairTool(*m_ui, m_home, RepairTool::RepairTables)) close();
}

void TBrowser::DatabaseUtilityClick() {
    m_dm->postPendingEdits();
    if (startRepairTool(*m_ui, m_home, RepairTool::DatabaseUtility)) close();
}
void TBrowser::HelpClick() {
    const QString guide = userGuideIndex();
    if (guide.isEmpty()) {
        m_ui->appMessage(u"The user guide is not installed on this computer."_qs, MsgKind::Information);
        return;
    }
    showInBrowser(guide);
}
void TBrowser::ViewCurrentQuoteClick() {
    BusyCursor busy(*m_ui);
    DocumentCommands(*m_dm, *m_ui).viewQuote();
}
void TBrowser::RecViewBtnClick() {
    // The record view of the page's own list (the Quotations page's master).
    page(currentPage())->showDetails();
}

// Cut, copy and paste act on whatever has the focus: a text box, or a grid's current cell.
void TBrowser::editCut() {
    editClipboard(ClipboardOp::Cut);
}
void TBrowser::editCopy() {
    editClipboard(ClipboardOp::Copy);
}
void TBrowser::editPaste() {
    editClipboard(ClipboardOp::Paste);
}
void TBrowser::EquipmentTemplatesClick() {
    std::unique_ptr<TMachTempDlg> dlg;
    {
        BusyCursor busy(*m_ui);
        dlg = std::make_unique<TMachTempDlg>(*m_dm, this);
    }
    dlg->exec();
    // A machine made from a template shows with the focus in its stock number.
    if (!dlg->created()) return;
    showPage(MainPage::Equipment);
    equipmentPage()->showStockNumber();
}

void TBrowser::AddMachineToTemplateClick() {
    // Any edit open in the equipment listing is finished first, so the template is taken from the
    // saved machine. With no machines, or when adding fails, nothing opens.
    equipmentPage()->listing()->finishEditing(true);
    if (m_dm->MachTB().isEmpty() || !addMachineToTemplate(*m_dm)) return;
    // The dialog opens on the new template.
    EquipmentTemplatesClick();
}

}  // namespace trelvax
