#pragma once

#include "fieldbinding.h"
#include "tnamedtabs.h"

namespace trelvax {

class TDataGrid;
class TTrelvaxDM;

// "Job Costs": what was spent on the machine, by date, with the expense code chosen from the
// expense list.
class TMachJobCostsTab : public TTab {
    Q_OBJECT
public:
    TMachJobCostsTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent = nullptr);
    TDataGrid* grid() const { return m_grid; }

private:
    TDataGrid* m_grid;
};

}  // namespace trelvax
