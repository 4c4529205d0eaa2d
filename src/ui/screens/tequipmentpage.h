#pragma once

#include <QColor>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QTabWidget;

namespace trelvax {

class TDataGrid;
class TSearchBar;
class TTrelvaxDM;

// The Equipment page: the listing of the inventory (or the history), the open wanteds that
// match the current equipment, and the detail tabs (a later screen).
class TEquipmentPage : public QWidget {
    Q_OBJECT
public:
    TEquipmentPage(TTrelvaxDM& dm, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    TSearchBar* searchBar() const { return m_search; }
    TDataGrid* listing() const { return m_grid; }
    TDataGrid* matchingGrid() const { return m_matching; }
    QCheckBox* selectAll() const { return m_selectAll; }
    void setShowMatching(bool on);
    void setMultiSelect(bool on);
    // Rows coloured by status: anything but inventory in the highlight colour, pending sales in
    // the pending colour. Off: normal colours.
    void setHighlight(bool on, const QColor& highlight, const QColor& pending);
    // The colour of a row in the listing (invalid: the grid's own).
    QColor rowColour(int row) const;

private:
    TTrelvaxDM& m_dm;
    QTabWidget* m_tabs;
    TSearchBar* m_search;
    TDataGrid* m_grid;
    TDataGrid* m_matching;
    QGroupBox* m_matchingBox;
    QWidget* m_selectionPanel;
    QCheckBox* m_selectAll;
    bool m_highlight = false;
    QColor m_highlightColour, m_pendingColour;
};

}  // namespace trelvax
