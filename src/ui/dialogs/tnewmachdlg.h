#pragma once

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QList>

class QPushButton;

namespace trelvax {

class DataView;
class QuoteEditor;
class TBoundForm;
class TDataGrid;
class TRecordNavigator;
class TSearchBar;
class TTrelvaxDM;

// The equipment list's highlight: rows not in the inventory in one colour, pending sales in another.
struct EquipmentHighlight {
    bool on = false;
    QColor other;
    QColor pending;
};

// "Select Equipment": the quote editor's chooser over the inventory, in the main equipment list's
// order, with a search, the specifications and the money summary of the current row. Selecting a
// row adds a quote line (asking first when the equipment's seller is the quoted contact), clearing
// it takes the line out again; OK is enabled while anything is selected.
class TNewMachDlg : public QDialog {
    Q_OBJECT
public:
    TNewMachDlg(QuoteEditor& editor, TTrelvaxDM& dm, const EquipmentHighlight& highlight,
                QWidget* parent = nullptr);

    TDataGrid* grid() const { return m_grid; }
    TDataGrid* specsGrid() const { return m_specs; }
    TSearchBar* searchBar() const { return m_search; }
    TBoundForm* summary() const { return m_summary; }
    TRecordNavigator* navigator() const { return m_nav; }
    QPushButton* okButton() const { return m_ok; }
    // Selects or clears a row of the list as a click does.
    void setRowSelected(int row, bool on);
    // The colours a row is painted in (invalid: the normal ones).
    QColor rowColour(int row) const;

    void accept() override;
    void reject() override;

private:
    void selectionChanged();
    void applySelection();
    void deselectRow(qint64 key);

    QuoteEditor& m_editor;
    DataView& m_view;
    EquipmentHighlight m_highlight;
    TSearchBar* m_search;
    TDataGrid* m_grid;
    TDataGrid* m_specs;
    TBoundForm* m_summary;
    TRecordNavigator* m_nav;
    QPushButton* m_ok;
    QList<qint64> m_chosen;        // row keys in the order they were chosen
    QHash<qint64, int> m_machIds;  // row key -> MachID of the chosen rows
    bool m_applying = false;
    bool m_again = false;
};

}  // namespace trelvax
