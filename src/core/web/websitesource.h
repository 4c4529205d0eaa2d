#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

#include "money.h"

namespace trelvax {

// A row of the category list: a category of web equipment and its "Cats" directory.
struct WebCategory {
    QString category;
    QString dir;
};

// The fields of a "Machine" row that the website pages use.
struct WebEquipment {
    QVariant machId;  // the row's key, handed back to the source
    QString stockNo;
    QString category, subCategory;
    QString machDescrip, indepthDescrip, equippedWith;
    QString manufacturer, model, serialNo, status, age, condition;
    QString subCatSort, adLine;
    std::optional<Money> askingPrice;  // empty when no price is stored
    bool warranty = false;
    QString youTubeUrl;
    bool wideVideo = false;
    QString brochureUrl;
};

// A row of "Specs" of one machine.
struct WebSpec {
    QString specification;
    QString description;
};

// What a website run reads and writes in the database. The data layer implements it over its
// views; tests and benchmarks use MemoryWebsiteSource.
class WebsiteSource {
public:
    virtual ~WebsiteSource() = default;

    // Before anything is read: clear the list filters, restrict the equipment to "WebGen = True",
    // stop screen updates and save pending edits.
    virtual void beginRun() {}
    // However the run ends: lift the restriction and resume screen updates.
    virtual void endRun() {}

    // Distinct category and "Cats" Dir of web equipment whose category has a "Cats" row,
    // ordered by category and Dir.
    virtual QList<WebCategory> categories() = 0;
    // The web equipment of one category (only when it has a "Cats" row), ordered by
    // categoryOrderBy(sortOrder, useAdLine).
    virtual QList<WebEquipment> categoryEquipment(const QString& category, int sortOrder, bool useAdLine) = 0;
    // Every web equipment row, in the equipment view's current order.
    virtual QList<WebEquipment> webEquipment() = 0;
    // The "Cats" Dir of a category; empty when it has no "Cats" row.
    virtual QString categoryDir(const QString& category) = 0;
    // The machine's "Specs" rows in the table's order.
    virtual QList<WebSpec> specs(const WebEquipment& machine) = 0;
    // Stores the page address in the machine's "YouTubeEmbedded". False when the database refused
    // it; the data layer has reported why, and the run stops rather than meet the same refusal for
    // every further machine.
    virtual bool setYouTubeEmbedded(const WebEquipment& machine, const QString& address) = 0;
};

// The ORDER BY line of the equipment of one category: "SortOrder" 0 subcategory sort,
// 1 title (or the ad line), 2 manufacturer and age descending; any other value no order.
QString categoryOrderBy(int sortOrder, bool useAdLine);

}  // namespace trelvax
