#pragma once

#include <QWidget>

class QCheckBox;
class QTabWidget;

namespace trelvax {

class DataView;
class TDataGrid;
class TSearchBar;
class TTrelvaxDM;

// The Invoices page or the Purchase Orders page: the document headers and, below, the
// equipment and expense lines of the current one. Void documents are hidden unless asked for.
class TDocumentsPage : public QWidget {
    Q_OBJECT
public:
    enum Kind { Invoices, PurchaseOrders };
    TDocumentsPage(TTrelvaxDM& dm, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    DataView& header() const;
    TSearchBar* searchBar() const { return m_search; }
    TDataGrid* headerGrid() const { return m_header; }
    TDataGrid* equipmentGrid() const { return m_equipment; }
    TDataGrid* expenseGrid() const { return m_expenses; }
    QTabWidget* lineTabs() const { return m_lines; }
    QCheckBox* showVoids() const { return m_showVoids; }
    void setShowVoids(bool on);

private:
    TTrelvaxDM& m_dm;
    Kind m_kind;
    TSearchBar* m_search;
    TDataGrid* m_header;
    TDataGrid* m_equipment;
    TDataGrid* m_expenses;
    QTabWidget* m_lines;
    QCheckBox* m_showVoids;
};

}  // namespace trelvax
