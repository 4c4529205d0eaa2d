/*
 * Declares the change-password dialog, which works on a staff data view and reports through Ui;
 * accept() is overridden so the dialog closes only after the change succeeds.
 */
#pragma once

#include <QDialog>

class QLineEdit;

namespace trelvax {

class DataView;
class Ui;

// "Change Password" for one sales person.
class TChangePasswordDlg : public QDialog {
    Q_OBJECT
public:
    TChangePasswordDlg(DataView& staff, Ui& ui, QWidget* parent = nullptr);

    QLineEdit* oldPassword() const { return m_old; }
    QLineEdit* newPassword() const { return m_new; }
    QLineEdit* verifyPassword() const { return m_verify; }
    void accept() override;

private:
    DataView& m_staff;
    Ui& m_ui;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QLineEdit* m_verify;
};

}  // namespace trelvax
