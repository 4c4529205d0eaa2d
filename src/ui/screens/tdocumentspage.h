#pragma once

#include "documentpdffiles.h"
#include "tpage.h"

class QCheckBox;
class QPushButton;

namespace trelvax {

class DataView;
class TBoundForm;
class TDataGrid;
class TNamedTabs;
class TSearchBar;

// The Invoices page or the Purchase Orders page: the list of documents beside the current one's
// header form (the party, the document's details, memo and total) and, in tabs, its equipment
// lines, expense lines and shipping details. Void documents are hidden unless asked for.
class TDocumentsPage : public TPage {
    Q_OBJECT
public:
    enum Kind { Invoices, PurchaseOrders };
    TDocumentsPage(PageHost& host, Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    bool isInvoices() const { return m_kind == Invoices; }
    DataView& header() const;
    DataView& equipmentLines() const;
    DataView& expenseLines() const;
    TSearchBar* searchBar() const { return m_search; }
    TDataGrid* headerGrid() const { return m_header; }
    TDataGrid* equipmentGrid() const { return m_equipment; }
    TDataGrid* expenseGrid() const { return m_expenses; }
    TNamedTabs* lineTabs() const { return m_lines; }
    TBoundForm* partyForm() const { return m_party; }
    TBoundForm* infoForm() const { return m_info; }
    TBoundForm* equipmentForm() const { return m_equipmentForm; }
    TBoundForm* shipToForm() const { return m_shipTo; }
    TBoundForm* freightForm() const { return m_freight; }
    TBoundForm* memoForm() const { return m_memo; }
    QCheckBox* showVoids() const { return m_showVoids; }
    QPushButton* printButton() const { return m_print; }
    QPushButton* savePdfButton() const { return m_savePdf; }
    QPushButton* emailPdfButton() const { return m_emailPdf; }
    QPushButton* updateInventoryButton() const { return m_update; }
    void setShowVoids(bool on);
    void pageShown() override;

    // The page's commands.
    void printDocument();
    // The PDF in the data folder; its path, or empty when none was written.
    QString savePdf();
    void emailPdf();
    void applyStandardMemo();
    void updateInventory();

private:
    QWidget* buildHeader();
    QWidget* buildEquipmentTab();
    QWidget* buildShippingTab();
    void focusMoved(QWidget* from, QWidget* to);
    bool inLines(QWidget* w) const;
    DocumentPdfFiles::Kind pdfKind() const;

    Kind m_kind;
    TSearchBar* m_search = nullptr;
    TDataGrid* m_header = nullptr;
    TDataGrid* m_equipment = nullptr;
    TDataGrid* m_expenses = nullptr;
    TNamedTabs* m_lines = nullptr;
    QWidget* m_equipmentTab = nullptr;
    TBoundForm* m_party = nullptr;
    TBoundForm* m_info = nullptr;
    TBoundForm* m_equipmentForm = nullptr;
    TBoundForm* m_shipTo = nullptr;
    TBoundForm* m_freight = nullptr;
    TBoundForm* m_memo = nullptr;
    TBoundForm* m_total = nullptr;
    QCheckBox* m_showVoids = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_update = nullptr;
    QPushButton* m_savePdf = nullptr;
    QPushButton* m_emailPdf = nullptr;
};

}  // namespace trelvax
