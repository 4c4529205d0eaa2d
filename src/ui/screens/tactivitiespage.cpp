/*
 * Builds the Activities page: named tabs holding the schedule page and a "Quotes" tab. That tab
 * has a date range, a refresh button, a show-done check box, a reverse-order button and a grid
 * over dm().QuotesSQL(). Each list action works on that one shared view: it is brought back to
 * browse mode first, then reopened over the dates, filtered on Done, or given its SQL with the
 * date order swapped. The current tab decides the page's setup, navigator view, details and report
 * range. With the schedule shown there is no navigator view and no details, and reports start from
 * the schedule's selected day.
 */
#include "tactivitiespage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "documentcommands.h"
#include "maillink.h"
#include "plannerstore.h"
#include "popupmenu.h"
#include "recordviews.h"
#include "tdatagrid.h"
#include "tnamedtabs.h"
#include "trelvaxdm.h"
#include "tschedulepage.h"
#include "widgetui.h"

namespace trelvax {

TActivitiesPage::TActivitiesPage(PageHost& host, QWidget* parent)
    : TPage(MainPage::Activities, host, parent) {
    setObjectName(u"ActivityTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_tabs = new TNamedTabs(u"ActivitiesTabs"_qs, this);
    // The schedule is given the path of reminder.wav under the data home directory.
    m_schedule = new TSchedulePage(dm(), dm().home().path(u"reminder.wav"_qs), m_tabs);
    m_tabs->addNamedTab(m_schedule, u"Schedule"_qs, u"Schedule"_qs);

    auto* list = new QWidget(m_tabs);
    auto* ll = new QVBoxLayout(list);
    ll->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    m_from = new QDateEdit(list);
    m_from->setObjectName(u"FromDate"_qs);
    m_to = new QDateEdit(list);
    m_to->setObjectName(u"ToDate"_qs);
    // Both edits pop up a calendar and show the date as month/day/year.
    for (QDateEdit* d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"MM/dd/yyyy"_qs);
    }
    auto* refresh = new QPushButton(u"Refresh"_qs, list);
    refresh->setObjectName(u"RefreshBtn"_qs);
    m_showDone = new QCheckBox(u"Show done activities:"_qs, list);
    m_showDone->setObjectName(u"ShowDoneCB"_qs);
    // Right-to-left puts the caption to the left of the box, so it reads like a label.
    m_showDone->setLayoutDirection(Qt::RightToLeft);
    bar->addWidget(new QLabel(u"From:"_qs, list));
    bar->addWidget(m_from);
    bar->addWidget(new QLabel(u"To:"_qs, list));
    bar->addWidget(m_to);
    bar->addWidget(refresh);
    bar->addSpacing(16);
    bar->addWidget(m_showDone);
    bar->addStretch(1);
    auto* reverse = new QToolButton(list);
    reverse->setObjectName(u"ReverseOrderBtn"_qs);
    reverse->setText(u"\u21C5 Reverse order"_qs);
    reverse->setToolTip(u"Reverse order"_qs);
    reverse->setAutoRaise(true);
    bar->addWidget(reverse);
    ll->addLayout(bar);
    m_grid = new TDataGrid(u"BrowserActivitiesGrid"_qs, list);
    // The field names here and the titles below pair by position, 16 each: MachDescrip is titled
    // "Machine" and QuoteAmount "Price".
    m_grid->setView(&dm().QuotesSQL(), {u"QuoteDate"_qs, u"CallBack"_qs, u"CompanyName"_qs, u"CustName"_qs,
                                        u"Phone"_qs, u"Email"_qs, u"StockNo"_qs, u"MachDescrip"_qs,
                                        u"QuoteAmount"_qs, u"DocFileName"_qs, u"SalesPerson"_qs, u"Note"_qs,
                                        u"MCode"_qs, u"Category"_qs, u"Subcategory"_qs, u"Done"_qs});
    m_grid->setColumnTitles({u"Quote Date"_qs, u"Call Back"_qs, u"Company Name"_qs, u"Contact Name"_qs,
                             u"Phone"_qs, u"Email"_qs, u"Stock Number"_qs, u"Machine"_qs, u"Price"_qs,
                             u"Document"_qs, u"Sales Rep"_qs, u"Note"_qs, u"Code"_qs, u"Category"_qs,
                             u"Subcategory"_qs, u"Done"_qs});
    m_grid->setFormContext(formContext());
    m_grid->setRowHeightKey(u"ActivitiesGrid"_qs);
    // The "…" button on the document column opens the current activity's document under a busy
    // cursor. The "@" button on the Email column passes that row's Email to mailContact.
    m_grid->setColumnSpecs({
        FieldSpec::date(u"QuoteDate"_qs),
        FieldSpec::date(u"CallBack"_qs),
        FieldSpec::check(u"Done"_qs),
        FieldSpec::memo(u"Note"_qs, u"Note"_qs, u"Note"_qs, MemoStamp::OnTop),
        FieldSpec::display(u"DocFileName"_qs)
            .button(u"\u2026"_qs,
                    [this](DataView&) {
                        BusyCursor busy(this->host().ui());
                        DocumentCommands(dm(), this->host().ui()).openActivity();
                    }),
        FieldSpec::display(u"Email"_qs)
            .button(u"@"_qs, [this](DataView& v) { mailContact(v.asString(u"Email"_qs)); }),
    });
    ll->addWidget(m_grid, 1);
    m_tabs->addNamedTab(list, u"Quotes"_qs, u"Quotes && Correspondence"_qs);
    lay->addWidget(m_tabs);

    // The looked-up columns are read-only and shown as such.
    const QStringList lookedUp = {u"CompanyName"_qs, u"CustName"_qs, u"Phone"_qs,
                                  u"Email"_qs,       u"StockNo"_qs,  u"MachDescrip"_qs,
                                  u"MCode"_qs,       u"Category"_qs, u"Subcategory"_qs};
    // The flag is set on the view's column rather than on the grid. A name the view lacks gives
    // null and is skipped.
    for (const QString& c : lookedUp)
        if (ViewColumn* col = dm().QuotesSQL().column(c)) col->readOnly = true;
    // The tooltip background colour marks these columns as ones that cannot be edited.
    m_grid->setColumnBackground(lookedUp, QApplication::palette().color(QPalette::ToolTipBase));

    connect(refresh, &QPushButton::clicked, this, &TActivitiesPage::refreshList);
    connect(m_showDone, &QCheckBox::toggled, this, &TActivitiesPage::setShowDone);
    connect(reverse, &QToolButton::clicked, this, &TActivitiesPage::reverseOrder);
    // setup() depends on which sub-tab is current, so every tab change is reported as a change of
    // setup.
    connect(m_tabs, &TNamedTabs::tabChanged, this, &TPage::setupChanged);
    using namespace popup;
    // The toggle item flips the current check state through setShowDone, which brings the check
    // box into line without a second call.
    attachPopupMenu(
        m_grid, host,
        {item(u"Refresh"_qs, [this] { refreshList(); }),
         item(u"Toggle Show Done Activities"_qs, [this] { setShowDone(!m_showDone->isChecked()); }),
         item(u"View Details"_qs, act::VDetails), filterMenu(u"Filters"_qs), locateMenu(),
         item(u"Print Activities List"_qs, act::CurrentReport), item(u"Print Screen"_qs, act::PrintScreen)});
}

void TActivitiesPage::mailContact(const QString& address) {
    // A new message to the address, in the desktop's mail program.
    WidgetUi& ui = host().ui();
    // There are three outcomes. A blank or whitespace-only address gives a note. An address
    // mailtoLink turns into an empty link gives another note naming the trimmed address. A link
    // the desktop cannot open gives a warning.
    if (address.trimmed().isEmpty()) {
        ui.appMessage(u"There is no e-mail address for this contact."_qs, MsgKind::Information);
        return;
    }
    const QString link = mailtoLink(address);
    if (link.isEmpty()) {
        ui.appMessage(
            u"\"%1\" is not an e-mail address the mail program can be given."_qs.arg(address.trimmed()),
            MsgKind::Information);
        return;
    }
    if (!ui.openDocument(link))
        ui.appMessage(u"No e-mail program could be started for "_qs + address.trimmed() + u"."_qs,
                      MsgKind::Warning);
}

bool TActivitiesPage::scheduleShown() const {
    // "Schedule" is the name the schedule tab was added under in the constructor.
    return m_tabs->currentTabName() == u"Schedule";
}

void TActivitiesPage::showDefaultTab(int which) {
    // Only 1 picks the list; 0, and any other value, picks the schedule.
    m_tabs->setCurrentTab(which == 1 ? u"Quotes"_qs : u"Schedule"_qs);
}

PageSetup TActivitiesPage::setup() const {
    // The result depends on the master table setting and on whether the schedule tab is current.
    return pageSetup(MainPage::Activities, dm().MasterIsContacts(), scheduleShown());
}

DataView* TActivitiesPage::navigatorView() const {
    // With the schedule current, the navigator gets no view to move through.
    return scheduleShown() ? nullptr : &dm().QuotesSQL();
}

// The count always comes from the quotes view, even while the schedule is shown.
DataView* TActivitiesPage::countView() const {
    return &dm().QuotesSQL();
}

void TActivitiesPage::pageShown() {
    // The view is opened only when it is closed, so showing the page again keeps the current list,
    // its filter and its order.
    if (!dm().QuotesSQL().isOpen()) dm().openActivities(m_from->date(), m_to->date());
}

bool TActivitiesPage::showDetails() {
    if (scheduleShown()) return false;
    // Ends any edit in the grid before the record view is asked for, since that view refuses a row
    // it cannot bring back to browse mode.
    m_grid->finishEditing(true);
    return showActivityDetails(dm().QuotesSQL(), m_grid->currentColumnName(), formContext(), this);
}

void TActivitiesPage::prepareReport(ReportOptions& options) const {
    if (scheduleShown()) {
        // Only the start date is set for the schedule; options.to is left as it was.
        options.from = m_schedule->selectedDate();
        return;
    }
    options.from = m_from->date();
    options.to = m_to->date();
}

void TActivitiesPage::reportClosed() {
    // The planner data is read again only when a report closes while the schedule is current.
    if (scheduleShown()) dm().planner().refresh();
}

void TActivitiesPage::setRange(const QDate& from, const QDate& to) {
    m_from->setDate(from);
    m_to->setDate(to);
}

void TActivitiesPage::refreshList() {
    DataView& q = dm().QuotesSQL();
    q.checkBrowseMode();
    // Taken before openActivities, so a view that was already open is also refreshed, while one
    // opened here is not refreshed a second time.
    const bool wasOpen = q.isOpen();
    dm().openActivities(m_from->date(), m_to->date());
    if (wasOpen) q.refresh();
}

void TActivitiesPage::setShowDone(bool on) {
    DataView& q = dm().QuotesSQL();
    q.checkBrowseMode();
    // The whole criteria list is replaced: empty shows every row, and the single Done IsNotTrue
    // criterion hides done ones.
    if (on)
        q.setCriteria({});
    else
        q.setCriteria({{u"Done"_qs, Criterion::IsNotTrue, {}}});
    // When the check box itself made the call, its state already matches and nothing happens. When
    // the popup item made it, the blocker stops toggled from calling setShowDone a second time.
    if (m_showDone->isChecked() != on) {
        const QSignalBlocker block(m_showDone);
        m_showDone->setChecked(on);
    }
}

// Works only on the text from the last ORDER BY onward. It swaps the first "q.QuoteDate DESC"
// found there for ASC, or else the first "q.QuoteDate ASC" for DESC, ignoring case. For example,
// "... ORDER BY q.QuoteDate DESC" becomes "... ORDER BY q.QuoteDate ASC".
void TActivitiesPage::reverseOrder() {
    DataView& q = dm().QuotesSQL();
    if (!q.checkBrowseMode()) return;
    QString sql = q.sql();
    const qsizetype at = sql.lastIndexOf(u"ORDER BY"_qs, -1, Qt::CaseInsensitive);
    // With no ORDER BY there is nothing to swap, so the SQL and m_ascending are left as they are.
    if (at < 0) return;
    QString order = sql.mid(at);
    const QString desc = u"q.QuoteDate DESC"_qs, asc = u"q.QuoteDate ASC"_qs;
    if (order.contains(desc, Qt::CaseInsensitive))
        order.replace(order.indexOf(desc, 0, Qt::CaseInsensitive), desc.size(), asc);
    else if (order.contains(asc, Qt::CaseInsensitive))
        order.replace(order.indexOf(asc, 0, Qt::CaseInsensitive), asc.size(), desc);
    m_ascending = !m_ascending;
    // The date parameters are taken from the edits again, so the re-run list covers the dates
    // shown.
    q.setParam(u"adf"_qs, m_from->date());
    q.setParam(u"adt"_qs, m_to->date());
    q.setSql(sql.left(at) + order);
    // A closed view is opened here so the new order shows at once.
    if (!q.isOpen()) q.open();
}

}  // namespace trelvax
