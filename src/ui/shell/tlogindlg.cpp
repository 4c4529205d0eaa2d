/*
 * Builds the Login dialog over the staff view and checks the entered ID and password before
 * letting it close. The ID combo lists each staff row's SPID, but it starts blank and accepts
 * typed text without adding it to the list. accept passes the trimmed ID and the password to
 * checkLogin, which fills m_who, and only an Ok result closes the dialog.
 */
#include "tlogindlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "salespersonlogin.h"
#include "ui.h"

namespace trelvax {

TLoginDlg::TLoginDlg(DataView& staff, Ui& ui, QWidget* parent) : QDialog(parent), m_staff(staff), m_ui(ui) {
    setObjectName(u"LoginDlg"_qs);
    setWindowTitle(u"Login"_qs);
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_id = new QComboBox(this);
    m_id->setObjectName(u"UserIDCombo"_qs);
    m_id->setEditable(true);
    m_id->setInsertPolicy(QComboBox::NoInsert);
    for (int r = 0; r < staff.recordCount(); ++r) m_id->addItem(staff.valueAt(r, u"SPID"_qs).toString());
    // Clearing both the index and the edit text leaves no ID preselected, although adding items
    // would have selected the first one.
    m_id->setCurrentIndex(-1);
    m_id->setEditText({});
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"PasswordEdit"_qs);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(kPasswordLength);
    m_password->setToolTip(u"Enter your password here"_qs);
    m_password->setPlaceholderText(u"Enter your password here"_qs);
    form->addRow(u"User ID:"_qs, m_id);
    form->addRow(u"Password:"_qs, m_password);
    lay->addLayout(form);
    auto* box = new QDialogButtonBox(this);
    QPushButton* login = box->addButton(u"&Login"_qs, QDialogButtonBox::AcceptRole);
    login->setObjectName(u"LoginBtn"_qs);
    login->setDefault(true);
    QPushButton* cancel = box->addButton(u"&Cancel"_qs, QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"CancelBtn"_qs);
    lay->addWidget(box);
    connect(box, &QDialogButtonBox::accepted, this, &TLoginDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &TLoginDlg::reject);
    setMinimumWidth(300);
}

void TLoginDlg::accept() {
    // Only the ID is trimmed; the password is passed exactly as typed.
    const LoginResult r = checkLogin(m_staff, m_id->currentText().trimmed(), m_password->text(), &m_who);
    if (r != LoginResult::Ok) {
        m_ui.appMessage(loginMessage(r), MsgKind::Warning);
        // After a wrong password its text is selected, so typing again replaces it; any result
        // other than Ok keeps the dialog open.
        if (r == LoginResult::InvalidPassword) m_password->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace trelvax
