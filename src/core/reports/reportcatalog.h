#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "reportdocument.h"
#include "reportoptions.h"

namespace trelvax {

class AdvertiserChooser;
class TTrelvaxDM;
class Ui;

// One printed report of the program: how the menus name it and what it needs asked first.
struct ReportCommand {
    QString id;       // "equipment-by-category": the command line's name
    QString caption;  // the menu item, "&Equipment By Category" (page-print reports: the pop-up entry)
    QString heading;  // what the report prints as its title
    bool needsDateRange = false;   // ask the date range dialog and pass from/to
    bool needsAdvertiser = false;  // ask the advertiser (or pass pub)
    QString options;               // the command line's options, "--from DATE --to DATE"
};

// Pages whose "Print" button and first Reports-menu entry print their own list.
enum class ReportPage {
    QuotesByContact,
    QuotesByEquipment,
    Activities,
    Contacts,
    Equipment,
    Wanteds,
    Invoices,
    PurchaseOrders
};

// Every report of the program over the data module's views. A report is built when its command
// runs: pending edits of the views it reads are saved first (a failed save stops it), temporary
// orders and restrictions are put on the views and taken off again, and the laid-out document is
// handed back for the preview or a PDF file.
class ReportCatalog {
public:
    static const QList<ReportCommand>& commands();
    static const ReportCommand* find(const QString& id);
    // The list a page prints; `selectionMode` is the contacts' broadcast selection mode.
    static QString pageReport(ReportPage page, bool selectionMode = false);

    // Nullopt when the report could not be made or the user stopped it; the reason has been
    // shown through the Ui. The advertiser is asked through `chooser` when options.pub is empty.
    static std::optional<ReportDocument> build(const QString& id, const ReportOptions& options,
                                               TTrelvaxDM& dm, Ui& ui, AdvertiserChooser* chooser = nullptr);

    // "Print Screen": asks first (OK/Cancel), then a page with the picture of the window, fitted.
    static std::optional<ReportDocument> printScreen(Ui& ui, const QImage& window);
};

// The one entry point of the menus: builds the report and shows it (the print preview, or a PDF
// file on the command line). False when nothing was shown.
bool runReport(const QString& id, const ReportOptions& options, TTrelvaxDM& dm, Ui& ui,
               const std::function<void(const ReportDocument&)>& show, AdvertiserChooser* chooser = nullptr);

}  // namespace trelvax
