#pragma once

#include <QDialog>

class QPushButton;

namespace trelvax {

class TDataGrid;
class TRecordNavigator;
class TSearchBar;
class TTrelvaxDM;

// "Equipment Templates": the stored machine descriptions with their specification lines, edited
// in place on the data module's shared views, and "Create New Equipment Record" from the current
// one. OK saves what is pending; Cancel only closes.
class TMachTempDlg : public QDialog {
    Q_OBJECT
public:
    TMachTempDlg(TTrelvaxDM& dm, QWidget* parent = nullptr);

    TDataGrid* templates() const { return m_templates; }
    TDataGrid* lines() const { return m_lines; }
    TRecordNavigator* navigator() const { return m_nav; }
    TSearchBar* searchBar() const { return m_search; }
    QPushButton* createButton() const { return m_create; }
    // True once "Create New Equipment Record" made a machine (the window then shows it).
    bool created() const { return m_created; }

    void accept() override;
    void createEquipment();

private:
    void gridEntered(TDataGrid* grid);

    TTrelvaxDM& m_dm;
    TRecordNavigator* m_nav;
    TSearchBar* m_search;
    TDataGrid* m_templates;
    TDataGrid* m_lines;
    QPushButton* m_create;
    bool m_created = false;
};

}  // namespace trelvax
