/*
 * Builds the Contacts page. A Listing tab holds a search bar, a hint panel that stays hidden until
 * multi-select is on, and the contact grid. A Detail tab holds a header above the named detail
 * tabs. The grid, the search bar and the header all start on the data module's CustTB.
 * setBroadcastSelection moves the grid and the search bar to CustSQL and back. The grid's popup
 * menu and its column double-clicks act through TContactCommands and the date helpers on whatever
 * view the grid holds at that moment. applySettings passes window settings on to the user-defined
 * tab, the header, the primary tab and the user fields.
 */
#include "tcontactspage.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "contactactions.h"
#include "contactrules.h"
#include "daterules.h"
#include "fielddialogs.h"
#include "listingcolumns.h"
#include "popupmenu.h"
#include "recordviews.h"
#include "tcontactcommands.h"
#include "tcontactcommtab.h"
#include "tcontactforsaletab.h"
#include "tcontactheader.h"
#include "tcontactprimarytab.h"
#include "tcontactpurchasedtab.h"
#include "tcontactsecondarytab.h"
#include "tcontactusedtab.h"
#include "tcontactuserfields.h"
#include "tdatagrid.h"
#include "tnamedtabs.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"
#include "widgetui.h"
#include "windowsettings.h"

namespace trelvax {

// The constructor builds every widget once. Later methods reach them through the member pointers,
// so none of them may be replaced after this point.
TContactsPage::TContactsPage(PageHost& host, QWidget* parent) : TPage(MainPage::Contacts, host, parent) {
    setObjectName(u"CustTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_tabs = new TNamedTabs(u"ContactsTabs"_qs, this);

    auto* listing = new QWidget(m_tabs);
    auto* ll = new QVBoxLayout(listing);
    ll->setContentsMargins(2, 2, 2, 2);
    m_search = new TSearchBar(listing);
    m_search->setObjectName(u"ContactsSearchBar"_qs);
    ll->addWidget(m_search);
    // This panel shows the multi-select hint and the Select All box. It is hidden here, and only
    // setBroadcastSelection shows it again.
    m_selectionPanel = new QWidget(listing);
    auto* sl = new QHBoxLayout(m_selectionPanel);
    sl->setContentsMargins(4, 0, 4, 0);
    auto* hint =
        new QLabel(u"CTRL-click or SHIFT-click rows to select multiple contacts..."_qs, m_selectionPanel);
    m_selectAll = new QCheckBox(u"Select All:"_qs, m_selectionPanel);
    m_selectAll->setObjectName(u"CListSelectAllCB"_qs);
    // Right-to-left direction puts the check box after its caption text.
    m_selectAll->setLayoutDirection(Qt::RightToLeft);
    sl->addWidget(hint);
    sl->addStretch(1);
    sl->addWidget(m_selectAll);
    m_selectionPanel->hide();
    ll->addWidget(m_selectionPanel);
    m_grid = new TDataGrid(u"BrowserCListGD"_qs, listing);
    // The grid and the search bar both start on CustTB. setBroadcastSelection swaps both of them
    // together, so they always list the same view.
    m_grid->setView(&dm().CustTB(), contactListingColumns());
    m_grid->setFormContext(formContext());
    m_grid->setRowHeightKey(u"CMGrid"_qs);
    m_grid->setColumnSpecs(contactListingSpecs());
    // The corner button fires the page's Quote action. It is enabled only when the host reports
    // that command as built.
    m_grid->setCornerButton(u"Q"_qs, u"Quote"_qs, [this] { action(act::QuoteBtn)->trigger(); })
        ->setEnabled(host.commandBuilt(act::QuoteBtn));
    m_search->setView(&dm().CustTB());
    ll->addWidget(m_grid, 1);
    m_tabs->addNamedTab(listing, u"Listing"_qs, u"Listing"_qs);
    // The command object has to exist before the detail tabs, because the primary, secondary,
    // communications and for-sale tabs each take it by reference.
    m_commands = new TContactCommands(host, this);
    auto* detail = new QWidget(m_tabs);
    detail->setObjectName(u"ContactDetail"_qs);
    auto* dl = new QVBoxLayout(detail);
    dl->setContentsMargins(2, 2, 2, 2);
    m_header = new TContactHeader(dm(), formContext(), detail);
    dl->addWidget(m_header);
    m_detailTabs = new TNamedTabs(u"ContactDetailTabs"_qs, detail);
    dl->addWidget(m_detailTabs, 1);
    m_primary = new TContactPrimaryTab(dm(), formContext(), *m_commands, m_detailTabs);
    m_detailTabs->addNamedTab(m_primary, u"Primary"_qs, u"Primary"_qs);
    m_detailTabs->addNamedTab(new TContactSecondaryTab(dm(), formContext(), *m_commands, m_detailTabs),
                              u"Secondary"_qs, u"Secondary"_qs);
    auto* comm = new TContactCommTab(dm(), formContext(), *m_commands, m_detailTabs);
    // The communications tab's signal is passed on unchanged as the page's own currentUserChanged.
    connect(comm, &TContactCommTab::currentUserChanged, this, &TContactsPage::currentUserChanged);
    m_detailTabs->addNamedTab(comm, u"Communications"_qs, u"Communications"_qs);
    m_detailTabs->addNamedTab(new TContactUsedTab(dm(), formContext(), m_detailTabs), u"Used"_qs,
                              u"Used && Wanted"_qs);
    m_detailTabs->addNamedTab(new TContactForSaleTab(dm(), formContext(), *m_commands, m_detailTabs),
                              u"ForSale"_qs, u"For Sale"_qs);
    m_detailTabs->addNamedTab(new TContactPurchasedTab(dm(), m_detailTabs), u"Purchased"_qs, u"Purchased"_qs);
    m_userFields = new TContactUserFields(dm(), formContext(), m_detailTabs);
    m_detailTabs->addNamedTab(m_userFields, u"UserDefined"_qs, QString());
    // An empty caption hides the user-defined tab until applySettings gives it a name.
    setUserTabCaption({});
    m_tabs->addNamedTab(detail, u"Detail"_qs, u"Detail"_qs);
    lay->addWidget(m_tabs);
    // Select All drives the grid directly. setBroadcastSelection blocks this signal when it clears
    // the box, so that clearing the box does not deselect rows.
    connect(m_selectAll, &QCheckBox::toggled, m_grid, &TDataGrid::selectAllRows);
    attachPopupMenu(m_grid, host, listingMenu());
    // Switching to the listing puts the typing there.
    connect(m_tabs, &TNamedTabs::tabChanged, this, [this](const QString& name) {
        if (name == u"Listing") m_grid->setFocus();
    });
}

// Most entries act on m_grid->view() at click time, so in broadcast mode they act on the selection
// query rather than on CustTB. hasRow disables them while that view is empty.
QList<PopupEntry> TContactsPage::listingMenu() {
    using namespace popup;
    const auto hasRow = [this] { return !m_grid->view()->isEmpty(); };
    // Builds one dial entry per phone target. All three share the empty-view check.
    const auto dialEntry = [this, hasRow](const QString& caption, PhoneTarget which) {
        return item(
            caption, [this, which] { m_commands->dial(which, m_grid->view()); }, hasRow);
    };
    return editEntries() +
           QList<PopupEntry>{
               item(u"Quote"_qs, act::QuoteBtn),
               item(
                   u"Update Last Contact"_qs, [this] { setToday(*m_grid->view(), u"LastContact"_qs); },
                   hasRow),
               item(
                   u"Update Next Contact"_qs, [this] { updateNextContact(*m_grid->view()); }, hasRow),
               separator(),
               submenu(u"Automatic Dial"_qs, {dialEntry(u"Phone"_qs, PhoneTarget::Phone),
                                              dialEntry(u"Mobile"_qs, PhoneTarget::Mobile),
                                              dialEntry(u"Alternate"_qs, PhoneTarget::Alternate)}),
               item(
                   u"Send Email"_qs, [this] { m_commands->sendEmail(EmailTarget::Contact, m_grid->view()); },
                   hasRow),
               item(
                   u"Go To Website"_qs, [this] { m_commands->viewWebsite(m_grid->view()); }, hasRow),
               item(
                   u"Export To Outlook"_qs, [this] { m_commands->exportCard(m_grid->view()); }, hasRow),
               item(
                   u"Export Contacts To vCard..."_qs, [this] { exportContactCards(); }, hasRow),
               shownWhen(item(u"Company Overview"_qs, [this] { m_commands->companyOverview(); }),
                         [this] { return m_companyOverview; }),
               separator(),
               item(u"View Details"_qs, act::VDetails),
               filterMenu(),
               locateMenu(),
               item(u"Print Contacts List"_qs, act::CurrentReport),
               item(u"Print Screen"_qs, act::PrintScreen)};
}

// Any open cell edit is committed first, so the export reads the values just typed.
void TContactsPage::exportContactCards() {
    m_grid->finishEditing(true);
    m_commands->exportCards(*m_grid->view());
}

// TPage's own hide handling runs first. The new-contact check follows only for hides that the
// program itself causes.
void TContactsPage::hideEvent(QHideEvent* e) {
    TPage::hideEvent(e);
    // Going to another page leaves the new contact too (a minimised window does not).
    if (!e->spontaneous())
        if (NewContactGuard* g = m_commands->newContactGuard()) g->check(true);
}

// Fills NextContact from LastContact plus the data module's call-back increment. The given message
// is shown through the host's UI when the date cannot be worked out.
void TContactsPage::updateNextContact(DataView& contacts) {
    setFollowingDate(contacts, u"LastContact"_qs, u"NextContact"_qs, dm().CallbackIncrement(), host().ui(),
                     u"You did not specify the last contact date!"_qs);
}

// Column behaviour for the listing. Double-clicking LastContact stamps today's date, and
// double-clicking NextContact recomputes it from LastContact.
QList<FieldSpec> TContactsPage::contactListingSpecs() {
    return {
        FieldSpec::date(u"LastContact"_qs).doubleClick([](DataView& v) { setToday(v, u"LastContact"_qs); }),
        FieldSpec::date(u"NextContact"_qs).doubleClick([this](DataView& v) { updateNextContact(v); }),
        FieldSpec::yesNo(u"MailingList"_qs),
        FieldSpec::check(u"NoFax"_qs),
        FieldSpec::check(u"NoEmail"_qs),
        // The notes: the contact counts as contacted, then the memo editor with the stamp.
        FieldSpec::memo(u"Notes"_qs, u"Notes"_qs, u"Customer Notes"_qs, MemoStamp::OnTop)
            .doubleClick([this](DataView& v) {
                // When markContacted reports failure, the memo editor is not opened at all.
                if (!markContacted(dm(), v)) return;
                // The Notes spec is looked up from the grid, so the editor uses the caption and
                // the top stamp declared just above.
                runMemo(v, *m_grid->columnSpec(u"Notes"_qs), formContext(), true, window());
            }),
    };
}

void TContactsPage::setBroadcastSelection(bool on) {
    // Setting the same mode again does nothing. This avoids swapping the views and resetting the
    // Select All box a second time.
    if (m_broadcast == on) return;
    m_broadcast = on;
    // Any pending edit on CustTB is posted before the grid leaves it.
    dm().CustTB().checkBrowseMode();
    DataView& v = on ? dm().CustSQL() : dm().CustTB();
    // The selection query is opened only when broadcast mode first needs it.
    if (on && !v.isOpen()) v.open();
    // Multi-select is cleared before the view changes, and the new mode is set only once the new
    // view is in place.
    m_grid->setMultiSelect(false);
    m_grid->setView(&v, contactListingColumns());
    m_grid->setMultiSelect(on);
    m_grid->setToolTip(on ? u"Click to select, CTRL-Click or Shift-Click to multiselect"_qs : QString());
    m_search->setView(&v);
    // In broadcast mode the search is fixed to CompanyName. An empty name releases that fix.
    m_search->setFixedField(on ? u"CompanyName"_qs : QString());
    {
        // The blocker stops the reset from reaching selectAllRows, so only the box's tick changes.
        const QSignalBlocker block(m_selectAll);
        m_selectAll->setChecked(false);
    }
    m_selectionPanel->setVisible(on);
    if (on) m_tabs->setCurrentTab(u"Listing"_qs);
    // setupChanged lets the host react to the mode change.
    Q_EMIT setupChanged();
}

void TContactsPage::pageShown() {
    // In broadcast mode the tab is left on Listing, where setBroadcastSelection put it. Otherwise
    // a defaultTab of 1 opens Detail and any other value opens Listing. The detail tabs always
    // return to the first one, Primary.
    if (!m_broadcast) m_tabs->setCurrentTab(host().settings().defaultTab == 1 ? u"Detail"_qs : u"Listing"_qs);
    m_detailTabs->setCurrentIndex(0);
}

// Follows the same choice of view as setBroadcastSelection, so counts match what the grid lists.
DataView* TContactsPage::countView() const {
    return m_broadcast ? &dm().CustSQL() : &dm().CustTB();
}

// Returns false without a dialog when the grid has no view. The edit is committed first so the
// details show current values.
bool TContactsPage::showDetails() {
    m_grid->finishEditing(true);
    DataView* v = m_grid->view();
    return v && showContactDetails(*v, m_grid->currentColumnName(), formContext(), this);
}

void TContactsPage::applySettings(const WindowSettings& s) {
    setUserTabCaption(s.contactTabCaption);
    m_companyOverview = s.companyOverview;
    m_header->setCompanyOverview(s.companyOverview);
    m_primary->setSalesGroupsShown(s.salesGroups);
    // Ten captions map to fields 1 to 10. For example, contactUserCaptions[0] labels User1, and an
    // empty entry hides that field.
    for (int i = 0; i < 10; ++i) m_userFields->setCaption(i + 1, s.contactUserCaptions[i]);
}

void TContactsPage::setUserTabCaption(const QString& caption) {
    // A caption hides the tab when it is empty; any text shows the tab and names it.
    m_detailTabs->setTabCaption(u"UserDefined"_qs, caption);
    m_detailTabs->setTabShown(u"UserDefined"_qs, !caption.isEmpty());
}

}  // namespace trelvax
