#pragma once

#include <QDialog>

class QLineEdit;

namespace trelvax {

class TDataGrid;
class TRecordNavigator;
class TTrelvaxDM;
class Ui;
class DataView;

// "Sales Persons": the sales persons edited in place; OK posts, Cancel cancels a pending edit.
class TSalesPersonsDlg : public QDialog {
    Q_OBJECT
public:
    TSalesPersonsDlg(TTrelvaxDM& dm, Ui& ui, QWidget* parent = nullptr);

    TDataGrid* grid() const { return m_grid; }
    // "Password": the change-password dialog for the row under the cursor.
    void changePassword();

    void accept() override;
    void reject() override;

private:
    void numberNewRow();

    TTrelvaxDM& m_dm;
    Ui& m_ui;
    TDataGrid* m_grid;
    TRecordNavigator* m_nav;
};

}  // namespace trelvax
