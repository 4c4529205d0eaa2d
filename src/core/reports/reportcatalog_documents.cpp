// The invoice and purchase-order lists and the printed invoice, purchase order, shipping request
// and bill of lading over the data views.
#include "dataview.h"
#include "dataviewreportsource.h"
#include "documentformreader.h"
#include "documentforms.h"
#include "reportcatalogparts.h"
#include "reportviewguard.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

using namespace reportparts;

namespace {

// The three views of one kind of document, with the name of its number field and the name of the
// order the page shows, which is put back after a print.
struct DocumentViews {
    DataView& header;
    DataView& equipment;
    DataView& expenses;
    QString numberField;
    QString newestFirst;  // the order the page shows
};

DocumentViews invoiceViews(TTrelvaxDM& dm) {
    return {dm.InvoiceTB(), dm.InvMachItemTB(), dm.InvExpItemTB(), u"InvoiceNo"_qs, u"InvoiceNoDesc"_qs};
}

DocumentViews orderViews(TTrelvaxDM& dm) {
    return {dm.POTB(), dm.POMachItemTB(), dm.POExpItemTB(), u"PONo"_qs, u"PONoDesc"_qs};
}

// Documents in number order, each with its equipment lines and expense lines below it; the header
// view goes back to newest first afterwards.
ReportResult documentList(ReportJob& job, const DocumentViews& v, const QString& heading,
                          const QString& party, const QString& dateField, const QString& totalField,
                          const QString& totalHeading) {
    if (!postPending({&v.header, &v.equipment, &v.expenses}) || !ensureOpen(v.header, job.ui))
        return std::nullopt;
    // The list prints in primary-key order; when the guard goes out of scope, the header view goes
    // back to the page's newest-first order.
    ReportViewGuard guard(v.header);
    if (!guard.setOrder(u"PrimaryKey"_qs)) return std::nullopt;
    guard.setOrderAfter(v.newestFirst);

    BandedReport r = listReport(heading, false);
    const double w = kPortraitWidth;
    const ReportTable table(
        {ReportColumn::text(u"Number"_qs, v.numberField, 56), ReportColumn::date(u"Date"_qs, dateField, 60),
         ReportColumn::text(party, u"BCompanyName"_qs, 236),
         ReportColumn::money(totalHeading, totalField, 90),
         ReportColumn::date(u"Paid"_qs, u"PaidDate"_qs, 60)},
        8);
    r.columnHeader = table.headings();
    ReportItem rule = ReportItem::hline(0, 1, w, 0.4);
    rule.color = QColor(0xbb, 0xbb, 0xbb);
    // The rule is prepended at y 1, and only the text items are moved down 5 points, so the line
    // sits above each document's row.
    r.detail = table.row(ReportFont::strong(), 2);
    r.detail.items.prepend(rule);
    for (ReportItem& i : r.detail.items)
        if (i.kind == ReportItem::Kind::Text) i.rect.translate(0, 5);

    // Lines line up their amounts under the document's total.
    const double amountX = table.left(3), amountW = table.width(3);
    ReportSubDetail machines;
    machines.name = u"Equipment"_qs;
    machines.detail.add(
        ReportItem::text(24, 0, 90, ReportValue::field(u"StockNo"_qs), ReportFont::normal(8.5)));
    // The description ends 6 points before the amount column: 118 + (amountX − 124) = amountX − 6.
    // The expense description below has the same gap: 24 + (amountX − 30).
    machines.detail.add(ReportItem::text(118, 0, amountX - 124, ReportValue::field(u"MachDescrip"_qs),
                                         ReportFont::normal(8.5)));
    machines.detail.add(ReportItem::text(amountX, 0, amountW, ReportValue::money(u"Price"_qs),
                                         ReportFont::normal(8.5), Qt::AlignRight));
    machines.detail.padding = 1;
    ReportSubDetail expenses;
    expenses.name = u"Expenses"_qs;
    expenses.detail.add(
        ReportItem::text(24, 0, amountX - 30, ReportValue::field(u"ExpDescrip"_qs), ReportFont::normal(8.5)));
    expenses.detail.add(ReportItem::text(amountX, 0, amountW, ReportValue::money(u"LineTotal"_qs),
                                         ReportFont::normal(8.5), Qt::AlignRight));
    expenses.detail.padding = 1;
    expenses.footer.height = 4;
    // The sub-details' names must match the children added to the source below, "Equipment" and
    // "Expenses".
    r.subDetails = {machines, expenses};
    // The totals of all listed documents are summed as "Total" and printed in bold under column 3
    // in the summary.
    r.sums = {ReportSum::ofField(u"Total"_qs, totalField)};
    r.summary.add(ReportItem::hline(0, 2, w, 0.75));
    r.summary.add(ReportItem::text(0, 6, 200, ReportValue::text(u"Total:"_qs), ReportFont::strong()));
    r.summary.add(table.under(3, ReportValue::sum(u"Total"_qs), ReportFont::strong(), 6));
    r.summary.height = 22;

    DataViewReportSource source(v.header);
    source.addChild(u"Equipment"_qs, v.equipment);
    source.addChild(u"Expenses"_qs, v.expenses);
    return layout(r, source, job.ui);
}

// Shows void documents while it lives: a document voided and printed at once is hidden by the
// save before the print, and prints (marked void) rather than being reported missing.
class VoidsShown {
public:
    // The view's criteria are saved and cleared only when there are any, and the destructor
    // restores them only in that case. Copying is deleted so the criteria cannot be restored
    // twice.
    explicit VoidsShown(DataView& v) : m_view(v), m_saved(v.criteria()) {
        if (!m_saved.isEmpty()) m_view.setCriteria({});
    }
    ~VoidsShown() {
        if (!m_saved.isEmpty()) m_view.setCriteria(m_saved);
    }
    VoidsShown(const VoidsShown&) = delete;
    VoidsShown& operator=(const VoidsShown&) = delete;

private:
    DataView& m_view;
    QList<Criterion> m_saved;
};

// The one document printed: the header view ordered by number and limited to it.
ReportResult documentForm(ReportJob& job, const DocumentViews& v, FormDocument::Kind kind, int number) {
    const bool invoice = kind == FormDocument::Kind::Invoice;
    // The number on screen, taken before the save: saving a document just voided hides it and
    // moves the view to another one.
    if (number <= 0) number = v.header.asInt(v.numberField);
    if (!postPending({&v.header, &v.equipment, &v.expenses}) || !ensureOpen(v.header, job.ui))
        return std::nullopt;
    // If no number was found before the save, the one the view is on afterwards is used.
    if (number <= 0) number = v.header.asInt(v.numberField);
    if (number <= 0) {
        job.ui.appMessage(
            invoice ? u"There is no invoice to print."_qs : u"There is no purchase order to print."_qs,
            MsgKind::Information);
        return std::nullopt;
    }
    FormDocument doc;
    {
        // Objects are destroyed in reverse order, so the guard puts the order and position back
        // while voids are still shown, and only then are the criteria restored.
        VoidsShown voids(v.header);
        ReportViewGuard guard(v.header);
        if (!guard.setOrder(u"PrimaryKey"_qs)) return std::nullopt;
        guard.restrictTo(number);
        guard.setOrderAfter(v.newestFirst);
        guard.refreshAfter();
        if (v.header.isEmpty()) {
            job.ui.appMessage(
                (invoice ? u"There is no invoice number "_qs : u"There is no purchase order number "_qs) +
                    QString::number(number) + u"."_qs,
                MsgKind::Error);
            return std::nullopt;
        }
        // The header sits on the one document before the equipment and expense views are opened
        // and all three are read.
        v.header.first();
        if (!ensureOpen(v.equipment, job.ui) || !ensureOpen(v.expenses, job.ui)) return std::nullopt;
        // The document is read inside the block, so the views are restored before the form is
        // built from the copy.
        doc = DocumentFormReader::document(kind, v.header, v.equipment, v.expenses);
    }
    // The settings for the form are read from the data module's home, choosing the invoice or
    // purchase-order kind.
    const FormSettings settings = FormSettings::read(
        job.dm.home(), invoice ? FormSettings::Kind::Invoice : FormSettings::Kind::PurchaseOrder);
    return DocumentForms::salesDocument(doc, settings);
}

}  // namespace

ReportResult buildInvoiceList(ReportJob& job) {
    return documentList(job, invoiceViews(job.dm), u"Invoice List"_qs, u"Buyer"_qs, u"InvoiceDate"_qs,
                        u"InvoiceTotal"_qs, u"Invoice Total"_qs);
}

ReportResult buildPurchaseOrderList(ReportJob& job) {
    return documentList(job, orderViews(job.dm), u"Purchase Order List"_qs, u"Purchased From"_qs,
                        u"PODate"_qs, u"POTotal"_qs, u"Total"_qs);
}

ReportResult buildInvoiceForm(ReportJob& job) {
    return documentForm(job, invoiceViews(job.dm), FormDocument::Kind::Invoice, job.options.invoice);
}

ReportResult buildPurchaseOrderForm(ReportJob& job) {
    return documentForm(job, orderViews(job.dm), FormDocument::Kind::PurchaseOrder, job.options.po);
}

ReportResult buildShippingForm(ReportJob& job, bool billOfLading) {
    DataView& requests = job.dm.ShippingTB();
    if (!postPending({&requests}) || !ensureOpen(requests, job.ui)) return std::nullopt;
    // A request number from the command line takes precedence over the one the view is on.
    const int number = job.options.sr > 0 ? job.options.sr : requests.asInt(u"SRNo"_qs);
    if (number <= 0) {
        job.ui.appMessage(u"There is no shipping request to print."_qs, MsgKind::Information);
        return std::nullopt;
    }
    FormShipping sr;
    {
        // The request alone, by its number; afterwards the table in its primary order, on the
        // request it was on.
        ReportViewGuard guard(requests);
        // Unlike documentForm, the view is not put in primary-key order first. It is limited by a
        // parameterised filter, and when the guard goes out of scope it is left in primary order.
        guard.setFilter(u"SRNo = :srno"_qs, {{u"srno"_qs, number}});
        guard.setOrderAfter(u"PrimaryKey"_qs);
        if (requests.isEmpty()) {
            job.ui.appMessage(u"There is no shipping request number "_qs + QString::number(number) + u"."_qs,
                              MsgKind::Error);
            return std::nullopt;
        }
        requests.first();
        sr = DocumentFormReader::shipping(requests);
    }
    const FormSettings settings = FormSettings::read(job.dm.home(), FormSettings::Kind::ShippingRequest);
    // The same request fields print either as a bill of lading or as a shipping request, depending
    // on the flag.
    return billOfLading ? DocumentForms::billOfLading(sr, settings)
                        : DocumentForms::shippingRequest(sr, settings);
}

}  // namespace trelvax
