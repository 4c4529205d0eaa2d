#pragma once

#include <QWidget>

class QCheckBox;
class QTabWidget;

namespace trelvax {

class TContactUserFields;
class TDataGrid;
class TSearchBar;
class TTrelvaxDM;

// The Contacts page: the listing of every contact and the detail tab (a later screen). In
// broadcast selection mode the listing shows the selection query and allows multi-select.
class TContactsPage : public QWidget {
    Q_OBJECT
public:
    TContactsPage(TTrelvaxDM& dm, QWidget* parent = nullptr);

    QTabWidget* tabs() const { return m_tabs; }
    TSearchBar* searchBar() const { return m_search; }
    TDataGrid* listing() const { return m_grid; }
    QCheckBox* selectAll() const { return m_selectAll; }
    void setBroadcastSelection(bool on);
    bool broadcastSelection() const { return m_broadcast; }
    // Hides or names the user-defined detail tab (empty caption hides it).
    void setUserTabCaption(const QString& caption);
    QTabWidget* detailTabs() const { return m_detailTabs; }
    TContactUserFields* userFields() const { return m_userFields; }

private:
    TTrelvaxDM& m_dm;
    QTabWidget* m_tabs;
    QTabWidget* m_detailTabs;
    TContactUserFields* m_userFields;
    TSearchBar* m_search;
    TDataGrid* m_grid;
    QWidget* m_selectionPanel;
    QCheckBox* m_selectAll;
    bool m_broadcast = false;
};

}  // namespace trelvax
