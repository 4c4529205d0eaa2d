// The "Matches" report: every open wanted with the machines in stock that match it.
#include "mapreportsource.h"
#include "reportcatalogparts.h"
#include "trelvaxdm.h"
#include "ui.h"
#include "wantedmatching.h"

namespace trelvax {

using namespace reportparts;

ReportResult buildMatches(ReportJob& job) {
    TTrelvaxDM& dm = job.dm;
    // listMatches reads from the database, not from these views, so their pending edits are posted
    // first or the matches would miss them.
    if (!postPending({&dm.WantedTB(), &dm.CWantedTB(), &dm.MachTB()})) return std::nullopt;
    // Matched as the "Matching Equipment:" panel matches.
    const MatchOption option = *matchOption(currentMatchOption(dm.MatchWantedSQL()));
    // job.options.from limits the wanteds by date; an invalid date adds no "wanted since" text
    // below.
    const MatchesList list = listMatches(dm.database(), option.basis, job.options.from);
    if (!list.ok) {
        job.ui.appMessage(u"The matches could not be read: "_qs + list.error, MsgKind::Error);
        return std::nullopt;
    }
    QList<QVariantMap> rows;
    // Only wanteds with matches become rows. Each row is the wanted's fields plus an "Equipment"
    // list holding one map per matching machine.
    for (const WantedWithMatches& w : list.matched) {
        QVariantMap row = w.wanted;
        QVariantList machines;
        for (const QVariantMap& m : w.equipment) machines.append(m);
        // The key "Equipment" must equal the sub-detail's name and appear in the source's field
        // list, or the machines do not print.
        row.insert(u"Equipment"_qs, machines);
        rows.append(row);
    }
    // The caption's doubled ampersand becomes a single one, so "Make && Model" prints as "Make &
    // Model". The count is then added, for example "3 of 10 open wanteds match".
    QString sub =
        QString(option.caption).replace(u"&&"_qs, u"&"_qs) + u"; "_qs +
        QStringLiteral("%1 of %2 open wanteds match").arg(list.matched.size()).arg(list.openWanteds);
    if (job.options.from.isValid())
        sub += u"; wanted since "_qs + job.options.from.toString(u"MM/dd/yyyy"_qs);
    BandedReport r = listReport(u"Matches"_qs, true, sub);
    const ReportTable wanted({ReportColumn::date(u"Date"_qs, u"Date"_qs, 52),
                              ReportColumn::text(u"Company"_qs, u"Requester"_qs, 170, true),
                              ReportColumn::text(u"Description"_qs, u"Description"_qs, 160, true),
                              ReportColumn::text(u"Category"_qs, u"Category"_qs, 90),
                              ReportColumn::text(u"Subcategory"_qs, u"SubCategory"_qs, 120),
                              ReportColumn::text(u"Manufacturer"_qs, u"Manufacturer"_qs, 80)},
                             6);
    r.columnHeader = wanted.headings();
    r.detail = wanted.row(ReportFont::strong(8.5));
    const ReportTable machine(
        {ReportColumn::text(u"Stock Number"_qs, u"StockNo"_qs, 70),
         ReportColumn::text(u"Equipment Title"_qs, u"MachDescrip"_qs, 190, true),
         ReportColumn::text(u"Manufacturer"_qs, u"Manufacturer"_qs, 90),
         ReportColumn::text(u"Model"_qs, u"Model"_qs, 80), ReportColumn::text(u"Age"_qs, u"Age"_qs, 40),
         ReportColumn::money(u"Asking Price"_qs, u"AskingPrice"_qs, 70),
         ReportColumn::text(u"Location"_qs, u"Location"_qs, 90)},
        6, 40);
    ReportSubDetail equipment;
    equipment.name = u"Equipment"_qs;
    equipment.header = machine.headings(ReportFont::strong(8));
    equipment.detail = machine.row(ReportFont::normal(8));
    equipment.footer.height = 8;
    r.subDetails.append(equipment);
    // The source exposes only the listed keys, and "Equipment" must be among them for the
    // sub-detail to read the machine lists.
    MapReportSource source(rows, {u"CustID"_qs, u"Date"_qs, u"Requester"_qs, u"Description"_qs,
                                  u"Category"_qs, u"SubCategory"_qs, u"Manufacturer"_qs, u"Equipment"_qs});
    return layout(r, source, job.ui);
}

}  // namespace trelvax
