#pragma once

#include "tnamedtabs.h"

namespace trelvax {

class TBoundForm;
class TContactCommands;
class TTrelvaxDM;
struct FormContext;

// "Secondary": the shipping address (it starts as the business address), the assistant and the
// secondary contact, each with its own e-mail button.
class TContactSecondaryTab : public TTab {
    Q_OBJECT
public:
    TContactSecondaryTab(TTrelvaxDM& dm, const FormContext& context, TContactCommands& commands,
                         QWidget* parent = nullptr);

    TBoundForm* shippingForm() const { return m_shipping; }
    TBoundForm* assistantForm() const { return m_assistant; }
    TBoundForm* secondaryForm() const { return m_secondary; }

private:
    TBoundForm* m_shipping;
    TBoundForm* m_assistant;
    TBoundForm* m_secondary;
};

}  // namespace trelvax
