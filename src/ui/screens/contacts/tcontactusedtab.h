#pragma once

#include "tcontactgridtab.h"

namespace trelvax {

class TBoundForm;
class TTrelvaxDM;
struct FormContext;

// "Used && Wanted": the code lists of what the contact uses, and the contact's open wanteds.
class TContactUsedTab : public TContactGridTab {
    Q_OBJECT
public:
    TContactUsedTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent = nullptr);

    TBoundForm* codesForm() const { return m_codes; }
    TDataGrid* wantedGrid() const { return m_wanted; }

private:
    TBoundForm* m_codes;
    TDataGrid* m_wanted;
};

}  // namespace trelvax
