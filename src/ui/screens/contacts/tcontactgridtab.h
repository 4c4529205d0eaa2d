#pragma once

#include "tnamedtabs.h"

namespace trelvax {

class DataView;
class TDataGrid;

// A contact tab built around grids of views that follow the contact: showing the tab reads them
// again (another workstation may have added rows).
class TContactGridTab : public TTab {
    Q_OBJECT
public:
    using TTab::TTab;
    void tabShown() override;

protected:
    void rereadOnShow(DataView* view) { m_views << view; }

private:
    QList<DataView*> m_views;
};

}  // namespace trelvax
