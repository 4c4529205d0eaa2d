#include "tcontactspage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "listingcolumns.h"
#include "daterules.h"
#include "fielddialogs.h"
#include "popupmenu.h"
#include "recordviews.h"
#include "tnamedtabs.h"
#include "widgetui.h"
#include "windowsettings.h"
#include "tcontactuserfields.h"
#include "tdatagrid.h"
#include "tplaceholder.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"

namespace trelvax {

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
    m_selectionPanel = new QWidget(listing);
    auto* sl = new QHBoxLayout(m_selectionPanel);
    sl->setContentsMargins(4, 0, 4, 0);
    auto* hint = new QLabel(u"CTRL-click or SHIFT-click rows to select multiple contacts..."_qs, m_selectionPanel);
    m_selectAll = new QCheckBox(u"Select All:"_qs, m_selectionPanel);
    m_selectAll->setObjectName(u"CListSelectAllCB"_qs);
    m_selectAll->setLayoutDirection(Qt::RightToLeft);
    sl->addWidget(hint);
    sl->addStretch(1);
    sl->addWidget(m_selectAll);
    m_selectionPanel->hide();
    ll->addWidget(m_selectionPanel);
    m_grid = new TDataGrid(u"BrowserCListGD"_qs, listing);
    m_grid->setView(&dm().CustTB(), contactListingColumns());
    m_grid->setFormContext(formContext());
    m_grid->setRowHeightKey(u"CMGrid"_qs);
    m_grid->setColumnSpecs(contactListingSpecs());
    m_grid->setCornerButton(u"Q"_qs, u"Quote"_qs, [this] { action(act::QuoteBtn)->trigger(); })
        ->setEnabled(host.commandBuilt(act::QuoteBtn));
    m_search->setView(&dm().CustTB());
    ll->addWidget(m_grid, 1);
    m_tabs->addNamedTab(listing, u"Listing"_qs, u"Listing"_qs);
    m_detailTabs = new TNamedTabs(u"ContactDetailTabs"_qs, m_tabs);
    for (const auto& [name, caption] : {std::pair{u"Primary"_qs, u"Primary"_qs}, {u"Secondary"_qs, u"Secondary"_qs},
                                        {u"Communications"_qs, u"Communications"_qs},
                                        {u"Used"_qs, u"Used && Wanted"_qs}, {u"ForSale"_qs, u"For Sale"_qs},
                                        {u"Purchased"_qs, u"Purchased"_qs}})
        m_detailTabs->addNamedTab(
            new TPlaceholder(u"Contact detail: "_qs + QString(caption).replace(u"&&"_qs, u"&"_qs), m_detailTabs), name,
            caption);
    m_userFields = new TContactUserFields(dm(), formContext(), m_detailTabs);
    m_detailTabs->addNamedTab(m_userFields, u"UserDefined"_qs, QString());
    setUserTabCaption({});
    m_tabs->addNamedTab(m_detailTabs, u"Detail"_qs, u"Detail"_qs);
    lay->addWidget(m_tabs);
    connect(m_selectAll, &QCheckBox::toggled, m_grid, &TDataGrid::selectAllRows);
    using namespace popup;
    attachPopupMenu(
        m_grid, host,
        editEntries() + QList<PopupEntry>{
                            item(u"Quote"_qs, act::QuoteBtn),
                            item(u"Update Last Contact"_qs, [this] { setToday(*m_grid->view(), u"LastContact"_qs); },
                                 [this] { return !m_grid->view()->isEmpty(); }),
                            item(u"Update Next Contact"_qs, [this] { updateNextContact(*m_grid->view()); },
                                 [this] { return !m_grid->view()->isEmpty(); }),
                            item(u"View Details"_qs, act::VDetails), filterMenu(), locateMenu(),
                            item(u"Print Contacts List"_qs, act::CurrentReport),
                            item(u"Print Screen"_qs, act::PrintScreen)});
}

void TContactsPage::updateNextContact(DataView& contacts) {
    setFollowingDate(contacts, u"LastContact"_qs, u"NextContact"_qs, dm().CallbackIncrement(), host().ui(),
                     u"You did not specify the last contact date!"_qs);
}

QList<FieldSpec> TContactsPage::contactListingSpecs() {
    return {
        FieldSpec::date(u"LastContact"_qs).doubleClick([](DataView& v) { setToday(v, u"LastContact"_qs); }),
        FieldSpec::date(u"NextContact"_qs).doubleClick([this](DataView& v) { updateNextContact(v); }),
        FieldSpec::yesNo(u"MailingList"_qs),
        FieldSpec::check(u"NoFax"_qs),
        FieldSpec::check(u"NoEmail"_qs),
        // The notes: the contact counts as contacted, then the memo editor with the stamp.
        FieldSpec::memo(u"Notes"_qs, u"Notes"_qs, u"Customer Notes"_qs, MemoStamp::OnTop).doubleClick([this](DataView& v) {
            if (dm().updateCallback()) {
                v.setValue(u"LastContact"_qs, QDate::currentDate());
                v.setValue(u"NextContact"_qs, QDate::currentDate().addDays(dm().CallbackIncrement()));
                if (!v.post()) return;
            }
            runMemo(v, *m_grid->columnSpec(u"Notes"_qs), formContext(), true, window());
        }),
    };
}

void TContactsPage::setBroadcastSelection(bool on) {
    if (m_broadcast == on) return;
    m_broadcast = on;
    dm().CustTB().checkBrowseMode();
    DataView& v = on ? dm().CustSQL() : dm().CustTB();
    if (on && !v.isOpen()) v.open();
    m_grid->setMultiSelect(false);
    m_grid->setView(&v, contactListingColumns());
    m_grid->setMultiSelect(on);
    m_grid->setToolTip(on ? u"Click to select, CTRL-Click or Shift-Click to multiselect"_qs : QString());
    m_search->setView(&v);
    m_search->setFixedField(on ? u"CompanyName"_qs : QString());
    {
        const QSignalBlocker block(m_selectAll);
        m_selectAll->setChecked(false);
    }
    m_selectionPanel->setVisible(on);
    if (on) m_tabs->setCurrentTab(u"Listing"_qs);
    Q_EMIT setupChanged();
}

void TContactsPage::pageShown() {
    if (!m_broadcast) m_tabs->setCurrentTab(host().settings().defaultTab == 1 ? u"Detail"_qs : u"Listing"_qs);
    m_detailTabs->setCurrentIndex(0);
}

DataView* TContactsPage::countView() const { return m_broadcast ? &dm().CustSQL() : &dm().CustTB(); }

bool TContactsPage::showDetails() {
    m_grid->finishEditing(true);
    DataView* v = m_grid->view();
    return v && showContactDetails(*v, m_grid->currentColumnName(), formContext(), this);
}

void TContactsPage::applySettings(const WindowSettings& s) {
    setUserTabCaption(s.contactTabCaption);
    for (int i = 0; i < 10; ++i) m_userFields->setCaption(i + 1, s.contactUserCaptions[i]);
}

void TContactsPage::setUserTabCaption(const QString& caption) {
    m_detailTabs->setTabCaption(u"UserDefined"_qs, caption);
    m_detailTabs->setTabShown(u"UserDefined"_qs, !caption.isEmpty());
}

}  // namespace trelvax
