/*
 * Builds the Wanteds page: a search bar that also carries a "Show done wanteds" check box, over a
 * horizontal splitter. One side holds the editable wanteds grid on WantedTB. The other holds a
 * read-only, multi-select grid of matching equipment on MatchWantedSQL under its option bar. The
 * column specs give each editable field of a wanted its own editor. pageShown re-reads WantedTB
 * and opens the matching query, and the check box switches WantedTB's filter between all wanteds
 * and the unfulfilled ones.
 */
#include "twantedspage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

#include "codepickers.h"
#include "popupmenu.h"
#include "tdatagrid.h"
#include "tmatchoptionbar.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"

namespace trelvax {

TWantedsPage::TWantedsPage(PageHost& host, QWidget* parent) : TPage(MainPage::Wanteds, host, parent) {
    setObjectName(u"WantedTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_search = new TSearchBar(this);
    m_search->setObjectName(u"WantedsSearchBar"_qs);
    // The box belongs to the search bar and sits in its extra layout, 16 pixels after the bar's
    // own controls.
    m_showDone = new QCheckBox(u"Show done wanteds:"_qs, m_search);
    m_showDone->setObjectName(u"ShowDoneWantedsCB"_qs);
    // Right-to-left puts the box after its caption.
    m_showDone->setLayoutDirection(Qt::RightToLeft);
    m_search->extraLayout()->addSpacing(16);
    m_search->extraLayout()->addWidget(m_showDone);
    lay->addWidget(m_search);
    auto* split = new QSplitter(Qt::Horizontal, this);
    m_grid = new TDataGrid(u"BrowserWantedsGD"_qs, split);
    // The thirteen fields pair by position with the thirteen titles below: Fulfilled shows as
    // "Done", for example.
    m_grid->setView(&dm().WantedTB(), {u"CustID"_qs, u"Requester"_qs, u"Date"_qs, u"MCode"_qs, u"Category"_qs,
                                       u"SubCategory"_qs, u"Description"_qs, u"Manufacturer"_qs, u"Model"_qs,
                                       u"CallRecord"_qs, u"Fulfilled"_qs, u"SalesPerson"_qs, u"Priority"_qs});
    m_grid->setColumnTitles({u"Cont ID"_qs, u"Company"_qs, u"Date"_qs, u"Code"_qs, u"Category"_qs,
                             u"Subcategory"_qs, u"Description"_qs, u"Manufacturer"_qs, u"Model"_qs,
                             u"Call Record"_qs, u"Done"_qs, u"Sales Person"_qs, u"Priority"_qs});
    // Each row is two text lines high.
    m_grid->setRowLines(2);
    m_grid->setRowHeightKey(u"RequestsGrid"_qs);
    m_grid->setFormContext(formContext());
    // The contact lookup fills CustID from CustAllTB by matching on CustID. It shows company, last
    // and first name and phone, and copies CompID along with the choice.
    LookupSpec contact;
    contact.caption = u"Lookup Contact"_qs;
    contact.source = &dm().CustAllTB();
    contact.match = u"CustID"_qs;
    contact.columns = {{u"CompanyName"_qs, u"Company Name"_qs},
                       {u"Lname"_qs, u"Last Name"_qs},
                       {u"Fname"_qs, u"First Name"_qs},
                       {u"Phone"_qs, u"Phone"_qs}};
    contact.contactButtons = true;
    contact.copies = {{u"CompID"_qs, u"CompID"_qs}};
    // Priority takes integers from 1 to 5, Fulfilled takes yes or no, and the call record is a
    // memo stamped at the top.
    m_grid->setColumnSpecs({
        FieldSpec::lookupOf(u"CustID"_qs, {}, contact),
        FieldSpec::date(u"Date"_qs),
        FieldSpec::pickerOf(u"MCode"_qs, {}, codePicker(dm())),
        FieldSpec::dropDown(u"Category"_qs, {}, &dm().CatsTB(), u"Category"_qs),
        FieldSpec::pickerOf(u"SubCategory"_qs, {}, subcategoryPicker(dm())),
        FieldSpec::dropDown(u"Manufacturer"_qs, {}, &dm().ManfTB(), u"Manufacturer"_qs),
        FieldSpec::memo(u"CallRecord"_qs, {}, u"Call Record"_qs, MemoStamp::OnTop),
        FieldSpec::yesNo(u"Fulfilled"_qs),
        FieldSpec::dropDown(u"SalesPerson"_qs, {}, &dm().StaffTB(), u"SalesPerson"_qs),
        FieldSpec::integer(u"Priority"_qs, {}, 1, 5),
    });
    m_matchingBox = new QGroupBox(u"Matching Equipment:"_qs, split);
    auto* ml = new QVBoxLayout(m_matchingBox);
    ml->setContentsMargins(2, 2, 2, 2);
    // Two option buttons to a row.
    m_options = new TMatchOptionBar(dm(), equipmentMatchOptions(), 2, m_matchingBox);
    m_options->setObjectName(u"MatchWantedOptions"_qs);
    ml->addWidget(m_options);
    m_matching = new TDataGrid(u"MatchingWantedGD"_qs, m_matchingBox);
    m_matching->setProperty("noTint", true);
    m_matching->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_matching->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_matching->setView(&dm().MatchWantedSQL(),
                        {u"Selected"_qs, u"STOCKNO"_qs, u"CATEGORY"_qs, u"SUBCATEGORY"_qs, u"MACHDESCRIP"_qs,
                         u"MANUFACTURER"_qs, u"MODEL"_qs, u"CONDITION"_qs, u"AGE"_qs, u"ASKINGPRICE"_qs,
                         u"PURCHASEPRICE"_qs, u"LOCATION"_qs});
    m_matching->setColumnTitles({u"Quote"_qs, u"Stock Number"_qs, u"Category"_qs, u"Subcategory"_qs,
                                 u"Equipment Title"_qs, u"Manufacturer"_qs, u"Model"_qs, u"Condition"_qs,
                                 u"Age"_qs, u"Asking Price"_qs, u"Purchase Price"_qs, u"Location"_qs});
    // Several machines can go into one quote.
    m_matching->setMultiSelect(true);
    // The selected machines go into the quote when Q is pressed.
    m_matching->setToolTip(u"Select the equipment to quote (Ctrl or Shift for several), then press Q"_qs);
    ml->addWidget(m_matching);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    // The starting sizes of 600 and 400 share space 3 to 2, as the stretch factors do.
    split->setSizes({600, 400});
    lay->addWidget(split, 1);
    m_search->setView(&dm().WantedTB());
    // A readable caption for the DateDescSI index in the search bar.
    m_search->setIndexCaptions({{u"DateDescSI"_qs, u"Date - Desc"_qs}});
    using namespace popup;
    attachPopupMenu(m_grid, host,
                    editEntries() + QList<PopupEntry>{filterMenu(), locateMenu(),
                                                      item(u"Print Wanted List"_qs, act::CurrentReport),
                                                      item(u"Print Screen"_qs, act::PrintScreen)});
    connect(m_showDone, &QCheckBox::toggled, this, &TWantedsPage::setShowDone);
}

void TWantedsPage::setShowMatching(bool on) {
    m_matchingBox->setVisible(on);
}

void TWantedsPage::pageShown() {
    // WantedTB goes through its browse-mode check before it is re-read. The matching query is
    // opened only if it is closed.
    dm().WantedTB().checkBrowseMode();
    dm().WantedTB().refresh();
    if (!dm().MatchWantedSQL().isOpen()) dm().MatchWantedSQL().open();
    // The search field takes the focus each time the page is shown.
    m_search->searchEdit()->setFocus();
}

void TWantedsPage::setShowDone(bool on) {
    DataView& w = dm().WantedTB();
    // The browse-mode check comes before the filter changes.
    w.checkBrowseMode();
    // Off shows only rows with Fulfilled = 'N'; on clears the filter so every wanted shows.
    w.setFilter(on ? QString() : u"Fulfilled = 'N'"_qs);
}

}  // namespace trelvax
