#pragma once

#include <QWidget>

#include "fieldbinding.h"

namespace trelvax {

class TBoundForm;
class TTrelvaxDM;

// The contact's name lines above the detail tabs: salutation, names, title, company, division,
// who listed the contact and, with the company overview on, the company record it belongs to.
class TContactHeader : public QWidget {
    Q_OBJECT
public:
    TContactHeader(TTrelvaxDM& dm, const FormContext& context, QWidget* parent = nullptr);

    TBoundForm* form() const { return m_form; }
    void setCompanyOverview(bool on);

private:
    TBoundForm* m_form;
};

}  // namespace trelvax
