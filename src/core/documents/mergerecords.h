#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "detaildocumentmerge.h"
#include "forsaledocumentmerge.h"
#include "letterdocumentmerge.h"
#include "mergelines.h"
#include "quotedocumentmerge.h"

namespace trelvax {

class Database;
class DataView;
class TTrelvaxDM;

// Reads what the document merges print from the data module's views: rows become maps keyed by
// column name (stored, looked-up and calculated columns alike), detail views become lines.
class MergeRecords {
public:
    // The current row of a view, pending edits included; empty when the view has no row.
    static QVariantMap currentRow(const DataView& view);
    // Any row of a view, without moving its cursor.
    static QVariantMap rowAt(const DataView& view, int row);

    // Every row of a specification or job-cost view, in the view's order.
    static QList<SpecLine> specLines(const DataView& specs);
    static QList<JobCostLine> costLines(const DataView& costs);

    // The web folder of a category ("Dir" of its Cats row); empty when it has none.
    static QString categoryDir(Database& db, const QString& category);
    // The equipment of a quote line by MachID, read afresh from the inventory with its
    // specifications and category folder; nullopt when the row is gone.
    static std::optional<QuoteEquipment> quoteEquipment(Database& db, int machId);

    // The current equipment of MachTB (inventory or history) with SpecsTB, CostsTB and the sum
    // of TotalCostsSQL.
    static DetailRequest detailRequest(TTrelvaxDM& dm, bool formatTwo);
    // The current contact of CustTB and the sales person of the current CommTB row.
    static LetterRequest letterRequest(TTrelvaxDM& dm);
    // The current contact of CustTB and its equipment for sale (CForSaleTB).
    static ForSaleRequest forSaleRequest(TTrelvaxDM& dm);

    // Whether a quote or a correspondence row names the document already (its file may be gone):
    // such a name is not given to a new document. The row `ownRow` (the one the new document is
    // for, whose file went missing) does not count.
    static PendingDocument::NameTaken documentNameTaken(Database& db, std::optional<qint64> ownRow = {});
};

}  // namespace trelvax
