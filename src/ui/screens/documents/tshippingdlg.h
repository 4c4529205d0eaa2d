#pragma once

#include <QDialog>

class QPushButton;

namespace trelvax {

class TBoundForm;
class TRecordNavigator;
class TSearchBar;
class TTrelvaxDM;
class Ui;

// "Shipping Request & Bill of Lading": the shipping requests one at a time, with the broker, the
// pickup party and the ship-to party chosen from the contacts, and the two printed papers.
class TShippingDlg : public QDialog {
    Q_OBJECT
public:
    TShippingDlg(TTrelvaxDM& dm, Ui& ui, QWidget* parent = nullptr);

    TRecordNavigator* navigator() const { return m_nav; }
    TSearchBar* searchBar() const { return m_search; }
    TBoundForm* form(const QString& name) const;
    QPushButton* requestButton() const { return m_request; }
    QPushButton* ladingButton() const { return m_lading; }

    // Prints the current request as the request or as the bill of lading.
    void print(bool billOfLading);

protected:
    void done(int r) override;

private:
    TTrelvaxDM& m_dm;
    Ui& m_ui;
    TRecordNavigator* m_nav;
    TSearchBar* m_search;
    QPushButton* m_request;
    QPushButton* m_lading;
};

}  // namespace trelvax
