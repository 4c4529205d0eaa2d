#pragma once

// Pieces the reports of the catalogue share: the job a report is built for, the common page
// frame, and the names and addresses they print alike.
#include <optional>

#include "bandedreport.h"
#include "reportdocument.h"
#include "reportoptions.h"
#include "reporttable.h"

namespace trelvax {

class AdvertiserChooser;
class DataView;
class ReportSource;
class TTrelvaxDM;
class Ui;

struct ReportJob {
    TTrelvaxDM& dm;
    Ui& ui;
    const ReportOptions& options;
    AdvertiserChooser* chooser = nullptr;
};

using ReportResult = std::optional<ReportDocument>;

namespace reportparts {

constexpr double kPortraitWidth = 540;
constexpr double kLandscapeWidth = 720;

// A list report on Letter paper: the heading and print date on the first page (with an optional
// second line below the heading), the heading again at the top of later pages, and the page
// number at the foot of each.
BandedReport listReport(const QString& heading, bool landscape, const QString& subheading = {});

// A value computed from the band's row.
ReportValue computed(std::function<QString(const ReportContext&)> fn);
QString text(const ReportContext& c, const QString& field);
// Fname + " " + Lname.
QString contactName(const ReportRow& row);
// Address1 + ", " + Address2 + ", " + City + ", " + State + " " + Zip.
QString contactAddress(const ReportRow& row);
// "Caption" + value, or nothing when the value is empty.
QString captioned(const QString& caption, const QVariant& value);

// A label and its value to the right of it.
void addLabelled(ReportBand& band, double x, double y, double labelWidth, double valueWidth,
                 const QString& label, ReportValue value, ReportFont font = {});
// A caption and a wrapped memo that prints only when the field has text.
ReportBand memoBand(const QString& caption, const QString& field, double x, double captionWidth, double width,
                    ReportFont font = ReportFont::normal(8.5));

// Saves a pending edit of each view the report reads; false (the failure has been shown) when a
// save failed, and the report is not made.
bool postPending(std::initializer_list<DataView*> views);

// Lays the report out over the rows with the busy cursor and progress.
ReportDocument layout(const BandedReport& report, ReportSource& source, Ui& ui);

// Opens the view when closed; false with the reason shown.
bool ensureOpen(DataView& view, Ui& ui);
// Reopens a query so that it reads the rows as they are now.
bool reopen(DataView& view, Ui& ui);

}  // namespace reportparts

// The reports, by the area they print from.
ReportResult buildContactQuotes(ReportJob& job);
ReportResult buildEquipmentQuotes(ReportJob& job);
ReportResult buildActivitiesList(ReportJob& job);
ReportResult buildContactList(ReportJob& job);
ReportResult buildProspectList(ReportJob& job);
ReportResult buildMailingLabels(ReportJob& job);
ReportResult buildWantedList(ReportJob& job);
ReportResult buildMachinesWanted(ReportJob& job);
ReportResult buildWantedsSummary(ReportJob& job);
// Every open wanted with the machines in stock that match it (options.from: wanted since).
ReportResult buildMatches(ReportJob& job);
ReportResult buildSchedule(ReportJob& job);

ReportResult buildEquipmentList(ReportJob& job);
ReportResult buildEquipmentByCategory(ReportJob& job);
ReportResult buildEquipmentListSummary(ReportJob& job);
ReportResult buildEquipmentInvestment(ReportJob& job);
ReportResult buildEquipmentProfitLoss(ReportJob& job);
ReportResult buildEquipmentCosts(ReportJob& job);
ReportResult buildEquipmentValue(ReportJob& job);
ReportResult buildSellingPrices(ReportJob& job);
ReportResult buildJointVentures(ReportJob& job);
ReportResult buildJobCostsByDate(ReportJob& job);
ReportResult buildJobCostsByEquipment(ReportJob& job);
ReportResult buildCatalog(ReportJob& job, bool bySubcategory, bool withPrice);
ReportResult buildAdListing(ReportJob& job, bool detail);

ReportResult buildInvoiceList(ReportJob& job);
ReportResult buildPurchaseOrderList(ReportJob& job);
ReportResult buildInvoiceForm(ReportJob& job);
ReportResult buildPurchaseOrderForm(ReportJob& job);
ReportResult buildShippingForm(ReportJob& job, bool billOfLading);

// The contact list's layout, shared with the benchmark.
BandedReport contactListDefinition();

}  // namespace trelvax
