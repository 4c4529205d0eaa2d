#pragma once

#include "websitesource.h"

namespace trelvax {

class TTrelvaxDM;

// The website run's view of the database: the data module's equipment view restricted to the
// web equipment, the category list query, and the specifications and categories tables.
class DataModuleWebsiteSource : public WebsiteSource {
public:
    explicit DataModuleWebsiteSource(TTrelvaxDM& dm) : m_dm(dm) {}

    void beginRun() override;
    void endRun() override;
    QList<WebCategory> categories() override;
    QList<WebEquipment> categoryEquipment(const QString& category, int sortOrder, bool useAdLine) override;
    QList<WebEquipment> webEquipment() override;
    QString categoryDir(const QString& category) override;
    QList<WebSpec> specs(const WebEquipment& machine) override;
    bool setYouTubeEmbedded(const WebEquipment& machine, const QString& address) override;

private:
    TTrelvaxDM& m_dm;
    bool m_restricted = false;
};

}  // namespace trelvax
