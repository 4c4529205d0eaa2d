// The reports over the equipment: lists, summaries by category, money summaries, joint ventures,
// job costs, catalogues and ad listings.
#include <QSqlQuery>

#include "advertiserchooser.h"
#include "dataview.h"
#include "dataviewreportsource.h"
#include "fixedadvertiser.h"
#include "reportcatalogparts.h"
#include "reportdaterange.h"
#include "reportviewguard.h"
#include "sqlvalue.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

using namespace reportparts;

namespace {

// Looks up the field by name in the row and turns it into Money through reportMoneyValue; every
// money formula below reads its inputs through this.
Money money(const ReportRow& r, const char16_t* field) {
    return reportMoneyValue(r.value(QString::fromUtf16(field)));
}

double number(const ReportRow& r, const char16_t* field) {
    return r.value(QString::fromUtf16(field)).toDouble();
}

// Purchase price, delivery cost and job costs.
Money cost(const ReportRow& r) {
    // Adds the three costs, whether or not the piece was sold. For example, a purchase of 1000
    // with delivery of 150 and job costs of 250 gives 1400.
    return money(r, u"PurchasePrice") + money(r, u"DeliveryCost") + money(r, u"JobCosts");
}

// The sold price less the cost when the piece was sold, else nothing.
Money grossProfit(const ReportRow& r) {
    const Money sold = money(r, u"SoldPrice");
    // Only a SoldPrice above the default Money counts as a sale. A sold price of 2000 against the
    // 1400 cost above gives 600. An unsold piece, or one whose sold price is not above the
    // default, gives the default Money rather than a loss.
    return sold > Money() ? sold - cost(r) : Money();
}

// Our share of what the sale brought over the cost; without a sale, minus our share of the cost.
Money netProfit(const ReportRow& r) {
    // Unlike grossProfit, this never checks for a sale. With SoldPrice empty, the difference is
    // the negated cost, which percent then scales by JointVenturePercent. That gives the negative
    // share the comment above describes.
    return (money(r, u"SoldPrice") - money(r, u"PurchasePrice") - money(r, u"DeliveryCost") -
            money(r, u"JobCosts"))
        .percent(number(r, u"JointVenturePercent"));
}

// Only the purchase price is scaled by JointVenturePercent; delivery and job costs stay out,
// unlike cost().
Money netCost(const ReportRow& r) {
    return money(r, u"PurchasePrice").percent(number(r, u"JointVenturePercent"));
}

// Sums the three "Ours" fields as stored in the row; nothing here derives them from
// JointVenturePercent.
Money investment(const ReportRow& r) {
    return money(r, u"PPriceOurs") + money(r, u"JobCostsOurs") + money(r, u"DelCostsOurs");
}

// Wraps a row formula as a printable, money-formatted column value. The reports pass the same
// function pointer to r.sums, so a column and its total come from one formula.
ReportValue moneyOf(Money (*fn)(const ReportRow&)) {
    return computed([fn](const ReportContext& c) { return reportMoney(fn(c.row())); });
}

// A null field prints as an empty string rather than 0, so a piece with no percentage entered
// shows a blank cell; anything else goes through reportQuantity.
ReportValue percentOf(const QString& field) {
    return computed([field](const ReportContext& c) {
        const QVariant v = c.value(field);
        return v.isNull() ? QString() : reportQuantity(v.toDouble());
    });
}

// Groups on the Category field. The header prints the category in bold 11 with a rule at y 20, and
// its height of 24 leaves 4 points under that rule. The caller fills the footer.
ReportGroup categoryGroup(double width) {
    ReportGroup g;
    g.key = ReportValue::field(u"Category"_qs);
    g.header.add(ReportItem::text(0, 5, width, ReportValue::field(u"Category"_qs), ReportFont::strong(11)));
    g.header.add(ReportItem::hline(0, 20, width, 0.5));
    g.header.height = 24;
    return g;
}

// Totals under their columns, after a caption at the left.
ReportBand totalsBand(const ReportTable& table, const QString& caption,
                      const QList<QPair<int, QString>>& sums, double width) {
    // Each pair is a column index and the name of an entry in the report's sums. For example, {4,
    // "Investment"} prints the "Investment" total under column 4. A name must match a ReportSum
    // added to r.sums, or there is nothing to total.
    ReportBand band;
    band.add(ReportItem::hline(0, 1, width, 0.5));
    band.add(ReportItem::text(0, 4, 200, ReportValue::text(caption), ReportFont::strong()));
    for (const auto& [column, sum] : sums)
        band.add(table.under(column, ReportValue::sum(sum), ReportFont::strong(), 4));
    band.height = 20;
    return band;
}

// Pending edits of the equipment view are posted before it is opened for printing, so the report
// shows them. If posting fails, the && skips the open and the report is not built.
bool prepareEquipment(ReportJob& job) {
    DataView& mach = job.dm.MachTB();
    return postPending({&mach}) && ensureOpen(mach, job.ui);
}

// A list over the equipment view in its current order, with the selection when asked.
ReportResult equipmentReport(ReportJob& job, const BandedReport& r) {
    // Rows come from the equipment view in whatever order it already has; byCategory is the only
    // caller that changes that order first.
    DataView& mach = job.dm.MachTB();
    DataViewReportSource source(mach);
    // The filter keeps a row only when its key is in the view's selection. The lambda holds mach
    // by reference, which stays valid because layout finishes before this function returns.
    if (job.options.selectedOnly)
        source.setRowFilter([&mach](int row) { return mach.isSelected(mach.keyAt(row)); });
    return layout(r, source, job.ui);
}

// The category reports order the equipment by category for the report and put the view back.
ReportResult byCategory(ReportJob& job, const BandedReport& r) {
    // The guard is created before the order changes, so the view's order goes back when the guard
    // is destroyed at return. That happens on every path, including the early failure on the next
    // line.
    ReportViewGuard guard(job.dm.MachTB());
    // If the view cannot take the CategorySI order, no report is produced.
    if (!guard.setOrder(u"CategorySI"_qs)) return std::nullopt;
    guard.refreshAfter();
    return equipmentReport(job, r);
}

}  // namespace

ReportResult buildEquipmentList(ReportJob& job) {
    if (!prepareEquipment(job)) return std::nullopt;
    // Passes false and lays out against kPortraitWidth. Every report in this file pairs the flag
    // and the width this way: true goes with kLandscapeWidth.
    BandedReport r = listReport(u"Equipment List"_qs, false);
    const double w = kPortraitWidth;
    ReportBand& d = r.detail;
    // A light grey hairline at the top of each piece's band separates one piece from the next.
    ReportItem rule = ReportItem::hline(0, 1, w, 0.4);
    rule.color = QColor(0xbb, 0xbb, 0xbb);
    d.add(rule);
    d.add(ReportItem::text(0, 6, w, ReportValue::field(u"MachDescrip"_qs), ReportFont::strong(10)));
    // The second column starts at 270: the label width of 86 plus the value width of 180 ends at
    // 266, which leaves a 4 point gap. The label rows step 11 points, from y 20 to y 53, and the
    // detail height of 66 ends below the last one.
    const double l = 86, v = 180;  // room for "Serial Number:" in bold
    addLabelled(d, 0, 20, l, v, u"Stock Number:"_qs, ReportValue::field(u"StockNo"_qs));
    addLabelled(d, 270, 20, l, v, u"Age:"_qs, ReportValue::field(u"Age"_qs));
    addLabelled(d, 0, 31, l, v, u"Category:"_qs, ReportValue::field(u"Category"_qs));
    addLabelled(d, 270, 31, l, v, u"Subcategory:"_qs, ReportValue::field(u"SubCategory"_qs));
    addLabelled(d, 0, 42, l, v, u"Manufacturer:"_qs, ReportValue::field(u"Manufacturer"_qs));
    addLabelled(d, 270, 42, l, v, u"Model:"_qs, ReportValue::field(u"Model"_qs));
    addLabelled(d, 0, 53, l, v, u"Serial Number:"_qs, ReportValue::field(u"SerialNo"_qs));
    addLabelled(d, 270, 53, l, v, u"Asking Price:"_qs, ReportValue::money(u"AskingPrice"_qs));
    d.height = 66;
    // Both memo bands are children of the detail band, so they print after each piece's fixed
    // fields, in this order.
    d.children.push_back(memoBand(u"Indepth Description:"_qs, u"IndepthDescrip"_qs, 0, 110, w));
    d.children.push_back(memoBand(u"Equipped With:"_qs, u"EquipedWith"_qs, 0, 110, w));

    ReportSubDetail specs;
    // The name "Specs" must match the child name given to the source further down, which links the
    // sub-detail to SpecsTB rows.
    specs.name = u"Specs"_qs;
    specs.header.add(
        ReportItem::text(12, 2, 0, ReportValue::text(u"Specifications:"_qs), ReportFont::strong(8.5)));
    specs.header.height = 14;
    specs.detail.add(
        ReportItem::text(24, 0, 300, ReportValue::field(u"Specification"_qs), ReportFont::normal(8.5)));
    specs.detail.add(
        ReportItem::text(330, 0, 210, ReportValue::field(u"Description"_qs), ReportFont::normal(8.5)));
    // The footer holds no items; its 6 points only add space after each piece's specification
    // list.
    specs.footer.height = 6;
    r.subDetails.append(specs);

    DataView& mach = job.dm.MachTB();
    DataViewReportSource source(mach);
    source.addChild(u"Specs"_qs, job.dm.SpecsTB());
    // Repeats the selection filter of equipmentReport here, because this report builds its own
    // source so it can attach the Specs child.
    if (job.options.selectedOnly)
        source.setRowFilter([&mach](int row) { return mach.isSelected(mach.keyAt(row)); });
    return layout(r, source, job.ui);
}

ReportResult buildEquipmentByCategory(ReportJob& job) {
    if (!prepareEquipment(job)) return std::nullopt;
    BandedReport r = listReport(u"Equipment By Category"_qs, true);
    const double w = kLandscapeWidth;
    const ReportTable table({ReportColumn::text(u"Stock #"_qs, u"StockNo"_qs, 50),
                             ReportColumn::text(u"Description"_qs, u"MachDescrip"_qs, 130, true),
                             ReportColumn::text(u"Manufacturer"_qs, u"Manufacturer"_qs, 70),
                             ReportColumn::text(u"Model"_qs, u"Model"_qs, 60),
                             ReportColumn::text(u"Condition"_qs, u"Condition"_qs, 50),
                             ReportColumn::text(u"Status"_qs, u"Status"_qs, 30),
                             ReportColumn::date(u"Purchased"_qs, u"PurchaseDate"_qs, 50),
                             ReportColumn::text(u"Age"_qs, u"Age"_qs, 28),
                             ReportColumn::text(u"Indepth Description"_qs, u"IndepthDescrip"_qs, 110, true),
                             ReportColumn::text(u"Equipped With"_qs, u"EquipedWith"_qs, 106, true)},
                            4);
    // The headings come from the same ReportTable as the detail row, so captions and cells share
    // column positions.
    r.columnHeader = table.headings(ReportFont::strong(8));
    ReportGroup g = categoryGroup(w);
    // The footer text is rebuilt for each group from the group's Category and c.count(), for
    // example "Count of Loaders: 12".
    g.footer.add(ReportItem::text(0, 3, w, computed([](const ReportContext& c) {
                                      return u"Count of "_qs + text(c, u"Category"_qs) + u": "_qs +
                                             QString::number(c.count());
                                  }),
                                  ReportFont::strong()));
    g.footer.height = 20;
    r.groups.append(g);
    r.detail = table.row(ReportFont::normal(8), 3);
    r.summary.add(ReportItem::hline(0, 2, w, 0.75));
    r.summary.add(ReportItem::text(0, 6, w, computed([](const ReportContext& c) {
                                       return u"Total Inventory: "_qs + QString::number(c.count());
                                   }),
                                   ReportFont::strong(10)));
    r.summary.height = 22;
    // The report is laid out only after byCategory has put the equipment view in CategorySI order.
    return byCategory(job, r);
}

ReportResult buildEquipmentListSummary(ReportJob& job) {
    if (!prepareEquipment(job)) return std::nullopt;
    BandedReport r = listReport(u"Equipment Summary"_qs, false);
    const ReportTable table(
        {ReportColumn::text(u"Stock #"_qs, u"StockNo"_qs, 50),
         ReportColumn::text(u"Description"_qs, u"MachDescrip"_qs, 146, true),
         ReportColumn::text(u"Subcategory"_qs, u"SubCategory"_qs, 86),
         ReportColumn::money(u"Price"_qs, u"AskingPrice"_qs, 60),
         ReportColumn::text(u"Status"_qs, u"Status"_qs, 30), ReportColumn::text(u"Age"_qs, u"Age"_qs, 26),
         ReportColumn::text(u"Equipped With"_qs, u"EquipedWith"_qs, 112, true)},
        5);
    r.columnHeader = table.headings(ReportFont::strong(8));
    // The group uses the portrait width, matching the false passed to listReport above.
    ReportGroup g = categoryGroup(kPortraitWidth);
    // An empty 6 point footer only spaces the categories apart.
    g.footer.height = 6;
    r.groups.append(g);
    r.detail = table.row(ReportFont::normal(8), 3);
    return byCategory(job, r);
}

ReportResult buildEquipmentInvestment(ReportJob& job) {
    if (!prepareEquipment(job)) return std::nullopt;
    BandedReport r = listReport(u"Equipment Summary"_qs, true);
    const double w = kLandscapeWidth;
    const ReportTable table({ReportColumn::text(u"Stock #"_qs, u"StockNo"_qs, 70),
                             ReportColumn::text(u"Equipment Title"_qs, u"MachDescrip"_qs, 300),
                             ReportColumn::text(u"Serial Number"_qs, u"SerialNo"_qs, 110),
                             ReportColumn::text(u"Location"_qs, u"Location"_qs, 120),
                             {u"Investment"_qs, moneyOf(investment), 96, Qt::AlignRight}},
                            6);
    r.columnHeader = table.headings();
    r.detail = table.row();
    // The sum named "Investment" runs the same investment() formula over the rows, and totalsBand
    // prints it under column 4.
    r.sums.append({u"Investment"_qs, investment});
    r.summary = totalsBand(table, u"Total Investment:"_qs, {{4, u"Investment"_qs}}, w);
    return equipmentReport(job, r);
}

ReportResult buildEquipmentProfitLoss(ReportJob& job) {
    if (!prepareEquipment(job)) return std::nullopt;
    BandedReport r = listReport(u"Equipment Financial Summary"_qs, true);
    const double w = kLandscapeWidth;
    const ReportTable table({ReportColumn::text(u"Stock #"_qs, u"StockNo"_qs, 64),
                             ReportColumn::text(u"Description"_qs, u"MachDescrip"_qs, 212),
                             ReportColumn::text(u"Status"_qs, u"Status"_qs, 36),
                             {u"Cost"_qs, moneyOf(cost), 76, Qt::AlignRight},
                             ReportColumn::money(u"Sold"_qs, u"SoldPrice"_qs, 76),
                             {u"Gross Profit"_qs, moneyOf(grossProfit), 76, Qt::AlignRight},
                             {u"JV%"_qs, percentOf(u"JointVenturePercent"_qs), 40, Qt::AlignRight},
                             {u"Net Profit"_qs, moneyOf(netProfit), 92, Qt::AlignRight}},
                            6);
    r.columnHeader = table.headings();
    r.detail = table.row();
    // Gross Profit gets no total. The Net total includes the negative shares of unsold pieces that
    // netProfit produces.
    r.sums = {{u"Cost"_qs, cost}, ReportSum::ofField(u"Sold"_qs, u"SoldPrice"_qs), {u"Net"_qs, netProfit}};
    // The indices 3, 4 and 7 put the Cost, Sold and Net totals under their columns.
    r.summary = totalsBand(table, u"Totals:"_qs, {{3, u"Cost"_qs}, {4, u"Sold"_qs}, {7, u"Net"_qs}}, w);
    return equipmentReport(job, r);
}

ReportResult buildEquipmentCosts(ReportJob& job) {
    if (!prepareEquipment(job)) return std::nullopt;
    BandedReport r = listReport(u"Equipment Costs Summary"_qs, true);
    const double w = kLandscapeWidth;
    const ReportTable table({ReportColumn::text(u"Stock #"_qs, u"StockNo"_qs, 64),
                             ReportColumn::text(u"Description"_qs, u"MachDescrip"_qs, 244),
                             ReportColumn::text(u"Status"_qs, u"Status"_qs, 36),
                             ReportColumn::money(u"Purchase"_qs, u"PurchasePrice"_qs, 84),
                             ReportColumn::money(u"Job Costs"_qs, u"JobCosts"_qs, 84),
                             ReportColumn::money(u"Delivery"_qs, u"DeliveryCost"_qs, 84),
                             {u"Cost"_qs, moneyOf(cost), 94, Qt::AlignRight}},
                            6);
    r.columnHeader = table.headings();
    r.detail = table.row();
    // A sum name need not be the column caption: "Job" totals the JobCosts field shown under "Job
    // Costs".
    r.sums = {ReportSum::ofField(u"Purchase"_qs, u"PurchasePrice"_qs),
              ReportSum::ofField(u"Job"_qs, u"JobCosts"_qs),
              ReportSum::ofField(u"Delivery"_qs, u"DeliveryCost"_qs),
              {u"Cost"_qs, cost}};
    // The columns are Purchase at 3, Job Costs at 4, Delivery at 5 and Cost at 6. Because cost()
    // adds the same three fields, the Cost total is the sum of the other three totals.
    r.summary = totalsBand(table, u"Totals:"_qs,
                           {{3, u"Purchase"_qs}, {4, u"Job"_qs}, {5, u"Delivery"_qs}, {6, u"Cost"_qs}}, w);
    return equipmentReport(job, r);
}

ReportResult buildEquipmentValue(ReportJob& job) {
    if (!prepareEquipment(job)) return std::nullopt;
    BandedReport r = listReport(u"Equipment Value Summary"_qs, true);
    const double w = kLandscapeWidth;
    const ReportTable table({ReportColumn::text(u"Category"_qs, u"Category"_qs, 70),
                             ReportColumn::text(u"Subcategory"_qs, u"SubCategory"_qs, 70),
                             ReportColumn::text(u"Code"_qs, u"MCode"_qs, 32),
                             ReportColumn::text(u"Description"_qs, u"MachDescrip"_qs, 138, true),
                             ReportColumn::text(u"Serial Number"_qs, u"SerialNo"_qs, 60),
                             ReportColumn::text(u"Location"_qs, u"Location"_qs, 56),
                             ReportColumn::date(u"Purchased"_qs, u"PurchaseDate"_qs, 46),
                             ReportColumn::money(u"Asking"_qs, u"AskingPrice"_qs, 58),
                             ReportColumn::money(u"Cost"_qs, u"PurchasePrice"_qs, 56),
                             {u"Ownership"_qs, percentOf(u"JointVenturePercent"_qs), 42, Qt::AlignRight},
                             {u"Net Cost"_qs, moneyOf(netCost), 52, Qt::AlignRight}},
                            4);
    r.columnHeader = table.headings(ReportFont::strong(8));
    // Totals are taken for Asking, Cost and Net Cost only; the Ownership column gets none.
    r.sums = {ReportSum::ofField(u"Asking"_qs, u"AskingPrice"_qs),
              ReportSum::ofField(u"Cost"_qs, u"PurchasePrice"_qs),
              {u"Net"_qs, netCost}};
    // Columns 7, 8 and 10 are Asking, Cost and Net Cost. One list serves the category footer and
    // the inventory summary, so both print the same three totals in the same places.
    const QList<QPair<int, QString>> sums{{7, u"Asking"_qs}, {8, u"Cost"_qs}, {10, u"Net"_qs}};
    ReportGroup g = categoryGroup(w);
    g.footer = totalsBand(table, u"Category Totals:"_qs, sums, w);
    r.groups.append(g);
    r.detail = table.row(ReportFont::normal(8), 2);
    r.summary = totalsBand(table, u"Inventory Totals:"_qs, sums, w);
    return equipmentReport(job, r);
}

ReportResult buildSellingPrices(ReportJob& job) {
    if (!prepareEquipment(job)) return std::nullopt;
    BandedReport r = listReport(u"Selling Price Summary"_qs, true);
    // The column is headed "Selling Price", but its field is AskingPrice.
    const ReportTable table({ReportColumn::text(u"Stock #"_qs, u"StockNo"_qs, 80),
                             ReportColumn::text(u"Description"_qs, u"MachDescrip"_qs, 420),
                             ReportColumn::money(u"Selling Price"_qs, u"AskingPrice"_qs, 100),
                             ReportColumn::text(u"Age"_qs, u"Age"_qs, 60)},
                            8);
    r.columnHeader = table.headings();
    r.detail = table.row();
    r.sums = {ReportSum::ofField(u"Asking"_qs, u"AskingPrice"_qs)};
    // Column 2 is the Selling Price column, so the one total sits under it.
    r.summary = totalsBand(table, u"Total:"_qs, {{2, u"Asking"_qs}}, kLandscapeWidth);
    return equipmentReport(job, r);
}

ReportResult buildJointVentures(ReportJob& job) {
    if (!prepareEquipment(job)) return std::nullopt;
    BandedReport r = listReport(u"Joint Ventures"_qs, true);
    const double w = kLandscapeWidth;
    // Columns count from 0: Cost is 2, Ownership 3, Net Cost 4 and Asking 5.
    const ReportTable table({ReportColumn::text(u"Stock #"_qs, u"StockNo"_qs, 56),
                             ReportColumn::text(u"Description"_qs, u"MachDescrip"_qs, 186, true),
                             ReportColumn::money(u"Cost"_qs, u"PurchasePrice"_qs, 70),
                             {u"Ownership"_qs, percentOf(u"JointVenturePercent"_qs), 50, Qt::AlignRight},
                             {u"Net Cost"_qs, moneyOf(netCost), 70, Qt::AlignRight},
                             ReportColumn::money(u"Asking"_qs, u"AskingPrice"_qs, 70),
                             ReportColumn::text(u"Serial Number"_qs, u"SerialNo"_qs, 70),
                             ReportColumn::text(u"Location"_qs, u"Location"_qs, 62),
                             ReportColumn::date(u"Purchased"_qs, u"PurchaseDate"_qs, 50)},
                            6);
    r.columnHeader = table.headings();
    r.sums = {ReportSum::ofField(u"Cost"_qs, u"PurchasePrice"_qs),
              {u"Net"_qs, netCost},
              ReportSum::ofField(u"Asking"_qs, u"AskingPrice"_qs)};
    const QList<QPair<int, QString>> sums{{2, u"Cost"_qs}, {4, u"Net"_qs}, {5, u"Asking"_qs}};
    ReportGroup g;
    // Built like categoryGroup but keyed on JointVentureWith, so the header prints the partner.
    g.key = ReportValue::field(u"JointVentureWith"_qs);
    g.header.add(
        ReportItem::text(0, 5, w, ReportValue::field(u"JointVentureWith"_qs), ReportFont::strong(11)));
    g.header.add(ReportItem::hline(0, 20, w, 0.5));
    g.header.height = 24;
    // The partner's footer and the report summary share the sums list, so each prints Cost, Net
    // and Asking under columns 2, 4 and 5.
    g.footer = totalsBand(table, u"Totals:"_qs, sums, w);
    r.groups.append(g);
    r.detail = table.row();
    r.summary = totalsBand(table, u"Totals:"_qs, sums, w);
    return equipmentReport(job, r);
}

namespace {

// One of the sums over all costs of a piece of equipment, whatever the report's range.
Money costSum(Database& db, const QVariant& machId, const QString& condition, const QDate& date) {
    // Sums every cost row for one machine. The caller passes either an empty condition, which puts
    // no bound on dates, or a comparison operator. The operator is spliced into the SQL text,
    // while the machine id and the date go in as bound values. For example, "<" with the range
    // start gives "... WHERE (D.MachID = ?) AND (D.ExpDate < ?)" with two binds.
    QSqlQuery q(db.sql());
    QVariantList binds{machId};
    QString sql = u"SELECT SUM(D.Amount) FROM Costs D WHERE (D.MachID = ?)"_qs;
    if (!condition.isEmpty()) {
        sql += u" AND (D.ExpDate "_qs + condition + u" ?)"_qs;
        // The date is converted for the database dialect before binding; the date argument is
        // never read when the condition is empty.
        binds.append(toStore(FieldType::Date, date, db.dialect()));
    }
    // A failed query, or a query that returns no row, yields the default Money rather than an
    // error.
    if (!db.exec(q, sql, binds) || !q.next()) return {};
    return fromStore(FieldType::Currency, q.value(0)).value<Money>();
}

}  // namespace

ReportResult buildJobCostsByDate(ReportJob& job) {
    const ReportDateRange range{job.options.from, job.options.to};
    // An invalid range is shown to the user, and nothing is built.
    if (const QString e = range.error(); !e.isEmpty()) {
        job.ui.appMessage(e, MsgKind::Error);
        return std::nullopt;
    }
    TTrelvaxDM& dm = job.dm;
    DataView& costs = dm.JobCostsSQL();
    // The query is closed before its DS and DE parameters change; ensureOpen then opens it again
    // with the new range.
    costs.close();
    costs.setParam(u"DS"_qs, range.start);
    costs.setParam(u"DE"_qs, range.end);
    if (!ensureOpen(costs, job.ui)) return std::nullopt;

    // The range's own text becomes the report's subheading.
    BandedReport r = listReport(u"Job Costs"_qs, false, range.text());
    const double w = kPortraitWidth;
    // Columns count from 0: Date, Expense Type, Cost at 2, Description, and Ours at 4. The footer
    // places its figures by these indices.
    const ReportTable table(
        {ReportColumn::date(u"Date"_qs, u"ExpDate"_qs, 54),
         ReportColumn::text(u"Expense Type"_qs, u"ExpDescrip"_qs, 116),
         ReportColumn::money(u"Cost"_qs, u"Amount"_qs, 72),
         ReportColumn::text(u"Description"_qs, u"CostDescrip"_qs, 190, true),
         {u"Ours"_qs, computed([](const ReportContext& c) {
              // Each row's own Percent scales its Amount; a blank Percent reads as 0.
              return reportMoney(money(c.row(), u"Amount").percent(number(c.row(), u"Percent")));
          }),
          72, Qt::AlignRight}},
        6, 12);
    // Only the amounts are totalled; the group footer computes its share from this total.
    r.sums = {ReportSum::ofField(u"Amount"_qs, u"Amount"_qs)};

    ReportGroup g;
    // Groups on MachID. The header shows the piece's StockOrder, Title and Percent.
    g.key = ReportValue::field(u"MachID"_qs);
    g.header.add(ReportItem::text(0, 5, 100, ReportValue::field(u"StockOrder"_qs), ReportFont::strong(10)));
    g.header.add(ReportItem::text(104, 5, 330, ReportValue::field(u"Title"_qs), ReportFont::strong(10)));
    g.header.add(ReportItem::text(440, 6, 100, computed([](const ReportContext& c) {
                                      return u"Percent: "_qs + reportQuantity(number(c.row(), u"Percent"));
                                  }),
                                  {}, Qt::AlignRight));
    g.header.height = 20;
    // The headings are a child of the group header rather than the report's column header, so they
    // repeat for each piece.
    g.header.children.push_back(table.headings(ReportFont::strong(8)));

    // The group's costs in the range, then all its costs before, after and in total.
    Database& db = dm.database();
    // The caption is right-aligned in the space from column 0 to 6 points short of column 2. The
    // amount goes under Cost, column 2. A share goes under Ours, column 4, only when one is given.
    const auto sumLine = [&](ReportBand& band, double y, const QString& caption, ReportValue amount,
                             ReportValue share) {
        band.add(ReportItem::text(table.left(0), y, table.left(2) - table.left(0) - 6,
                                  ReportValue::text(caption), ReportFont::strong(), Qt::AlignRight));
        band.add(table.under(2, std::move(amount), ReportFont::strong(), y));
        if (!share.isNull()) band.add(table.under(4, std::move(share), ReportFont::strong(), y));
    };
    ReportBand& f = g.footer;
    f.add(ReportItem::hline(table.left(0), 1, w, 0.5));
    // The four footer lines sit 12 points apart, at y 4, 16, 28 and 40; the footer height of 58
    // leaves room under the last.
    sumLine(f, 4, u"Current Costs:"_qs, ReportValue::sum(u"Amount"_qs), computed([](const ReportContext& c) {
                return reportMoney(c.sum(u"Amount"_qs).percent(number(c.row(), u"Percent")));
            }));
    // The dates are copied into the lambdas. db is held by reference, which stays valid because
    // layout runs before this function returns.
    const QDate ds = range.start, de = range.end;
    // Prior counts costs strictly before the range start, and Post counts costs strictly after the
    // range end. Each is a fresh query for the group's MachID whenever the footer value is
    // computed.
    sumLine(f, 16, u"Prior Costs:"_qs, computed([&db, ds](const ReportContext& c) {
                return reportMoney(costSum(db, c.value(u"MachID"_qs), u"<"_qs, ds));
            }),
            {});
    sumLine(f, 28, u"Post Costs:"_qs, computed([&db, de](const ReportContext& c) {
                return reportMoney(costSum(db, c.value(u"MachID"_qs), u">"_qs, de));
            }),
            {});
    // With an empty condition, costSum adds up every cost of the piece, whatever its date.
    sumLine(f, 40, u"Total Costs:"_qs, computed([&db](const ReportContext& c) {
                return reportMoney(costSum(db, c.value(u"MachID"_qs), QString(), QDate()));
            }),
            {});
    f.height = 58;
    r.groups.append(g);
    r.detail = table.row(ReportFont::normal(8.5), 2);

    DataViewReportSource source(costs);
    return layout(r, source, job.ui);
}

ReportResult buildJobCostsByEquipment(ReportJob& job) {
    TTrelvaxDM& dm = job.dm;
    DataView& mach = dm.MachTB();
    // Both the equipment edits and the cost edits are posted before anything is read.
    if (!prepareEquipment(job) || !postPending({&dm.CostsTB()})) return std::nullopt;
    // Any order or restriction set below is undone when the guard is destroyed at return, on every
    // path.
    ReportViewGuard guard(mach);
    // With a stock number given, the view must find it, and the found piece becomes the current
    // record. Without one, the current record is used as it stands.
    if (!job.options.stock.isEmpty() && !mach.locate(u"StockNo"_qs, job.options.stock, {true, false})) {
        job.ui.appMessage(u"There is no equipment with the stock number "_qs + job.options.stock + u"."_qs,
                          MsgKind::Error);
        return std::nullopt;
    }
    QString heading;
    // An empty equipment view leaves the heading blank and applies no restriction.
    if (!mach.isEmpty()) {
        // The equipment view shows the one piece while its costs are printed.
        const QVariant id = mach.value(u"MachID"_qs);
        heading = mach.asString(u"StockNo"_qs) + u"   "_qs + mach.asString(u"MachDescrip"_qs);
        // The order must be set before restrictTo; a failure stops the report with no result.
        if (!guard.setOrder(u"PrimaryKey"_qs)) return std::nullopt;
        guard.restrictTo(id);
    }
    DataView& costs = dm.CostsTB();
    if (!ensureOpen(costs, job.ui)) return std::nullopt;

    // The heading, stock number and title of the chosen piece, is the report's subheading.
    BandedReport r = listReport(u"Job Costs"_qs, false, heading);
    const ReportTable table({ReportColumn::date(u"Date"_qs, u"ExpDate"_qs, 60),
                             ReportColumn::text(u"Expense Type"_qs, u"ExpDescrip"_qs, 140),
                             ReportColumn::money(u"Cost"_qs, u"Amount"_qs, 80),
                             ReportColumn::text(u"Description"_qs, u"CostDescrip"_qs, 236, true)},
                            8);
    r.columnHeader = table.headings();
    r.detail = table.row();
    r.sums = {ReportSum::ofField(u"Amount"_qs, u"Amount"_qs)};
    // The single total, of Amount, is printed under column 2, the Cost column.
    r.summary = totalsBand(table, u"Total:"_qs, {{2, u"Amount"_qs}}, kPortraitWidth);
    DataViewReportSource source(costs);
    return layout(r, source, job.ui);
}

ReportResult buildCatalog(ReportJob& job, bool bySubcategory, bool withPrice) {
    TTrelvaxDM& dm = job.dm;
    // Equipment edits are posted before the catalog query is reopened, so the query reads the
    // posted data.
    if (!postPending({&dm.MachTB()})) return std::nullopt;
    DataView& catalog = dm.CatalogSQL();
    if (!reopen(catalog, job.ui)) return std::nullopt;

    const DealerIdentity& dealer = dm.dealer();
    BandedReport r;
    // The document title falls back to "Catalog" when no company name is set.
    r.documentTitle = dealer.company.isEmpty() ? u"Catalog"_qs : dealer.company;
    const double w = r.bodyWidth();
    double x = 0;
    if (bySubcategory) {
        // A missing or unreadable logo leaves the heading without it.
        r.title.add(ReportItem::picture(QRectF(0, 0, 110, 60), dm.home().path(u"logo.bmp"_qs)));
        // x of 120 clears the 110-wide logo with 10 points to spare.
        x = 120;
    }
    // The title lines are inset by x on both sides, so centred text stays centred on the page even
    // with the logo at the left.
    const double tw = w - 2 * x;
    auto line = [&](double y, const QString& s, ReportFont f) {
        r.title.add(ReportItem::text(x, y, tw, ReportValue::text(s), f, Qt::AlignHCenter));
    };
    line(0, dealer.company, ReportFont::strong(15));
    line(20, dealer.addressLine(), ReportFont::normal(10));
    line(33, dealer.phone + u"  "_qs + dealer.fax, ReportFont::normal(10));
    // The address as entered in full: the scheme's seven characters are not printed.
    line(46, dealer.url.mid(7), ReportFont::normal(10));
    r.title.add(ReportItem::hline(0, 64, w, 0.75));
    r.title.height = 70;
    r.pageFooter.add(
        ReportItem::text(0, 4, w, ReportValue::pageNumber(), ReportFont::normal(8), Qt::AlignRight));
    r.pageFooter.height = 14;

    // The rows are grouped by category; with bySubcategory, a subcategory group nests inside each
    // category.
    ReportGroup cat;
    cat.key = ReportValue::field(u"Category"_qs);
    cat.header.add(ReportItem::text(0, 6, w, ReportValue::field(u"Category"_qs), ReportFont::strong(12)));
    cat.header.add(ReportItem::hline(0, 22, w, 0.5));
    cat.header.height = 26;
    r.groups.append(cat);
    if (bySubcategory) {
        ReportGroup sub;
        sub.key = ReportValue::field(u"SubCategory"_qs);
        sub.header.add(
            ReportItem::text(8, 3, w - 8, ReportValue::field(u"SubCategory"_qs), ReportFont::strong(10)));
        sub.header.height = 17;
        r.groups.append(sub);
    }
    // The price takes the last 90 points. The memo stops 100 short of the right edge, which leaves
    // 10 points between ad text and price. For example, with indent 18 the memo runs from 18 to w
    // - 100.
    const double indent = bySubcategory ? 18 : 10;
    r.detail.add(
        ReportItem::memo(indent, 0, (withPrice ? w - 100 : w) - indent, ReportValue::field(u"AdLine"_qs)));
    if (withPrice)
        r.detail.add(
            ReportItem::text(w - 90, 0, 90, ReportValue::money(u"AskingPrice"_qs), {}, Qt::AlignRight));
    r.detail.padding = 2;

    DataViewReportSource source(catalog);
    return layout(r, source, job.ui);
}

ReportResult buildAdListing(ReportJob& job, bool detail) {
    TTrelvaxDM& dm = job.dm;
    if (!postPending({&dm.MachTB()})) return std::nullopt;
    DataView& ads = dm.AdListSQL();
    std::optional<Advertiser> chosen;
    // A named publication takes precedence over the interactive chooser. If it cannot be chosen,
    // no report is built, while the chooser is allowed to return no choice.
    if (!job.options.pub.isEmpty()) {
        // A publication named beforehand must exist.
        chosen = FixedAdvertiser(job.options.pub).choose(dm);
        if (!chosen) return std::nullopt;
    } else if (job.chooser) {
        chosen = job.chooser->choose(dm);
    }
    // The query is closed and re-parameterised only when a publication was chosen.
    if (chosen) {
        ads.close();
        ads.setParam(u"pub"_qs, chosen->code);
    }
    // Without a choice the listing shows what the query holds, as it was last chosen.
    if (!ensureOpen(ads, job.ui)) return std::nullopt;
    // Without a choice, the description is looked up from the pub parameter already on the query.
    // Every row of the publications table is scanned, and a later match overwrites an earlier one.
    QString publication = chosen ? chosen->description : QString();
    if (!chosen) {
        const QString code = ads.param(u"pub"_qs).toString();
        DataView& pubs = dm.PubsTB();
        // If the code is empty or the table cannot be opened, the publication stays empty and the
        // heading reads " Advertising".
        if (!code.isEmpty() && ensureOpen(pubs, job.ui))
            for (int row = 0; row < pubs.recordCount(); ++row)
                if (pubs.valueAt(row, u"PubCode"_qs).toString() == code)
                    publication = pubs.valueAt(row, u"PubDescription"_qs).toString();
    }

    const QString heading = publication + u" Advertising"_qs;
    BandedReport r = listReport(heading, false);
    const double w = kPortraitWidth;
    // The dealer's name above the publication's heading.
    r.title.items.clear();
    r.title.add(
        ReportItem::text(0, 0, w - 130, ReportValue::text(dm.dealer().company), ReportFont::strong(12)));
    // The company text is 130 points short of full width and the date box is 120 wide at the
    // right, which leaves 10 points between them.
    r.title.add(ReportItem::text(w - 120, 2, 120, ReportValue::printDate(), {}, Qt::AlignRight));
    r.title.add(ReportItem::text(0, 18, w, ReportValue::text(heading), ReportFont::strong(14)));
    r.title.height = 40;
    // Rows are grouped by category in the query's own order.
    r.groups.append(categoryGroup(w));
    if (!detail) {
        const ReportTable table({ReportColumn::text(u"Stock #"_qs, u"StockNo"_qs, 60),
                                 ReportColumn::text(u"Ad Line"_qs, u"AdLine"_qs, 290, true),
                                 ReportColumn::text(u"Book"_qs, u"Book"_qs, 36),
                                 ReportColumn::text(u"Web"_qs, u"Web"_qs, 36),
                                 {u"Image"_qs, computed([](const ReportContext& c) {
                                      // The image column shows the stock number with ".jpg" added.
                                      // A blank stock number leaves the cell empty instead of
                                      // printing ".jpg" alone.
                                      const QString stock = text(c, u"StockNo"_qs);
                                      return stock.isEmpty() ? QString() : stock + u".jpg"_qs;
                                  }),
                                  94}},
                                6);
        r.columnHeader = table.headings(ReportFont::strong(8));
        r.detail = table.row(ReportFont::normal(8.5), 2);
    } else {
        // The detail layout prints the ad line in bold, then the in-depth description and the
        // equipment memo as child bands indented by 20.
        r.detail.add(ReportItem::memo(8, 2, w - 8, ReportValue::field(u"AdLine"_qs), ReportFont::strong(9)));
        r.detail.height = 14;
        r.detail.children.push_back(memoBand(QString(), u"IndepthDescrip"_qs, 20, 0, w - 20));
        r.detail.children.push_back(memoBand(u"Equipped With:"_qs, u"EquipedWith"_qs, 20, 80, w - 20));
        r.detail.padding = 4;
    }
    DataViewReportSource source(ads);
    return layout(r, source, job.ui);
}

}  // namespace trelvax
