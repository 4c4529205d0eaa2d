#pragma once

#include "tpage.h"

class QGroupBox;

namespace trelvax {

class TDataGrid;
class TSearchBar;

// The Quotations page: the master list (contacts or equipment) and the quotes of its current
// row; the mode follows the data module's master.
class TQuotationsPage : public TPage {
    Q_OBJECT
public:
    TQuotationsPage(PageHost& host, QWidget* parent = nullptr);

    TSearchBar* searchBar() const { return m_search; }
    TDataGrid* masterGrid() const { return m_master; }
    TDataGrid* detailGrid() const { return m_detail; }
    // Rebinds both grids after the master or the detail query changed.
    void rebind();
    // Section names of the two grids' layouts in the current mode.
    QString masterSection() const;
    QString detailSection() const;
    // "Quote" of the master's pop-up menu: a quote for the master's current row.
    void quoteMaster();

    void pageShown() override;
    DataView* navigatorView() const override;
    bool showDetails() override;
    QString layoutSection(const TDataGrid* grid) const override;
    void setShowMatching(bool on) override;

private:
    void gridEntered(TDataGrid* grid);

    TSearchBar* m_search;
    QGroupBox* m_masterBox;
    QGroupBox* m_detailBox;
    TDataGrid* m_master;
    TDataGrid* m_detail;
};

}  // namespace trelvax
