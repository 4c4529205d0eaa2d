#pragma once

#include "tpage.h"

class QCheckBox;
class QGroupBox;

namespace trelvax {

class TDataGrid;
class TMatchOptionBar;
class TSearchBar;

// The Wanteds page: open wanteds and the equipment in stock that matches the current one.
class TWantedsPage : public TPage {
    Q_OBJECT
public:
    TWantedsPage(PageHost& host, QWidget* parent = nullptr);

    TSearchBar* searchBar() const { return m_search; }
    TDataGrid* grid() const { return m_grid; }
    TDataGrid* matchingGrid() const { return m_matching; }
    QCheckBox* showDone() const { return m_showDone; }
    TMatchOptionBar* matchOptions() const { return m_options; }
    void setShowMatching(bool on) override;
    void setShowDone(bool on);
    void pageShown() override;

private:
    TSearchBar* m_search;
    TDataGrid* m_grid;
    TDataGrid* m_matching;
    QGroupBox* m_matchingBox;
    TMatchOptionBar* m_options;
    QCheckBox* m_showDone;
};

}  // namespace trelvax
