#pragma once

#include "fieldbinding.h"
#include "tnamedtabs.h"

class QGroupBox;
class QPushButton;

namespace trelvax {

class TBoundForm;
class TDataGrid;
class TTrelvaxDM;

// "Description": the machine's make, price, status, category and code, the X/Y/Z panel (by
// preference), the specification lines with their move and copy buttons, and the two memos.
class TMachDescriptionTab : public TTab {
    Q_OBJECT
public:
    TMachDescriptionTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent = nullptr);

    TBoundForm* form() const { return m_form; }
    TBoundForm* xyzForm() const { return m_xyz; }
    TDataGrid* specsGrid() const { return m_specs; }
    QPushButton* moveUpButton() const { return m_up; }
    QPushButton* moveDownButton() const { return m_down; }
    void setXyzShown(bool on);
    // The "Price:" button.
    void projectAskingPrice();
    // The specification grid's corner button.
    void copySpecs();

private:
    TTrelvaxDM& m_dm;
    FormContext m_context;
    TBoundForm* m_form;
    TBoundForm* m_xyz;
    QGroupBox* m_xyzBox;
    TDataGrid* m_specs;
    QPushButton* m_up;
    QPushButton* m_down;
};

}  // namespace trelvax
