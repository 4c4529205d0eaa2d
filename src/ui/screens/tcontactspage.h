#pragma once

#include "popupmenu.h"
#include "tpage.h"

class QCheckBox;

namespace trelvax {

class TContactCommands;
class TContactHeader;
class TContactPrimaryTab;
class TContactUserFields;
class TDataGrid;
class TNamedTabs;
class TSearchBar;

// The Contacts page: the listing of every contact and the contact's detail tabs. In broadcast
// selection mode the listing shows the selection query and allows multi-select.
class TContactsPage : public TPage {
    Q_OBJECT
public:
    TContactsPage(PageHost& host, QWidget* parent = nullptr);

    TNamedTabs* tabs() const { return m_tabs; }
    TNamedTabs* detailTabs() const { return m_detailTabs; }
    TSearchBar* searchBar() const { return m_search; }
    TDataGrid* listing() const { return m_grid; }
    QCheckBox* selectAll() const { return m_selectAll; }
    bool broadcastSelection() const { return m_broadcast; }
    // Hides or names the user-defined detail tab (empty caption hides it).
    void setUserTabCaption(const QString& caption);
    TContactUserFields* userFields() const { return m_userFields; }
    TContactHeader* header() const { return m_header; }
    TContactPrimaryTab* primaryTab() const { return m_primary; }
    TContactCommands* commands() const { return m_commands; }
    // The contacts of the listing (its selection, else all it lists) into one vCard file.
    void exportContactCards();

    void pageShown() override;
    DataView* countView() const override;
    // In broadcast selection mode the navigator moves through the listing's selection query.
    DataView* navigatorView() const override { return countView(); }
    bool showDetails() override;
    void applySettings(const WindowSettings& settings) override;
    void setBroadcastSelection(bool on) override;

Q_SIGNALS:
    // A sales person chosen in the communications became the current user.
    void currentUserChanged();

protected:
    void hideEvent(QHideEvent* e) override;

private:
    // "Update Next Contact" and its double-click: the last contact date plus the call-back days.
    void updateNextContact(DataView& contacts);
    QList<FieldSpec> contactListingSpecs();
    QList<PopupEntry> listingMenu();

    TNamedTabs* m_tabs;
    TNamedTabs* m_detailTabs;
    TContactUserFields* m_userFields;
    TContactCommands* m_commands;
    TContactHeader* m_header;
    TContactPrimaryTab* m_primary;
    bool m_companyOverview = false;
    TSearchBar* m_search;
    TDataGrid* m_grid;
    QWidget* m_selectionPanel;
    QCheckBox* m_selectAll;
    bool m_broadcast = false;
};

}  // namespace trelvax
