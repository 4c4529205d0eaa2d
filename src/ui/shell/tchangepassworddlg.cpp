/*
 * Builds the change-password dialog from three masked line edits in a form and keeps it open until
 * trelvax::changePassword accepts the entries. The constructor only lays out the controls and
 * wires OK and Cancel. accept() passes the staff view and the three texts to changePassword and
 * closes only when the returned message is empty.
 */
#include "tchangepassworddlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "salespersonlogin.h"
#include "ui.h"

namespace trelvax {

TChangePasswordDlg::TChangePasswordDlg(DataView& staff, Ui& ui, QWidget* parent)
    : QDialog(parent), m_staff(staff), m_ui(ui) {
    setObjectName(u"TChangePasswordDlg"_qs);
    setWindowTitle(u"Change Password"_qs);
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Each field hides its input, is capped at kPasswordLength characters and shows its hint as
    // both tooltip and placeholder.
    auto edit = [this](const QString& name, const QString& hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(kPasswordLength);
        e->setToolTip(hint);
        e->setPlaceholderText(hint);
        return e;
    };
    m_old = edit(u"OldPassword"_qs, u"Type old password here"_qs);
    m_new = edit(u"NewPassword"_qs, u"Type new password here"_qs);
    m_verify = edit(u"VerifyPassword"_qs, u"Retype new password here"_qs);
    form->addRow(u"Old Passord:"_qs, m_old);
    form->addRow(u"New Password:"_qs, m_new);
    form->addRow(u"Verify New Password:"_qs, m_verify);
    lay->addLayout(form);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    lay->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &TChangePasswordDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &TChangePasswordDlg::reject);
}

void TChangePasswordDlg::accept() {
    const QString warning = trelvax::changePassword(m_staff, m_old->text(), m_new->text(), m_verify->text());
    // A non-empty result is the refusal reason; returning here keeps the dialog open with the
    // typed entries intact.
    if (!warning.isEmpty()) {
        m_ui.appMessage(warning, MsgKind::Warning);
        return;
    }
    QDialog::accept();
}

}  // namespace trelvax
