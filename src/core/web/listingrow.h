#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "money.h"

namespace trelvax {

class Database;
class DataView;

// The fields of an equipment row that the listings, feeds and the e-mail read. A view that
// lacks a column (the listing query) leaves it empty.
struct ListingRow {
    qint64 key = 0;  // the row key in its view
    qint64 machId = 0;
    QString stockNo, category, subCategory, subCatSort;
    QString machDescrip, indepthDescrip, equippedWith;
    QString manufacturer, model, serialNo, status, age, condition, location, mcode;
    QString adLine, youTubeUrl, brochureUrl;
    QString dir;  // "Dir" when the view has it (the listing query)
    std::optional<Money> askingPrice;
    bool webGen = false;

    // Row `row` of the view, without moving its cursor.
    static ListingRow at(const DataView& view, int row);
    // The asking price as the feeds write it: shortest plain number, empty when none.
    QString priceText() const;
};

// "Cats": category to "Dir". A category without a row has no entry.
QHash<QString, QString> readCategoryDirs(Database& db);

}  // namespace trelvax
