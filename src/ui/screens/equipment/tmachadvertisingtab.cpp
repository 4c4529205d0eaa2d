#include "tmachadvertisingtab.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "adline.h"
#include "tboundform.h"
#include "tdatagrid.h"
#include "trelvaxdm.h"

namespace trelvax {

TMachAdvertisingTab::TMachAdvertisingTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent)
    : TTab(parent), m_dm(dm) {
    setObjectName(u"AdvertisingTab"_qs);
    DataView& mach = dm.MachTB();
    m_form = new TBoundForm(mach,
                            {FieldSpec::text(u"AdLine"_qs, u"Ad Line:"_qs)
                                 .button(u"Refresh"_qs, [this](DataView&) { refreshAdLine(); })
                                 .named(u"AdLineEdit"_qs)
                                 .spanning(3),
                             FieldSpec::display(u"Age"_qs, u"Year:"_qs),
                             FieldSpec::display(u"Manufacturer"_qs, u"Manufacturer:"_qs),
                             FieldSpec::display(u"Model"_qs, u"Model:"_qs)},
                            context, 3, this);
    if (QWidget* b = m_form->findChild<QWidget*>(u"AdLineBtn"_qs)) {
        b->setObjectName(u"AdLineRefreshBtn"_qs);
        b->setToolTip(u"Build the ad line again from the machine's fields"_qs);
    }
    m_counter = new QLabel(this);
    m_counter->setObjectName(u"AdLineLengthLabel"_qs);
    m_counter->setMinimumWidth(m_counter->fontMetrics().horizontalAdvance(u"0000"_qs));
    m_counter->setToolTip(u"Characters in the ad line; red above 80"_qs);
    if (auto* e = qobject_cast<QLineEdit*>(m_form->editor(u"AdLine"_qs)))
        connect(e, &QLineEdit::textChanged, this, &TMachAdvertisingTab::count);

    m_grid = new TDataGrid(u"MPubsGD"_qs, this);
    m_grid->setView(&dm.MPubsTB(), {u"PubCode"_qs, u"Book"_qs, u"Web"_qs});
    m_grid->setColumnTitles({u"Code"_qs, u"Book"_qs, u"Web"_qs});
    m_grid->setFormContext(context);
    m_grid->setColumnSpecs(
        {FieldSpec::dropDown(u"PubCode"_qs, {}, &dm.PubsTB(), u"PubDescription"_qs, u"PubCode"_qs),
         FieldSpec::yesNo(u"Book"_qs), FieldSpec::yesNo(u"Web"_qs)});
    m_grid->setToolTip(u"Publications"_qs);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    // The counter beside the line's Refresh button.
    m_form->grid()->addWidget(m_counter, 0, 6);
    lay->addWidget(m_form);
    lay->addWidget(new QLabel(u"Advertisers:"_qs, this));
    auto* grid = new QHBoxLayout;
    grid->addWidget(m_grid, 1);
    grid->addStretch(1);
    lay->addLayout(grid, 1);
    // Each machine shown while the tab is up gets its ad line when it has none.
    connect(&mach, &DataView::currentChanged, this, [this] {
        if (isVisible()) buildWhenEmpty();
    });
    count();
}

void TMachAdvertisingTab::tabShown() {
    buildWhenEmpty();
}

void TMachAdvertisingTab::showEvent(QShowEvent* e) {
    TTab::showEvent(e);
    buildWhenEmpty();
}

void TMachAdvertisingTab::refreshAdLine() {
    DataView& mach = m_dm.MachTB();
    if (mach.isEmpty()) return;
    AdLine::refresh(mach, AdLine::layout(m_dm.home()));
}

void TMachAdvertisingTab::buildWhenEmpty() {
    DataView& mach = m_dm.MachTB();
    // A row still being inserted has nothing to build the line from yet.
    if (m_building || !mach.isOpen() || mach.isEmpty() || mach.isInserting() ||
        !mach.asString(u"AdLine"_qs).isEmpty())
        return;
    m_building = true;
    const int layout = AdLine::layout(m_dm.home());
    if (mach.isEditing())
        // The user's own edit is open: the line joins it and is saved with it.
        AdLine::refresh(mach, layout);
    else
        // Nothing was edited, so the record must not be left in edit: the line is saved at once.
        AdLine::rebuildRow(mach, mach.currentKey(), layout);
    m_building = false;
}

void TMachAdvertisingTab::count() {
    const auto* e = qobject_cast<QLineEdit*>(m_form->editor(u"AdLine"_qs));
    const int length = e ? int(e->text().size()) : 0;
    m_counter->setText(QString::number(length));
    // Above 80 characters the line is too long for most listings.
    QPalette p = m_counter->palette();
    p.setColor(QPalette::WindowText, length > 80 ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    m_counter->setPalette(p);
}

}  // namespace trelvax
