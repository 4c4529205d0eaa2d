#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;

namespace trelvax {

class DataView;
class TBoundForm;
class TDataGrid;
class TNamedTabs;
class TRecordNavigator;
class TTrelvaxDM;
class Ui;

// "Companies": the companies with their contacts, correspondence, wanteds and equipment, their
// import and export, and "Select Contacts" to put contacts into the current company. While it is
// open the list of all contacts is in company order.
class TCompsDlg : public QDialog {
    Q_OBJECT
public:
    TCompsDlg(TTrelvaxDM& dm, Ui& ui, QWidget* parent = nullptr);
    ~TCompsDlg() override;

    TNamedTabs* tabs() const { return m_tabs; }
    TDataGrid* listing() const { return m_listing; }
    TBoundForm* form() const { return m_form; }
    TRecordNavigator* navigator() const { return m_nav; }

    // File > Import > Companies: one or more comma-separated files into the company table.
    void importCompanies();
    // File > Export > Companies: data/Company.csv.
    void exportCompanies();
    // Edit > Select Contacts.
    void selectContacts();

    void done(int result) override;

private:
    TDataGrid* grid(const QString& name, DataView& view, const QStringList& columns,
                    const QStringList& titles);
    void focusMoved(QWidget* now);

    TTrelvaxDM& m_dm;
    Ui& m_ui;
    QString m_contactsOrder;
    TNamedTabs* m_tabs;
    TDataGrid* m_listing;
    TBoundForm* m_form;
    TRecordNavigator* m_nav;
    std::unique_ptr<DataView> m_wanted, m_forSale, m_sold;
};

// "Select Contacts": all contacts with several chosen at once (CTRL and SHIFT), found by company.
class TSelectContactsDlg : public QDialog {
    Q_OBJECT
public:
    TSelectContactsDlg(DataView& contacts, QWidget* parent = nullptr);
    TDataGrid* grid() const { return m_grid; }
    QLineEdit* searchEdit() const { return m_search; }
    void reject() override;

private:
    DataView& m_contacts;
    TDataGrid* m_grid;
    QLineEdit* m_search;
};

}  // namespace trelvax
