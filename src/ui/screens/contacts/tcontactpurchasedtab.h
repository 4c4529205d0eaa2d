#pragma once

#include "tcontactgridtab.h"

namespace trelvax {

class TTrelvaxDM;

// "Purchased": the equipment the contact bought from the dealer.
class TContactPurchasedTab : public TContactGridTab {
    Q_OBJECT
public:
    explicit TContactPurchasedTab(TTrelvaxDM& dm, QWidget* parent = nullptr);
    TDataGrid* grid() const { return m_grid; }

private:
    TDataGrid* m_grid;
};

}  // namespace trelvax
