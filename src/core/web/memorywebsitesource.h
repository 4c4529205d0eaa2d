#pragma once

#include <QHash>
#include <QMap>

#include "websitesource.h"

namespace trelvax {

// A website source over lists held in memory, for tests, benchmarks and previews. Equipment rows
// are all web equipment; "Cats" rows map a category to its Dir.
class MemoryWebsiteSource : public WebsiteSource {
public:
    QList<WebEquipment> equipment;
    QMap<QString, QString> cats;                  // category -> Dir
    QHash<QString, QList<WebSpec>> specsByStock;  // StockNo -> specifications
    QHash<QString, QString> youTubeEmbedded;      // StockNo -> address written by the run
    int beginCalls = 0, endCalls = 0;

    void beginRun() override { ++beginCalls; }
    void endRun() override { ++endCalls; }
    QList<WebCategory> categories() override;
    QList<WebEquipment> categoryEquipment(const QString& category, int sortOrder, bool useAdLine) override;
    QList<WebEquipment> webEquipment() override { return equipment; }
    QString categoryDir(const QString& category) override { return cats.value(category); }
    QList<WebSpec> specs(const WebEquipment& machine) override { return specsByStock.value(machine.stockNo); }
    bool setYouTubeEmbedded(const WebEquipment& machine, const QString& address) override {
        youTubeEmbedded.insert(machine.stockNo, address);
        return true;
    }
};

}  // namespace trelvax
