#pragma once

#include "fieldbinding.h"
#include "tnamedtabs.h"

namespace trelvax {

class TBoundForm;
class TTrelvaxDM;
struct WindowSettings;

// "Buy/Sell Information": who the machine came from and went to (contact look-ups with
// "&New Contact" and "&Edit Contact"), joint venture, location, sold-by, the user fields, the
// dates, "Listed By", warranty, notes, and the summary with our share of each amount.
class TMachBuySellTab : public TTab {
    Q_OBJECT
public:
    TMachBuySellTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent = nullptr);

    TBoundForm* form() const { return m_form; }
    TBoundForm* summary() const { return m_summary; }
    TBoundForm* shares() const { return m_shares; }
    // User captions "MU1" to "MU4" (an empty one hides its field) and the edit preferences.
    void applySettings(const WindowSettings& s);

private:
    TBoundForm* m_form;
    TBoundForm* m_summary;
    TBoundForm* m_shares;
};

}  // namespace trelvax
