#pragma once

#include <QColor>

#include "tpage.h"

class QCheckBox;
class QGroupBox;

namespace trelvax {

class TDataGrid;
class TEquipmentDetail;
class TMatchOptionBar;
class TNamedTabs;
class TSearchBar;

// The Equipment page: the listing of the inventory (or the history), the open wanteds that
// match the current equipment, and the detail of one machine in five tabs.
class TEquipmentPage : public TPage {
    Q_OBJECT
public:
    TEquipmentPage(PageHost& host, QWidget* parent = nullptr);

    TNamedTabs* tabs() const { return m_tabs; }
    TSearchBar* searchBar() const { return m_search; }
    TDataGrid* listing() const { return m_grid; }
    TDataGrid* matchingGrid() const { return m_matching; }
    TMatchOptionBar* matchOptions() const { return m_options; }
    TEquipmentDetail* detail() const { return m_detail; }
    // The Detail sub-page with the focus in the stock number (a machine just made).
    void showStockNumber();
    QCheckBox* selectAll() const { return m_selectAll; }
    void setShowMatching(bool on) override;
    // The generators' choice of equipment and the broadcast selection (by its style).
    void setMultiSelect(bool on);
    void setBroadcastSelection(bool on) override;
    void pageShown() override;
    bool showDetails() override;
    void applySettings(const WindowSettings& settings) override;
    // Rows coloured by status: anything but inventory in the highlight colour, pending sales in
    // the pending colour. Off: normal colours.
    void setHighlight(bool on, const QColor& highlight, const QColor& pending);
    // The colour of a row in the listing (invalid: the grid's own).
    QColor rowColour(int row) const;

private:
    void subPageChanged(const QString& name);

    TNamedTabs* m_tabs;
    TEquipmentDetail* m_detail;
    TSearchBar* m_search;
    TDataGrid* m_grid;
    TDataGrid* m_matching;
    QGroupBox* m_matchingBox;
    TMatchOptionBar* m_options;
    QWidget* m_selectionPanel;
    QCheckBox* m_selectAll;
    bool m_highlight = false;
    QColor m_highlightColour, m_pendingColour;
};

}  // namespace trelvax
