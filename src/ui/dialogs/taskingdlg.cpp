/*
 * Shows the asking-price projection of the current equipment as a one-column bound form over the
 * data module's AskingTB view, and hands OK and Cancel to acceptAskingPrice and cancelAskingPrice.
 * run is the entry point: it builds the dialog only after beginAskingPrice returns true, and the
 * caller learns from exec's result whether the projection was saved.
 */
#include "taskingdlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "equipmentrules.h"
#include "tboundform.h"
#include "trelvaxdm.h"

namespace trelvax {

TAskingDlg::TAskingDlg(TTrelvaxDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(u"AskingDlg"_qs);
    setWindowTitle(u"Project Asking Price"_qs);
    auto* lay = new QVBoxLayout(this);
    // Only the first three fields take input (two money fields and a number); the last three are
    // display fields showing the results.
    m_form = new TBoundForm(
        dm.AskingTB(),
        {FieldSpec::money(u"QuotedPrice"_qs, u"Acquisition Cost:"_qs),
         FieldSpec::number(u"CommissionPercent"_qs, u"Commission Percentage:"_qs, 0, 100, 1, 0),
         FieldSpec::money(u"ProjectedAsking"_qs, u"Projected Asking:"_qs),
         FieldSpec::display(u"SellerNet"_qs, u"Net to Seller:"_qs),
         FieldSpec::display(u"CommissionNet"_qs, u"Net Commission:"_qs),
         FieldSpec::display(u"ProjectedNet"_qs, u"Projected Net Profit:"_qs)},
        FormContext{&dm.ui(), &dm}, 1, this);
    lay->addWidget(m_form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"OkBtn"_qs);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"CancelBtn"_qs);
    lay->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TAskingDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TAskingDlg::reject);
    if (QWidget* first = m_form->editor(u"QuotedPrice"_qs)) first->setFocus();
}

void TAskingDlg::accept() {
    // A save that failed (the reason was shown) keeps the dialog open on what was typed.
    if (!acceptAskingPrice(m_dm)) return;
    QDialog::accept();
}

void TAskingDlg::reject() {
    // Cancel always goes through cancelAskingPrice, whatever was typed, so the projection is
    // dropped before the window closes.
    cancelAskingPrice(m_dm);
    QDialog::reject();
}

bool TAskingDlg::run(TTrelvaxDM& dm, QWidget* parent) {
    // When beginAskingPrice fails, no dialog is made and run returns false, the same as for a
    // cancel.
    if (!beginAskingPrice(dm)) return false;
    TAskingDlg dlg(dm, parent);
    return dlg.exec() == QDialog::Accepted;
}

}  // namespace trelvax
