/*
 * Holds the table of named reports, pairs each command description with the function that builds
 * it, and runs reports by name. entries is built once, on first use; commands, find and build all
 * read from it and match ids without regard to case. pageReport maps a page to its list report's
 * id. printScreen lays a captured window out as a one-picture report, and runReport builds a
 * report and hands it to a display callback. The reportparts helpers give list reports their
 * common title, header and footer bands, plus small formatting and data-view checks.
 */
#include "reportcatalog.h"

#include "advertiserchooser.h"
#include "dataview.h"
#include "mapreportsource.h"
#include "reportcatalogparts.h"
#include "reportlayouter.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {

// One catalog row: the description shown on menus and command lines, and the builder that receives
// the database, the UI and the options bundled in a ReportJob.
struct Entry {
    ReportCommand command;
    std::function<ReportResult(ReportJob&)> build;
};

const QList<Entry>& entries() {
    // A function-local static, so the list is built once, on the first call, in the order written
    // below.
    static const QList<Entry> list = [] {
        const QString dates = u"--from DATE --to DATE"_qs;
        QList<Entry> l;
        // The braces fill a ReportCommand as id, caption, heading, range flag, advertiser flag and
        // option text, in that order; range and advertiser default to false.
        auto add = [&](const char* id, const char* caption, const char* heading,
                       std::function<ReportResult(ReportJob&)> b, QString options = {}, bool range = false,
                       bool advertiser = false) {
            l.append({{QString::fromLatin1(id), QString::fromLatin1(caption), QString::fromLatin1(heading),
                       range, advertiser, std::move(options)},
                      std::move(b)});
        };
        // The lists the pages print (the first Reports-menu entry, captioned for the page).
        add("contact-quotes", "&Quotes By Contact", "Contact Quotes", buildContactQuotes);
        add("equipment-quotes", "&Quotes By Equipment", "Equipment Quotes", buildEquipmentQuotes);
        add("activities", "&Quotes && Correspondence List", "Activities List", buildActivitiesList, dates);
        add("schedule", "&Schedule", "Schedule", buildSchedule, u"[--from DATE]"_qs);
        add("contact-list", "&Contacts List", "Contact List", buildContactList);
        // contact-list and prospect-list share caption and heading; pageReport chooses between
        // them by selection mode.
        add("prospect-list", "&Contacts List", "Contact List", buildProspectList);
        add("equipment-list", "&Equipment List", "Equipment List", buildEquipmentList);
        add("wanted-list", "&Wanted List", "Wanted List", buildWantedList);
        add("invoice-list", "&Invoice List", "Invoice List", buildInvoiceList);
        add("po-list", "&Purchase Order List", "Purchase Order List", buildPurchaseOrderList);
        // The Reports menu.
        add("labels", "Mailing &Labels", "Mailing Labels", buildMailingLabels);
        add("equipment-by-category", "&Equipment By Category", "Equipment By Category",
            buildEquipmentByCategory);
        add("equipment-list-summary", "Equipment &List Summary", "Equipment Summary",
            buildEquipmentListSummary);
        add("equipment-financial-summary", "Equipment &Financial Summary", "Equipment Summary",
            buildEquipmentInvestment);
        add("equipment-profit-loss", "Equipment &Profit/Loss", "Equipment Financial Summary",
            buildEquipmentProfitLoss);
        add("equipment-costs", "Equipment Costs Summary", "Equipment Costs Summary", buildEquipmentCosts);
        add("equipment-value", "Equipment Value Summary", "Equipment Value Summary", buildEquipmentValue);
        add("selling-prices", "Equipment Selling Prices", "Selling Price Summary", buildSellingPrices);
        // The three catalog entries differ only in the two flags given to buildCatalog: the first
        // is true with subcategories, and the second is false only for the no-price entry.
        add("catalog", "By Category", "Catalog", [](ReportJob& j) { return buildCatalog(j, false, true); });
        add("catalog-subcategory", "By Category/Subcategory", "Catalog",
            [](ReportJob& j) { return buildCatalog(j, true, true); });
        add("catalog-subcategory-no-price", "By Category/Subcategory No Price", "Catalog",
            [](ReportJob& j) { return buildCatalog(j, true, false); });
        add("joint-ventures", "Joint Venture Summary", "Joint Ventures", buildJointVentures);
        add("wanteds-summary", "Wanteds List Summary", "Wanteds Summary", buildWantedsSummary);
        add("matches", "&Matches", "Matches", buildMatches, u"[--from DATE]"_qs);
        add("machines-wanted", "Equipment &Wanted", "Machines Wanted", buildMachinesWanted,
            u"[--contact ID]"_qs);
        // Only this entry turns on the date-order check in build; activities takes the same option
        // text without it.
        add("job-costs-by-date", "Job Costs By &Date", "Job Costs", buildJobCostsByDate, dates, true);
        add("job-costs-by-equipment", "Job Costs By &Equipment", "Job Costs", buildJobCostsByEquipment,
            u"[--stock S]"_qs);
        // The two advertising entries are the only ones flagged as needing an advertiser.
        add(
            "ad-listing", "Listing", "Advertising", [](ReportJob& j) { return buildAdListing(j, false); },
            u"--pub CODE"_qs, false, true);
        add(
            "ad-listing-detail", "Detail", "Advertising",
            [](ReportJob& j) { return buildAdListing(j, true); }, u"--pub CODE"_qs, false, true);
        // DocumentPdfFiles::save builds these two ids by name, so renaming them breaks PDF saving.
        add("invoice", "&Invoice", "INVOICE", buildInvoiceForm, u"[--invoice N]"_qs);
        add("purchase-order", "&Purchase Order", "PURCHASE ORDER", buildPurchaseOrderForm, u"[--po N]"_qs);
        add(
            "shipping-request", "Shipping Request", "SHIPPING REQUEST",
            [](ReportJob& j) { return buildShippingForm(j, false); }, u"[--sr N]"_qs);
        add(
            "bill-of-lading", "Bill Of Lading", "BILL OF LADING",
            [](ReportJob& j) { return buildShippingForm(j, true); }, u"[--sr N]"_qs);
        return l;
    }();
    return list;
}

}  // namespace

// Copies only the command parts, once and in entry order; the list is static and never changes, so
// pointers that find returns stay valid.
const QList<ReportCommand>& ReportCatalog::commands() {
    static const QList<ReportCommand> list = [] {
        QList<ReportCommand> l;
        for (const Entry& e : entries()) l.append(e.command);
        return l;
    }();
    return list;
}

// Linear, case-insensitive search; if two ids matched, the first entry would win.
const ReportCommand* ReportCatalog::find(const QString& id) {
    for (const ReportCommand& c : commands())
        if (c.id.compare(id, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QString ReportCatalog::pageReport(ReportPage page, bool selectionMode) {
    switch (page) {
        case ReportPage::QuotesByContact:
            return u"contact-quotes"_qs;
        case ReportPage::QuotesByEquipment:
            return u"equipment-quotes"_qs;
        case ReportPage::Activities:
            return u"activities"_qs;
        case ReportPage::Contacts:
            return selectionMode ? u"prospect-list"_qs : u"contact-list"_qs;
        case ReportPage::Equipment:
            return u"equipment-list"_qs;
        case ReportPage::Wanteds:
            return u"wanted-list"_qs;
        case ReportPage::Invoices:
            return u"invoice-list"_qs;
        case ReportPage::PurchaseOrders:
            return u"po-list"_qs;
    }
    // A page value outside the cases gives an empty id, which build reports as a report named "".
    return {};
}

std::optional<ReportDocument> ReportCatalog::build(const QString& id, const ReportOptions& options,
                                                   TTrelvaxDM& dm, Ui& ui, AdvertiserChooser* chooser) {
    for (const Entry& e : entries()) {
        if (e.command.id.compare(id, Qt::CaseInsensitive) != 0) continue;
        // Refused only when the report is range-flagged and both dates are valid with the end
        // before the start; equal dates, or an open end, pass.
        if (e.command.needsDateRange && options.from.isValid() && options.to.isValid() &&
            options.to < options.from) {
            ui.appMessage(u"End date is earlier than start date!"_qs, MsgKind::Error);
            return std::nullopt;
        }
        // The first matching entry builds, and its result, including nullopt, goes straight back
        // to the caller.
        ReportJob job{dm, ui, options, chooser};
        return e.build(job);
    }
    ui.appMessage(u"There is no report named \""_qs + id + u"\"."_qs, MsgKind::Error);
    return std::nullopt;
}

std::optional<ReportDocument> ReportCatalog::printScreen(Ui& ui, const QImage& window) {
    // Cancelling the confirmation gives no document and shows no further message.
    if (ui.appMessage(u"Print Screen"_qs, MsgKind::OkCancel) != MsgButton::Ok) return std::nullopt;
    BandedReport r;
    r.documentTitle = u"Print Screen"_qs;
    // A window is wider than tall: the page turns with it.
    if (window.width() > window.height()) r.orientation = QPageLayout::Landscape;
    // The picture box spans the body width and the page height less the top and bottom margins.
    const QSizeF body(r.bodyWidth(), r.pageSize().height() - r.margins.top() - r.margins.bottom());
    ReportItem picture =
        ReportItem::picture(QRectF(QPointF(0, 0), body), QString(), Qt::AlignHCenter | Qt::AlignTop);
    picture.image = window;
    r.title.add(picture);
    // No rows are given, so the picture on the title band is the whole content.
    MapReportSource none({});
    return ReportLayouter::layout(r, none, &ui);
}

bool runReport(const QString& id, const ReportOptions& options, TTrelvaxDM& dm, Ui& ui,
               const std::function<void(const ReportDocument&)>& show, AdvertiserChooser* chooser) {
    std::optional<ReportDocument> doc = ReportCatalog::build(id, options, dm, ui, chooser);
    if (!doc) return false;
    // Still true without a show callback, since the report was built.
    if (show) show(*doc);
    return true;
}

// ---------------------------------------------------------------- shared pieces

namespace reportparts {

// Builds the bands shared by list reports: a 15-point heading with the print date at the right,
// and a subheading that grows the title band from 26 to 40 points. It also gives a header that
// repeats the heading with "(continued)" from the second page on, and a footer with a rule, the
// heading and the page number.
BandedReport listReport(const QString& heading, bool landscape, const QString& subheading) {
    BandedReport r;
    r.documentTitle = heading;
    r.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    const double w = r.bodyWidth();
    // The heading's box ends 130 points short of the right edge, leaving 10 points clear before
    // the 120-point date box.
    r.title.add(ReportItem::text(0, 0, w - 130, ReportValue::text(heading), ReportFont::strong(15)));
    r.title.add(ReportItem::text(w - 120, 5, 120, ReportValue::printDate(), {}, Qt::AlignRight));
    r.title.height = 26;
    if (!subheading.isEmpty()) {
        r.title.add(ReportItem::text(0, 22, w, ReportValue::text(subheading), ReportFont::normal(10)));
        r.title.height = 40;
    }
    r.pageHeader.add(
        ReportItem::text(0, 0, w, ReportValue::text(heading + u" (continued)"_qs), ReportFont::strong(10)));
    r.pageHeader.height = 18;
    r.pageHeaderOnFirstPage = false;
    r.pageFooter.add(ReportItem::hline(0, 0, w, 0.5));
    r.pageFooter.add(ReportItem::text(0, 4, w / 2, ReportValue::text(heading), ReportFont::normal(8)));
    r.pageFooter.add(
        ReportItem::text(w / 2, 4, w / 2, ReportValue::pageNumber(), ReportFont::normal(8), Qt::AlignRight));
    r.pageFooter.height = 16;
    return r;
}

ReportValue computed(std::function<QString(const ReportContext&)> fn) {
    return ReportValue(std::move(fn));
}

QString text(const ReportContext& c, const QString& field) {
    return c.value(field).toString();
}

QString contactName(const ReportRow& row) {
    return row.value(u"Fname"_qs).toString() + u" "_qs + row.value(u"Lname"_qs).toString();
}

QString contactAddress(const ReportRow& row) {
    auto s = [&](const char16_t* f) { return row.value(QString::fromUtf16(f)).toString(); };
    // Blank parts keep their separators, so a missing Address2 leaves a ", ," pair in the text.
    return s(u"Address1") + u", "_qs + s(u"Address2") + u", "_qs + s(u"City") + u", "_qs + s(u"State") +
           u" "_qs + s(u"Zip");
}

QString captioned(const QString& caption, const QVariant& value) {
    const QString v = reportText(value);
    // A value that is blank after trimming drops the caption as well, so a label with nothing
    // after it is never printed.
    return v.trimmed().isEmpty() ? QString() : caption + v;
}

void addLabelled(ReportBand& band, double x, double y, double labelWidth, double valueWidth,
                 const QString& label, ReportValue value, ReportFont font) {
    // The label uses a bold copy of the font, and the value's box starts where the label's box
    // ends.
    ReportFont bold = font;
    bold.bold = true;
    band.add(ReportItem::text(x, y, labelWidth, ReportValue::text(label), bold));
    band.add(ReportItem::text(x + labelWidth, y, valueWidth, std::move(value), font));
}

ReportBand memoBand(const QString& caption, const QString& field, double x, double captionWidth, double width,
                    ReportFont font) {
    ReportBand band;
    ReportFont bold = font;
    bold.bold = true;
    band.add(ReportItem::text(x, 0, captionWidth, ReportValue::text(caption), bold));
    // The memo takes the width left after the caption: with width 500 and caption 80 it gets 420.
    band.add(ReportItem::memo(x + captionWidth, 0, width - captionWidth, ReportValue::field(field), font));
    band.padding = 2;
    band.keepTogether = false;
    // The band is skipped for a row whose field is blank or whitespace; the name is captured by
    // value, so the band does not depend on the argument living on.
    band.printIf = [field](const ReportContext& c) { return !c.value(field).toString().trimmed().isEmpty(); };
    return band;
}

bool postPending(std::initializer_list<DataView*> views) {
    // Null entries are skipped; a view still in editing must succeed in checkBrowseMode, and the
    // first that fails ends the check with false.
    for (DataView* v : views)
        if (v && v->isEditing() && !v->checkBrowseMode()) return false;
    return true;
}

ReportDocument layout(const BandedReport& report, ReportSource& source, Ui& ui) {
    return ReportLayouter::layout(report, source, &ui);
}

bool ensureOpen(DataView& view, Ui& ui) {
    // A view that is already open is used as it is; otherwise a failed open shows the view's last
    // error message.
    if (view.isOpen() || view.open()) return true;
    ui.appMessage(view.lastError().message, MsgKind::Error);
    return false;
}

bool reopen(DataView& view, Ui& ui) {
    // Closing first makes open run even for a view that was already open.
    view.close();
    return ensureOpen(view, ui);
}

}  // namespace reportparts

}  // namespace trelvax
