#pragma once

#include <QDialog>

namespace trelvax {

class TBoundForm;
class TTrelvaxDM;

// "Project Asking Price": the acquisition cost, commission and projected asking of the current
// equipment, with what the seller nets, the commission and the projected profit. OK saves a
// changed projection and makes it the asking price; Cancel drops it.
class TAskingDlg : public QDialog {
    Q_OBJECT
public:
    TAskingDlg(TTrelvaxDM& dm, QWidget* parent = nullptr);

    TBoundForm* form() const { return m_form; }
    void accept() override;
    void reject() override;

    // Opens the dialog on the current equipment; false when there is none or it was cancelled.
    static bool run(TTrelvaxDM& dm, QWidget* parent);

private:
    TTrelvaxDM& m_dm;
    TBoundForm* m_form;
};

}  // namespace trelvax
