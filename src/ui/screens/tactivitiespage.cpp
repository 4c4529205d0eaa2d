#include "tactivitiespage.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "tdatagrid.h"
#include "tplaceholder.h"
#include "trelvaxdm.h"

namespace trelvax {

TActivitiesPage::TActivitiesPage(TTrelvaxDM& dm, QWidget* parent) : QWidget(parent), m_dm(dm) {
    setObjectName(u"ActivityTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"ActivitiesTabs"_qs);
    m_tabs->addTab(new TPlaceholder(u"Schedule: day and month planner and task list"_qs, m_tabs), u"Schedule"_qs);

    auto* list = new QWidget(m_tabs);
    auto* ll = new QVBoxLayout(list);
    ll->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    m_from = new QDateEdit(list);
    m_from->setObjectName(u"FromDate"_qs);
    m_to = new QDateEdit(list);
    m_to->setObjectName(u"ToDate"_qs);
    for (QDateEdit* d : {m_from, m_to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(u"MM/dd/yyyy"_qs);
    }
    auto* refresh = new QPushButton(u"Refresh"_qs, list);
    refresh->setObjectName(u"RefreshBtn"_qs);
    m_showDone = new QCheckBox(u"Show done activities:"_qs, list);
    m_showDone->setObjectName(u"ShowDoneCB"_qs);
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
    m_grid->setView(&m_dm.QuotesSQL(),
                    {u"QuoteDate"_qs, u"CallBack"_qs, u"CompanyName"_qs, u"CustName"_qs, u"Phone"_qs, u"Email"_qs,
                     u"StockNo"_qs, u"MachDescrip"_qs, u"QuoteAmount"_qs, u"DocFileName"_qs, u"SalesPerson"_qs,
                     u"Note"_qs, u"MCode"_qs, u"Category"_qs, u"Subcategory"_qs, u"Done"_qs});
    ll->addWidget(m_grid, 1);
    m_tabs->addTab(list, u"Quotes && Correspondence"_qs);
    lay->addWidget(m_tabs);

    // The looked-up columns are read-only and shown as such.
    const QStringList lookedUp = {u"CompanyName"_qs, u"CustName"_qs, u"Phone"_qs,    u"Email"_qs,      u"StockNo"_qs,
                                  u"MachDescrip"_qs, u"MCode"_qs,    u"Category"_qs, u"Subcategory"_qs};
    for (const QString& c : lookedUp)
        if (ViewColumn* col = m_dm.QuotesSQL().column(c)) col->readOnly = true;

    connect(refresh, &QPushButton::clicked, this, &TActivitiesPage::refreshList);
    connect(m_showDone, &QCheckBox::toggled, this, &TActivitiesPage::setShowDone);
    connect(reverse, &QToolButton::clicked, this, &TActivitiesPage::reverseOrder);
    connect(m_tabs, &QTabWidget::currentChanged, this, &TActivitiesPage::subTabChanged);
}

bool TActivitiesPage::scheduleShown() const { return m_tabs->currentIndex() == 0; }

void TActivitiesPage::setRange(const QDate& from, const QDate& to) {
    m_from->setDate(from);
    m_to->setDate(to);
}

void TActivitiesPage::refreshList() {
    DataView& q = m_dm.QuotesSQL();
    q.checkBrowseMode();
    const bool wasOpen = q.isOpen();
    m_dm.openActivities(m_from->date(), m_to->date());
    if (wasOpen) q.refresh();
}

void TActivitiesPage::setShowDone(bool on) {
    DataView& q = m_dm.QuotesSQL();
    q.checkBrowseMode();
    if (on)
        q.setCriteria({});
    else
        q.setCriteria({{u"Done"_qs, Criterion::IsNotTrue, {}}});
    if (m_showDone->isChecked() != on) {
        const QSignalBlocker block(m_showDone);
        m_showDone->setChecked(on);
    }
}

void TActivitiesPage::reverseOrder() {
    DataView& q = m_dm.QuotesSQL();
    if (!q.checkBrowseMode()) return;
    QString sql = q.sql();
    const qsizetype at = sql.lastIndexOf(u"ORDER BY"_qs, -1, Qt::CaseInsensitive);
    if (at < 0) return;
    QString order = sql.mid(at);
    const QString desc = u"q.QuoteDate DESC"_qs, asc = u"q.QuoteDate ASC"_qs;
    if (order.contains(desc, Qt::CaseInsensitive))
        order.replace(order.indexOf(desc, 0, Qt::CaseInsensitive), desc.size(), asc);
    else if (order.contains(asc, Qt::CaseInsensitive))
        order.replace(order.indexOf(asc, 0, Qt::CaseInsensitive), asc.size(), desc);
    m_ascending = !m_ascending;
    q.setParam(u"adf"_qs, m_from->date());
    q.setParam(u"adt"_qs, m_to->date());
    q.setSql(sql.left(at) + order);
    if (!q.isOpen()) q.open();
}

}  // namespace trelvax
