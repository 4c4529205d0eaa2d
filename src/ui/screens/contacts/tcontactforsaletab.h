#pragma once

#include "tcontactgridtab.h"

namespace trelvax {

class TContactCommands;
class TTrelvaxDM;
struct FormContext;

// "For Sale": equipment bought from the contact that is still for sale; a double-click shows it
// in the inventory, the button writes the for-sale letter.
class TContactForSaleTab : public TContactGridTab {
    Q_OBJECT
public:
    TContactForSaleTab(TTrelvaxDM& dm, const FormContext& context, TContactCommands& commands,
                       QWidget* parent = nullptr);
    TDataGrid* grid() const { return m_grid; }

private:
    TDataGrid* m_grid;
};

}  // namespace trelvax
