#pragma once

#include "tpage.h"

class QCheckBox;

namespace trelvax {

class DataView;
class TDataGrid;
class TNamedTabs;
class TSearchBar;

// The Invoices page or the Purchase Orders page: the document headers and, below, the
// equipment and expense lines of the current one. Void documents are hidden unless asked for.
class TDocumentsPage : public TPage {
    Q_OBJECT
public:
    enum Kind { Invoices, PurchaseOrders };
    TDocumentsPage(PageHost& host, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    DataView& header() const;
    TSearchBar* searchBar() const { return m_search; }
    TDataGrid* headerGrid() const { return m_header; }
    TDataGrid* equipmentGrid() const { return m_equipment; }
    TDataGrid* expenseGrid() const { return m_expenses; }
    TNamedTabs* lineTabs() const { return m_lines; }
    QCheckBox* showVoids() const { return m_showVoids; }
    void setShowVoids(bool on);
    void pageShown() override;

private:
    Kind m_kind;
    TSearchBar* m_search;
    TDataGrid* m_header;
    TDataGrid* m_equipment;
    TDataGrid* m_expenses;
    TNamedTabs* m_lines;
    QCheckBox* m_showVoids;
};

}  // namespace trelvax
