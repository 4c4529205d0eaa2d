#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;

namespace trelvax {

class TDataGrid;
class TSearchBar;
class TTrelvaxDM;

// The Wanteds page: open wanteds and the equipment in stock that matches the current one.
class TWantedsPage : public QWidget {
    Q_OBJECT
public:
    TWantedsPage(TTrelvaxDM& dm, QWidget* parent = nullptr);

    TSearchBar* searchBar() const { return m_search; }
    TDataGrid* grid() const { return m_grid; }
    TDataGrid* matchingGrid() const { return m_matching; }
    QCheckBox* showDone() const { return m_showDone; }
    void setShowMatching(bool on);
    void setShowDone(bool on);

private:
    TTrelvaxDM& m_dm;
    TSearchBar* m_search;
    TDataGrid* m_grid;
    TDataGrid* m_matching;
    QGroupBox* m_matchingBox;
    QCheckBox* m_showDone;
};

}  // namespace trelvax
