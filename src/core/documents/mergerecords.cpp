/*
 * Turns the data module's views into the request structures the document merges take: single rows
 * become maps keyed by column name, detail views become SpecLine and JobCostLine lists, and quote
 * lines read their equipment directly through Database. detailRequest is the only one here that
 * reopens a view of the data module (TotalCostsSQL); the others read those views as they stand.
 */
#include "mergerecords.h"

#include "database.h"
#include "dataview.h"
#include "mergetext.h"
#include "trelvaxdm.h"

namespace trelvax {

QVariantMap MergeRecords::currentRow(const DataView& view) {
    QVariantMap m;
    // Checked first, so an empty view gives a map with no keys at all rather than one null per
    // column.
    if (view.isEmpty()) return m;
    for (const ViewColumn& c : view.columns()) m.insert(c.name, view.value(c.name));
    return m;
}

QVariantMap MergeRecords::rowAt(const DataView& view, int row) {
    QVariantMap m;
    // The caller keeps row within 0 .. recordCount()-1; the view's cursor is left where it is.
    for (const ViewColumn& c : view.columns()) m.insert(c.name, view.valueAt(row, c.name));
    return m;
}

QList<SpecLine> MergeRecords::specLines(const DataView& specs) {
    QList<SpecLine> out;
    for (int r = 0; r < specs.recordCount(); ++r)
        out.append({specs.valueAt(r, u"Specification"_qs).toString(),
                    specs.valueAt(r, u"Description"_qs).toString()});
    return out;
}

QList<JobCostLine> MergeRecords::costLines(const DataView& costs) {
    QList<JobCostLine> out;
    // An empty or unparsable Amount becomes nullopt, which jobCosts writes as an empty column.
    for (int r = 0; r < costs.recordCount(); ++r)
        out.append({costs.valueAt(r, u"ExpDate"_qs).toDate(), costs.valueAt(r, u"ExpID"_qs).toString(),
                    MergeText::toMoney(costs.valueAt(r, u"Amount"_qs)),
                    costs.valueAt(r, u"CostDescrip"_qs).toString()});
    return out;
}

QString MergeRecords::categoryDir(Database& db, const QString& category) {
    if (category.isEmpty()) return {};
    return db.scalar(u"SELECT Dir FROM Cats WHERE Category = ?"_qs, {category}).toString();
}

std::optional<QuoteEquipment> MergeRecords::quoteEquipment(Database& db, int machId) {
    // Read afresh: the line may have been chosen long ago, and the row deleted since.
    DataView machine(db, u"QuoteMachine"_qs);
    machine.setTable(u"Machine"_qs);
    machine.setFilter(u"MachID = :machid"_qs, {{u"machid"_qs, machId}});
    // A failed open counts like a deleted row, so the quote line is reported missing instead of
    // written half empty.
    if (!machine.open() || machine.isEmpty()) return std::nullopt;
    DataView specs(db, u"QuoteSpecs"_qs);
    specs.setTable(u"Specs"_qs);
    specs.setOrder(u"PrimaryKey"_qs);
    specs.setFilter(u"MachID = :machid"_qs, {{u"machid"_qs, machId}});
    QuoteEquipment eq;
    eq.machine = currentRow(machine);
    // Specifications that cannot be read leave the list empty; the equipment is still quoted.
    if (specs.open()) eq.specs = specLines(specs);
    eq.categoryDir = categoryDir(db, machine.asString(u"Category"_qs));
    return eq;
}

DetailRequest MergeRecords::detailRequest(TTrelvaxDM& dm, bool formatTwo) {
    DetailRequest r;
    r.formatTwo = formatTwo;
    r.machine = currentRow(dm.MachTB());
    // The sum over no job costs is zero, not nothing.
    if (r.machine.value(u"JobCosts"_qs).isNull())
        r.machine.insert(u"JobCosts"_qs, QVariant::fromValue(Money()));
    r.specs = specLines(dm.SpecsTB());
    r.costs = costLines(dm.CostsTB());
    DataView& total = dm.TotalCostsSQL();
    total.close();  // re-read for the equipment that is current now
    // totalCosts stays unset when the sum cannot be read or returns no row.
    if (total.open() && !total.isEmpty()) r.totalCosts = MergeText::toMoney(total.value(u"Total"_qs));
    return r;
}

LetterRequest MergeRecords::letterRequest(TTrelvaxDM& dm) {
    // The sales person's name comes from the communication row, but the e-mail from the user
    // running the merge.
    return {currentRow(dm.CustTB()), dm.CommTB().asString(u"SalesPerson"_qs), dm.currentSalesPerson().email};
}

ForSaleRequest MergeRecords::forSaleRequest(TTrelvaxDM& dm) {
    ForSaleRequest r;
    r.contact = currentRow(dm.CustTB());
    // Here name and e-mail both belong to the current user, not to a row.
    r.salesPerson = dm.currentSalesPerson().name;
    r.salesPersonEmail = dm.currentSalesPerson().email;
    const DataView& items = dm.CForSaleTB();
    for (int i = 0; i < items.recordCount(); ++i) r.equipment.append(rowAt(items, i));
    return r;
}

PendingDocument::NameTaken MergeRecords::documentNameTaken(Database& db, std::optional<qint64> ownRow) {
    // The lambda holds db by reference, so the Database must outlive every call of the returned
    // function; ownRow is held by value.
    return [&db, ownRow](const QString& name) {
        if (!ownRow)
            return db.scalar(u"SELECT COUNT(*) FROM Quotes WHERE DocFileName = ?"_qs, {name}).toInt() > 0;
        // rowKey() is the dialect's row identifier column, so the row the document is remade for
        // does not block its own old name.
        return db.scalar(u"SELECT COUNT(*) FROM Quotes WHERE DocFileName = ? AND "_qs +
                             db.dialect().rowKey() + u" <> ?"_qs,
                         {name, *ownRow})
                   .toInt() > 0;
    };
}

}  // namespace trelvax
