// The reports over contacts, quotes, activities, wanteds and the schedule.
#include <QSqlQuery>

#include "dataview.h"
#include "dataviewreportsource.h"
#include "labellayouter.h"
#include "mailingaddress.h"
#include "plannerstore.h"
#include "reportcatalogparts.h"
#include "reportdaterange.h"
#include "reportviewguard.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

using namespace reportparts;

namespace {

// The quote queries of the lists leave out the quote's note; it is read with one query per
// contact or piece of equipment and joined by the quote's key.
ExtraFieldsSource::Lookup quoteNotes(Database& db, const QString& ownerField, const QVariant& owner) {
    // The notes live in a shared map so the returned lookup keeps them after this function
    // returns. The query runs once each time this is called, that is, once per contact or piece of
    // equipment whose quotes are printed.
    auto notes = std::make_shared<QHash<QString, QString>>();
    QSqlQuery q(db.sql());
    q.setForwardOnly(true);
    // If the query fails, the map stays empty, so every quote of this owner prints without its
    // note.
    if (db.exec(q,
                u"SELECT CustID, MachID, DocFileName, Note FROM Quotes WHERE "_qs +
                    db.dialect().ident(ownerField) + u" = ?"_qs,
                {owner})) {
        // The key joins CustID, MachID and DocFileName with the 0x1f separator so neighbouring
        // values cannot run together; for example "12", "7" and "q.doc" give "12␟7␟q.doc". When
        // two rows share a key, the later one's note wins.
        while (q.next())
            notes->insert(
                q.value(0).toString() + u'\x1f' + q.value(1).toString() + u'\x1f' + q.value(2).toString(),
                q.value(3).toString());
    }
    // The field name is ignored because Note is the only extra field asked for. The key is rebuilt
    // from the quote row in the same order as above, and a quote with no match gets a null value.
    return [notes](const ReportRow& r, const QString&) -> QVariant {
        const QString key = r.value(u"CustID"_qs).toString() + u'\x1f' + r.value(u"MachID"_qs).toString() +
                            u'\x1f' + r.value(u"DocFileName"_qs).toString();
        const auto it = notes->constFind(key);
        return it == notes->constEnd() ? QVariant() : QVariant(*it);
    };
}

// A light grey 0.4-point line at y 1 across the full width, drawn at the top of a record's band.
ReportItem topRule(double width) {
    ReportItem rule = ReportItem::hline(0, 1, width, 0.4);
    rule.color = QColor(0xbb, 0xbb, 0xbb);
    return rule;
}

// Company and phone, the contact's name and address, as the contact reports head each contact.
// A rule above each record separates it from the one before.
ReportBand contactBlock(double width) {
    // The company takes width-180 on the left and the phone the last 170 on the right, leaving a
    // 10-point gap between them. The name follows at y 19 and the address at y 30, and padding 4
    // spaces the block from what follows.
    ReportBand band;
    band.add(topRule(width));
    band.add(
        ReportItem::text(0, 6, width - 180, ReportValue::field(u"CompanyName"_qs), ReportFont::strong(10)));
    band.add(ReportItem::text(width - 170, 6, 170, ReportValue::field(u"Phone"_qs), {}, Qt::AlignRight));
    band.add(ReportItem::text(0, 19, width,
                              computed([](const ReportContext& c) { return contactName(c.row()); })));
    band.add(ReportItem::text(0, 30, width,
                              computed([](const ReportContext& c) { return contactAddress(c.row()); })));
    band.padding = 4;
    return band;
}

// This 6-high band is pushed as a child of a detail band so that a grey line closes every record.
ReportBand ruleBand(double width) {
    ReportBand band;
    ReportItem rule = ReportItem::hline(0, 2, width, 0.4);
    rule.color = QColor(0xbb, 0xbb, 0xbb);
    band.add(rule);
    band.height = 6;
    return band;
}

// The quotes under a contact or a piece of equipment: a caption, column headings and a row per
// quote with its note below.
ReportSubDetail quoteList(const QString& caption, const ReportTable& table, double width) {
    // The name "Quotes" must equal the child name given to addChild in layoutWithQuotes, or the
    // quotes will not be matched to this sub-detail.
    ReportSubDetail sd;
    sd.name = u"Quotes"_qs;
    sd.header.add(ReportItem::text(table.left(0), 2, 0, ReportValue::text(caption), ReportFont::strong()));
    ReportBand headings = table.headings(ReportFont::strong(8));
    // The column headings are a child of the header band, under the caption line, rather than
    // separate items.
    sd.header.children.push_back(headings);
    sd.header.height = 14;
    sd.detail = table.row(ReportFont::normal(8), 1);
    ReportBand note;
    note.add(ReportItem::memo(table.left(0) + 12, 0, width - table.left(0) - 12,
                              ReportValue::field(u"Note"_qs), ReportFont::slanted(8)));
    note.padding = 2;
    // The note line is left out when the note is empty or only whitespace, so quotes without notes
    // take no extra height.
    note.printIf = [](const ReportContext& c) { return !c.value(u"Note"_qs).toString().trimmed().isEmpty(); };
    // The note's memo starts 12 points right of the first column and runs to the right edge,
    // indented under its quote row.
    sd.detail.children.push_back(note);
    sd.footer.height = 6;
    return sd;
}

}  // namespace

namespace {
// Each master row with its quotes (and their notes, matched on `key`); in selection mode only
// the selected master rows.
ReportResult layoutWithQuotes(const BandedReport& r, DataView& master, DataView& quotes, const QString& key,
                              ReportJob& job) {
    // `key` is both the master row's field passed to quoteNotes and the Quotes column that
    // quoteNotes matches on, so it must exist in both views. Each master row's quote rows are
    // wrapped to add the Note field from that row's lookup.
    DataViewReportSource source(master);
    Database& db = job.dm.database();
    source.addChild(u"Quotes"_qs, quotes,
                    [&db, key](std::unique_ptr<ReportSource> rows, const ReportRow& row) {
                        return std::make_unique<ExtraFieldsSource>(std::move(rows), QStringList{u"Note"_qs},
                                                                   quoteNotes(db, key, row.value(key)));
                    });
    if (job.options.selectedOnly)
        source.setRowFilter([&master](int row) { return master.isSelected(master.keyAt(row)); });
    return layout(r, source, job.ui);
}
}  // namespace

ReportResult buildContactQuotes(ReportJob& job) {
    TTrelvaxDM& dm = job.dm;
    DataView& cust = dm.CustTB();
    if (!postPending({&cust}) || !ensureOpen(cust, job.ui)) return std::nullopt;
    // The quote view is chosen by whether the data module shows history; both are expected to
    // carry the fields the table and quoteNotes read.
    DataView& quotes = dm.historyShown() ? dm.CustSMachSQL() : dm.CustMachSQL();

    BandedReport r = listReport(u"Contact Quotes"_qs, false);
    const double w = kPortraitWidth;
    r.detail = contactBlock(w);
    const ReportTable table({ReportColumn::text(u"Equipment"_qs, u"MachDescrip"_qs, 160),
                             ReportColumn::date(u"Date"_qs, u"QuoteDate"_qs, 50),
                             ReportColumn::date(u"Call Back"_qs, u"CallBack"_qs, 50),
                             ReportColumn::money(u"Quoted Price"_qs, u"QuoteAmount"_qs, 64),
                             ReportColumn::text(u"Sales Person"_qs, u"SalesPerson"_qs, 80),
                             ReportColumn::money(u"Asking Price"_qs, u"AskingPrice"_qs, 70)},
                            6, 12);
    // The sub-detail's columns start at the table's first column, under the contact block laid out
    // by contactBlock.
    r.subDetails.append(quoteList(u"Machines Quoted:"_qs, table, w));

    return layoutWithQuotes(r, cust, quotes, u"CustID"_qs, job);
}

// Each piece of equipment heads its own block: stock number, description and asking price on one
// line, followed by the contacts who were quoted.
ReportResult buildEquipmentQuotes(ReportJob& job) {
    TTrelvaxDM& dm = job.dm;
    DataView& mach = dm.MachTB();
    if (!postPending({&mach}) || !ensureOpen(mach, job.ui)) return std::nullopt;
    DataView& quotes = dm.historyShown() ? dm.SMachCustSQL() : dm.MachCustSQL();

    BandedReport r = listReport(u"Equipment Quotes"_qs, false);
    const double w = kPortraitWidth;
    r.detail.add(topRule(w));
    r.detail.add(ReportItem::text(0, 6, 90, ReportValue::field(u"StockNo"_qs), ReportFont::strong(10)));
    r.detail.add(ReportItem::text(96, 6, 300, ReportValue::field(u"MachDescrip"_qs), ReportFont::strong(10)));
    // The asking price is right-aligned in 140 points from x 400, so it ends at 540.
    r.detail.add(ReportItem::text(400, 7, 140, computed([](const ReportContext& c) {
                                      return u"Asking Price: "_qs + reportMoney(c.value(u"AskingPrice"_qs));
                                  }),
                                  {}, Qt::AlignRight));
    r.detail.padding = 4;
    const ReportTable table({ReportColumn::text(u"ID"_qs, u"CustID"_qs, 24),
                             ReportColumn::text(u"Contact"_qs, u"CustName"_qs, 80),
                             ReportColumn::text(u"Company"_qs, u"CompanyName"_qs, 96),
                             ReportColumn::text(u"Phone"_qs, u"Phone"_qs, 58),
                             ReportColumn::date(u"Date"_qs, u"QuoteDate"_qs, 48),
                             ReportColumn::date(u"Call Back"_qs, u"CallBack"_qs, 48),
                             ReportColumn::money(u"Quote Amount"_qs, u"QuoteAmount"_qs, 64),
                             ReportColumn::text(u"Sales Person"_qs, u"SalesPerson"_qs, 62)},
                            4, 12);
    r.subDetails.append(quoteList(u"Customers Quoted:"_qs, table, w));

    return layoutWithQuotes(r, mach, quotes, u"MachID"_qs, job);
}

ReportResult buildActivitiesList(ReportJob& job) {
    TTrelvaxDM& dm = job.dm;
    DataView& acts = dm.QuotesSQL();
    // The pending edits are saved before the view is reopened for a date range, since reopening
    // would otherwise drop them.
    if (!postPending({&acts})) return std::nullopt;
    // The view is reopened only when both dates are valid. Otherwise it is printed as it is
    // currently open.
    if (job.options.from.isValid() && job.options.to.isValid())
        dm.openActivities(job.options.from, job.options.to);
    if (!ensureOpen(acts, job.ui)) return std::nullopt;

    BandedReport r = listReport(u"Activities List"_qs, false);
    const double w = kPortraitWidth;
    const ReportFont f = ReportFont::normal(8);
    // The headings come from a table built without fields, while the detail items below are placed
    // by hand. Each column starts 3 points after the last one ends: 0+46+3 = 49, 49+150+3 = 202,
    // 202+140+3 = 345, 345+56+3 = 404, 404+62+3 = 469 and 469+46+3 = 518. A change to a width here
    // must be matched in the x positions below.
    r.columnHeader = ReportTable({{u"Date"_qs, {}, 46},
                                  {u"Contact"_qs, {}, 150},
                                  {u"Equipment"_qs, {}, 140},
                                  {u"Amount"_qs, {}, 56, Qt::AlignRight},
                                  {u"Sales Person"_qs, {}, 62},
                                  {u"Call Back"_qs, {}, 46},
                                  {u"Done"_qs, {}, 22}},
                                 3)
                         .headings(ReportFont::strong(8));
    ReportBand& d = r.detail;
    // The contact and equipment columns each stack four 10-point lines, at y 0, 10, 20 and 30.
    d.add(ReportItem::text(0, 0, 46, ReportValue::date(u"QuoteDate"_qs), f));
    d.add(ReportItem::text(49, 0, 150, ReportValue::field(u"CompanyName"_qs), ReportFont::strong(8)));
    d.add(ReportItem::text(49, 10, 150, ReportValue::field(u"CustName"_qs), f));
    d.add(ReportItem::text(49, 20, 150, ReportValue::field(u"Phone"_qs), f));
    d.add(ReportItem::text(49, 30, 150, ReportValue::field(u"Email"_qs), f));
    d.add(ReportItem::text(202, 0, 140, ReportValue::field(u"MachDescrip"_qs), f));
    d.add(ReportItem::text(202, 10, 140, ReportValue::field(u"StockNo"_qs), f));
    d.add(ReportItem::text(202, 20, 140, ReportValue::field(u"Category"_qs), f));
    d.add(ReportItem::text(202, 30, 140, ReportValue::field(u"Subcategory"_qs), f));
    d.add(ReportItem::text(345, 0, 56, ReportValue::money(u"QuoteAmount"_qs), f, Qt::AlignRight));
    d.add(ReportItem::text(404, 0, 62, ReportValue::field(u"SalesPerson"_qs), f));
    d.add(ReportItem::text(469, 0, 46, ReportValue::date(u"CallBack"_qs), f));
    // Done prints as Y or N from the field's boolean value, so a null field prints N.
    d.add(ReportItem::text(518, 0, 22, computed([](const ReportContext& c) {
                               return c.value(u"Done"_qs).toBool() ? u"Y"_qs : u"N"_qs;
                           }),
                           f));
    d.padding = 3;
    d.children.push_back(ruleBand(w));

    DataViewReportSource source(acts);
    return layout(r, source, job.ui);
}

BandedReport contactListDefinition() {
    BandedReport r = listReport(u"Contact List"_qs, false);
    ReportBand& d = r.detail;
    // The left column is 260 wide. The phone-style pairs sit at x 270 and 405, each 135 wide, so
    // the right one ends at 540.
    d.add(ReportItem::text(0, 0, 260, ReportValue::field(u"CompanyName"_qs), ReportFont::strong()));
    d.add(ReportItem::text(270, 0, 150, ReportValue::field(u"Division"_qs)));
    d.add(ReportItem::text(430, 0, 110, ReportValue::date(u"LastContact"_qs), {}, Qt::AlignRight));
    d.add(
        ReportItem::text(0, 11, 260, computed([](const ReportContext& c) { return contactName(c.row()); })));
    d.add(ReportItem::text(0, 22, 260,
                           computed([](const ReportContext& c) { return contactAddress(c.row()); })));
    d.add(ReportItem::text(0, 33, 260, ReportValue::field(u"Email"_qs)));
    d.add(ReportItem::text(0, 44, 260, ReportValue::field(u"Country"_qs)));
    // This builds a computed value that puts the caption before the row's field, through
    // captioned.
    auto labelled = [](const QString& caption, const QString& field) {
        return computed(
            [caption, field](const ReportContext& c) { return captioned(caption, c.value(field)); });
    };
    d.add(ReportItem::text(270, 11, 135, labelled(u"Phone: "_qs, u"Phone"_qs)));
    d.add(ReportItem::text(405, 11, 135, labelled(u"Fax: "_qs, u"Fax"_qs)));
    d.add(ReportItem::text(270, 22, 135, labelled(u"Mobile: "_qs, u"MobilePhone"_qs)));
    d.add(ReportItem::text(405, 22, 135, labelled(u"Pager : "_qs, u"Pager"_qs)));
    d.add(ReportItem::text(270, 33, 135, labelled(u"Alt : "_qs, u"AltPhone"_qs)));
    d.add(ReportItem::text(405, 33, 135, labelled(u"Category: "_qs, u"CustomerCategory"_qs)));
    // The notes memo starts at y 56, just under the six 11-point lines at y 0 to 44, and is
    // indented 12 points.
    d.add(ReportItem::memo(12, 56, 528, ReportValue::field(u"Notes"_qs), ReportFont::slanted(8)));
    d.padding = 4;
    d.children.push_back(ruleBand(kPortraitWidth));
    // The summary prints the count taken from the report context after the last contact.
    r.summary.add(ReportItem::text(0, 8, 0, computed([](const ReportContext& c) {
                                       return u"Contacts: "_qs + QString::number(c.count());
                                   }),
                                   ReportFont::strong()));
    r.summary.height = 20;
    return r;
}

ReportResult buildContactList(ReportJob& job) {
    DataView& cust = job.dm.CustTB();
    if (!postPending({&cust}) || !ensureOpen(cust, job.ui)) return std::nullopt;
    // The definition is built by its own function and then laid out over the contacts view,
    // limited to the selected rows in selection mode.
    const BandedReport r = contactListDefinition();
    DataViewReportSource source(cust);
    if (job.options.selectedOnly)
        source.setRowFilter([&cust](int row) { return cust.isSelected(cust.keyAt(row)); });
    return layout(r, source, job.ui);
}

// Unlike the other contact reports, this one saves no pending edits before opening its view.
ReportResult buildProspectList(ReportJob& job) {
    DataView& list = job.dm.CustSQL();
    if (!ensureOpen(list, job.ui)) return std::nullopt;
    BandedReport r = listReport(u"Contact List"_qs, false);
    ReportBand& d = r.detail;
    d.add(ReportItem::text(0, 0, 260, ReportValue::field(u"CompanyName"_qs), ReportFont::strong()));
    d.add(ReportItem::text(270, 0, 150, ReportValue::field(u"Division"_qs)));
    d.add(ReportItem::text(430, 0, 110, ReportValue::date(u"LastContact"_qs), {}, Qt::AlignRight));
    d.add(
        ReportItem::text(0, 11, 260, computed([](const ReportContext& c) { return contactName(c.row()); })));
    d.add(ReportItem::text(0, 22, 260,
                           computed([](const ReportContext& c) { return contactAddress(c.row()); })));
    // The layout matches the contact list but has no Email line, so Country moves up to y 33 and
    // the notes memo to y 45.
    d.add(ReportItem::text(0, 33, 260, ReportValue::field(u"Country"_qs)));
    d.add(ReportItem::text(270, 11, 135, computed([](const ReportContext& c) {
                               return captioned(u"Phone: "_qs, c.value(u"Phone"_qs));
                           })));
    d.add(ReportItem::text(405, 11, 135, computed([](const ReportContext& c) {
                               return captioned(u"Fax: "_qs, c.value(u"Fax"_qs));
                           })));
    // The ID takes the place held by Mobile in the contact list.
    d.add(ReportItem::text(270, 22, 135, computed([](const ReportContext& c) {
                               return captioned(u"ID: "_qs, c.value(u"CustID"_qs));
                           })));
    d.add(ReportItem::memo(12, 45, 528, ReportValue::field(u"Notes"_qs), ReportFont::slanted(8)));
    d.padding = 4;
    d.children.push_back(ruleBand(kPortraitWidth));
    DataViewReportSource source(list);
    if (job.options.selectedOnly)
        source.setRowFilter([&list](int row) { return list.isSelected(list.keyAt(row)); });
    return layout(r, source, job.ui);
}

ReportResult buildMailingLabels(ReportJob& job) {
    DataView& cust = job.dm.CustTB();
    if (!postPending({&cust}) || !ensureOpen(cust, job.ui)) return std::nullopt;
    DataViewReportSource source(cust);
    if (job.options.selectedOnly)
        source.setRowFilter([&cust](int row) { return cust.isSelected(cust.keyAt(row)); });
    // Each row's address lines come from MailingAddress and are placed on the default LabelSheet.
    // Here the Ui is passed as a pointer, not a reference.
    return LabelLayouter::layout(
        source, [](const ReportRow& row) { return MailingAddress::fromRow(row).labelLines(); }, LabelSheet(),
        u"Mailing Labels"_qs, &job.ui);
}

ReportResult buildWantedList(ReportJob& job) {
    DataView& wanted = job.dm.WantedTB();
    if (!postPending({&wanted}) || !ensureOpen(wanted, job.ui)) return std::nullopt;
    // This report is drawn at landscape width: its rule band uses kLandscapeWidth, and listReport
    // gets true where the portrait reports in this file pass false.
    BandedReport r = listReport(u"Wanted List"_qs, true);
    const ReportTable table({ReportColumn::date(u"Date"_qs, u"Date"_qs, 52),
                             {u"Company"_qs, computed([](const ReportContext& c) {
                                  return text(c, u"CompanyName"_qs) + u", "_qs + text(c, u"Fname"_qs) +
                                         u" "_qs + text(c, u"Lname"_qs);
                              }),
                              170, Qt::AlignLeft, true},
                             ReportColumn::text(u"Description"_qs, u"Description"_qs, 200, true),
                             ReportColumn::text(u"Done"_qs, u"Fulfilled"_qs, 28),
                             ReportColumn::text(u"Sales Person"_qs, u"SalesPerson"_qs, 80),
                             ReportColumn::text(u"Call Record"_qs, u"CallRecord"_qs, 160, true)},
                            6);
    r.columnHeader = table.headings();
    r.detail = table.row();
    r.detail.children.push_back(ruleBand(kLandscapeWidth));
    DataViewReportSource source(wanted);
    return layout(r, source, job.ui);
}

ReportResult buildMachinesWanted(ReportJob& job) {
    TTrelvaxDM& dm = job.dm;
    DataView& cust = dm.CustTB();
    // The contacts and their wanted rows are both saved before printing, because the report reads
    // the two views.
    if (!postPending({&cust, &dm.CWantedTB()}) || !ensureOpen(cust, job.ui)) return std::nullopt;
    ReportViewGuard guard(cust);
    // A contact given on the command line must be found. Otherwise an error is shown and nothing
    // is printed, while the guard puts the view back.
    if (job.options.contact > 0 && !cust.locate(u"CustID"_qs, job.options.contact)) {
        job.ui.appMessage(
            u"There is no contact with the ID "_qs + QString::number(job.options.contact) + u"."_qs,
            MsgKind::Error);
        return std::nullopt;
    }
    // The report covers the current contact alone.
    if (!cust.isEmpty()) {
        // The current contact's ID is read before the order changes, since changing the order may
        // move the view.
        const QVariant id = cust.value(u"CustID"_qs);
        // The restriction is set after the order is switched to the primary key, so restrictTo is
        // applied to the ID on that order. Order, restriction and position are restored when the
        // guard goes out of scope.
        if (!guard.setOrder(u"PrimaryKey"_qs)) return std::nullopt;
        guard.restrictTo(id);
        guard.refreshAfter();
    }

    BandedReport r = listReport(u"Machines Wanted"_qs, false);
    const double w = kPortraitWidth;
    r.detail = contactBlock(w);
    const ReportTable table({ReportColumn::date(u"Date"_qs, u"Date"_qs, 52),
                             ReportColumn::text(u"Description"_qs, u"Description"_qs, 200, true),
                             ReportColumn::text(u"Call Record"_qs, u"CallRecord"_qs, 170, true),
                             ReportColumn::text(u"Sales Person"_qs, u"SalesPerson"_qs, 80)},
                            6, 12);
    ReportSubDetail wanteds;
    wanteds.name = u"Wanted"_qs;
    wanteds.header = table.headings(ReportFont::strong(8));
    wanteds.detail = table.row(ReportFont::normal(8), 2);
    wanteds.footer.height = 6;
    r.subDetails.append(wanteds);

    DataViewReportSource source(cust);
    // The child name "Wanted" must match the sub-detail's name above for the wanted rows to print
    // under each contact.
    source.addChild(u"Wanted"_qs, dm.CWantedTB());
    return layout(r, source, job.ui);
}

ReportResult buildWantedsSummary(ReportJob& job) {
    DataView& wanted = job.dm.WantedTB();
    if (!postPending({&wanted}) || !ensureOpen(wanted, job.ui)) return std::nullopt;
    ReportViewGuard guard(wanted);
    // Ordering by the category index puts rows that share a Category next to each other, so each
    // category comes under a single group header.
    if (!guard.setOrder(u"CategorySI"_qs)) return std::nullopt;
    guard.refreshAfter();

    BandedReport r = listReport(u"Wanteds Summary"_qs, false);
    ReportGroup g;
    g.key = ReportValue::field(u"Category"_qs);
    g.header.add(ReportItem::text(0, 4, 0, ReportValue::field(u"Category"_qs), ReportFont::strong(11)));
    g.header.add(ReportItem::hline(0, 19, kPortraitWidth, 0.5));
    g.header.height = 23;
    g.footer.height = 6;
    r.groups.append(g);
    const ReportTable table({ReportColumn::text(u"Subcategory"_qs, u"SubCategory"_qs, 190),
                             ReportColumn::text(u"Description"_qs, u"Description"_qs, 320, true)},
                            6, 12);
    r.detail = table.row();
    DataViewReportSource source(wanted);
    return layout(r, source, job.ui);
}

ReportResult buildSchedule(ReportJob& job) {
    TTrelvaxDM& dm = job.dm;
    // Without a valid from date, the schedule starts today. It covers from and the 30 days after
    // it, 31 days in all.
    const QDate from = job.options.from.isValid() ? job.options.from : QDate::currentDate();
    const QDate to = from.addDays(30);
    // The schedule print covers the selected day and the thirty days after it, for the sales
    // person whose schedule is shown (or everyone when there is none); an event that began
    // earlier and is still running is printed too.
    DataView events(dm.database(), u"ScheduleSQL"_qs);
    // The first condition lets rid 0 match every resource. The rest keep events that start before
    // the end of the last day and either end after the first day begins or start on or after it,
    // which also keeps a zero-length event that starts exactly at the first day's midnight.
    events.setQuery(
        u"SELECT StartTime, EndTime, Description, Location, Notes, AllDayEvent FROM Events "
        "WHERE (:rid = 0 OR ResourceID = :rid) AND StartTime < :e AND (EndTime > :s OR StartTime >= :s) "
        "ORDER BY StartTime"_qs,
        {u"Events"_qs});
    events.setParam(u"rid"_qs, dm.planner().resourceId());
    events.setParam(u"s"_qs, from.startOfDay());
    // The end bound is the midnight after the last day, and the query uses < against it, so events
    // on day from+30 are included.
    events.setParam(u"e"_qs, to.addDays(1).startOfDay());
    if (!ensureOpen(events, job.ui)) return std::nullopt;

    const QString who = dm.planner().resource().name;
    BandedReport r =
        listReport(u"Schedule"_qs, false,
                   ReportDateRange{from, to}.text() + (who.isEmpty() ? QString() : u"  "_qs + who));
    ReportGroup day;
    // Events are grouped by the date of StartTime, and the query's ORDER BY StartTime keeps each
    // day's events together. An event that began before from is printed under its own, earlier
    // start day.
    day.key = computed([](const ReportContext& c) { return reportDate(c.value(u"StartTime"_qs)); });
    day.header.add(ReportItem::text(
        0, 4, 0, computed([](const ReportContext& c) {
            return c.value(u"StartTime"_qs).toDateTime().date().toString(u"dddd, MM/dd/yyyy"_qs);
        }),
        ReportFont::strong(10)));
    day.header.add(ReportItem::hline(0, 18, kPortraitWidth, 0.5));
    day.header.height = 22;
    r.groups.append(day);
    const ReportTable table(
        {{u"Time"_qs, computed([](const ReportContext& c) {
              // All-day events print "All day" rather than their start and end times.
              if (c.value(u"AllDayEvent"_qs).toBool()) return u"All day"_qs;
              return c.value(u"StartTime"_qs).toDateTime().time().toString(u"h:mm AP"_qs) + u" - "_qs +
                     c.value(u"EndTime"_qs).toDateTime().time().toString(u"h:mm AP"_qs);
          }),
          100},
         ReportColumn::text(u"Description"_qs, u"Description"_qs, 220, true),
         ReportColumn::text(u"Location"_qs, u"Location"_qs, 100),
         ReportColumn::text(u"Notes"_qs, u"Notes"_qs, 96, true)},
        6, 12);
    r.detail = table.row();
    // The events view is local to this function, so the layout is made while it is still open.
    DataViewReportSource source(events);
    return layout(r, source, job.ui);
}

}  // namespace trelvax
