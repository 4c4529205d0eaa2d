#pragma once

#include <QWidget>

class QGroupBox;
class QSplitter;

namespace trelvax {

class TDataGrid;
class TSearchBar;
class TTrelvaxDM;

// The Quotations page: the master list (contacts or equipment) and the quotes of its current
// row; the mode follows the data module's master.
class TQuotationsPage : public QWidget {
    Q_OBJECT
public:
    TQuotationsPage(TTrelvaxDM& dm, QWidget* parent = nullptr);

    TSearchBar* searchBar() const { return m_search; }
    TDataGrid* masterGrid() const { return m_master; }
    TDataGrid* detailGrid() const { return m_detail; }
    QList<TDataGrid*> grids() const;
    // Rebinds both grids after the master or the detail query changed.
    void rebind();
    void setShowMatching(bool on);
    // Section names of the two grids' layouts in the current mode.
    QString masterSection() const;
    QString detailSection() const;

private:
    TTrelvaxDM& m_dm;
    TSearchBar* m_search;
    QGroupBox* m_masterBox;
    QGroupBox* m_detailBox;
    TDataGrid* m_master;
    TDataGrid* m_detail;
};

}  // namespace trelvax
