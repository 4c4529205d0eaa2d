#pragma once

#include <QWidget>

#include "fieldbinding.h"

namespace trelvax {

class TBoundForm;
class TMachAdvertisingTab;
class TMachBuySellTab;
class TMachDescriptionTab;
class TMachJobCostsTab;
class TMachPhotosTab;
class TNamedTabs;
class TTrelvaxDM;
struct WindowSettings;

// The Equipment page's "Detail" sub-page: the header ("Stock No:", "Title:", "Web:") over the
// five tabs "Description", "BuySell", "JobCosts", "Photos" and "Advertising".
class TEquipmentDetail : public QWidget {
    Q_OBJECT
public:
    TEquipmentDetail(TTrelvaxDM& dm, const FormContext& context, QWidget* parent = nullptr);

    TBoundForm* header() const { return m_header; }
    TNamedTabs* tabs() const { return m_tabs; }
    TMachDescriptionTab* description() const { return m_description; }
    TMachBuySellTab* buySell() const { return m_buySell; }
    TMachJobCostsTab* jobCosts() const { return m_jobCosts; }
    TMachPhotosTab* photos() const { return m_photos; }
    TMachAdvertisingTab* advertising() const { return m_advertising; }

    void applySettings(const WindowSettings& s);
    // The stock number takes the focus (a machine made from a template).
    void focusStockNumber();

private:
    TBoundForm* m_header;
    TNamedTabs* m_tabs;
    TMachDescriptionTab* m_description;
    TMachBuySellTab* m_buySell;
    TMachJobCostsTab* m_jobCosts;
    TMachPhotosTab* m_photos;
    TMachAdvertisingTab* m_advertising;
};

}  // namespace trelvax
