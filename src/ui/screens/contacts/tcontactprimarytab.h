#pragma once

#include "tnamedtabs.h"

class QGroupBox;
class QPushButton;
class QToolButton;

namespace trelvax {

class TBoundForm;
class TContactCommands;
class TTrelvaxDM;
struct FormContext;

// "Primary": the business address and numbers with their dial, e-mail and website buttons, the
// contact status (dates and flags), the sales groups and the notes.
class TContactPrimaryTab : public TTab {
    Q_OBJECT
public:
    TContactPrimaryTab(TTrelvaxDM& dm, const FormContext& context, TContactCommands& commands,
                       QWidget* parent = nullptr);

    TBoundForm* addressForm() const { return m_address; }
    TBoundForm* numbersForm() const { return m_numbers; }
    TBoundForm* statusForm() const { return m_status; }
    TBoundForm* notesForm() const { return m_notes; }
    QGroupBox* salesGroups() const { return m_salesGroups; }
    void setSalesGroupsShown(bool on);

private:
    TBoundForm* m_address;
    TBoundForm* m_numbers;
    TBoundForm* m_status;
    TBoundForm* m_groups;
    TBoundForm* m_notes;
    QGroupBox* m_salesGroups;
};

}  // namespace trelvax
