#pragma once

#include <QDialog>

#include "trelvaxdm.h"

class QComboBox;
class QLineEdit;

namespace trelvax {

class DataView;
class Ui;

// "Login": the user ID (offered from the sales persons, typing allowed) and the password. Stays
// open until a sales person's password matches or the user cancels.
class TLoginDlg : public QDialog {
    Q_OBJECT
public:
    TLoginDlg(DataView& staff, Ui& ui, QWidget* parent = nullptr);

    QComboBox* userId() const { return m_id; }
    QLineEdit* password() const { return m_password; }
    const SalesPerson& salesPerson() const { return m_who; }

    void accept() override;

private:
    DataView& m_staff;
    Ui& m_ui;
    QComboBox* m_id;
    QLineEdit* m_password;
    SalesPerson m_who;
};

}  // namespace trelvax
