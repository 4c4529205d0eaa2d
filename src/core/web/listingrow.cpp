/*
 * Copies one row of a DataView into a ListingRow by column name, converting the price through
 * ExportValue, and reads the Cats table into a map from category to Dir.
 */
#include "listingrow.h"

#include <QSqlQuery>

#include "database.h"
#include "dataview.h"
#include "exportvalue.h"

namespace trelvax {

ListingRow ListingRow::at(const DataView& v, int row) {
    // Each text field goes through this lookup by column name at the given row.
    auto t = [&](const char* name) { return v.valueAt(row, QString::fromLatin1(name)).toString(); };
    ListingRow r;
    r.key = v.keyAt(row);
    r.machId = v.valueAt(row, u"MachID"_qs).toLongLong();
    r.stockNo = t("StockNo");
    r.category = t("Category");
    r.subCategory = t("SubCategory");
    r.subCatSort = t("SubCatSort");
    r.machDescrip = t("MachDescrip");
    r.indepthDescrip = t("IndepthDescrip");
    // The view names this column "EquipedWith".
    r.equippedWith = t("EquipedWith");
    r.manufacturer = t("Manufacturer");
    r.model = t("Model");
    r.serialNo = t("SerialNo");
    r.status = t("Status");
    r.age = t("Age");
    r.condition = t("Condition");
    r.location = t("Location");
    r.mcode = t("MCode");
    r.adLine = t("AdLine");
    r.youTubeUrl = t("YouTubeURL");
    r.brochureUrl = t("BrochureURL");
    r.dir = t("Dir");
    // ExportValue::money gives the optional price; priceText writes it as a plain number, or
    // returns empty text when it is absent.
    r.askingPrice = ExportValue::money(v.valueAt(row, u"AskingPrice"_qs));
    r.webGen = v.valueAt(row, u"WebGen"_qs).toBool();
    return r;
}

QString ListingRow::priceText() const {
    return askingPrice ? ExportValue::plainMoney(*askingPrice) : QString();
}

QHash<QString, QString> readCategoryDirs(Database& db) {
    QHash<QString, QString> dirs;
    QSqlQuery q(db.sql());
    // A failed query leaves the map empty; a category listed twice keeps its last Dir, because
    // insert replaces the earlier value.
    if (db.exec(q, u"SELECT Category, Dir FROM Cats"_qs)) {
        while (q.next()) dirs.insert(q.value(0).toString(), q.value(1).toString());
    }
    return dirs;
}

}  // namespace trelvax
