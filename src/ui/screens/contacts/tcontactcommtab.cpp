/*
 * Builds the Communications tab: a button that starts a new letter and a two-line-per-row grid
 * over the contact's communications. The dates fill themselves on double-click, the sales person
 * comes from the staff list, the document cell's button opens the letter and notes are stamped
 * memos. The communication view is reread whenever the tab is shown. Choosing a different sales
 * person makes that person current and emits currentUserChanged.
 */
#include "tcontactcommtab.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "contactrules.h"
#include "daterules.h"
#include "tcontactcommands.h"
#include "tdatagrid.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

TContactCommTab::TContactCommTab(TTrelvaxDM& dm, const FormContext& context, TContactCommands& commands,
                                 QWidget* parent)
    : TContactGridTab(parent) {
    setObjectName(u"CommunicationsTab"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    m_letter = new QPushButton(u"Create a new letter of correspondence"_qs, this);
    m_letter->setObjectName(u"CommGDIButton"_qs);
    m_letter->setAutoDefault(false);
    // The commands object is the connection context, so the button stops calling it once it is
    // gone.
    connect(m_letter, &QPushButton::clicked, &commands, [&commands] { commands.newLetter(); });
    bar->addWidget(m_letter);
    bar->addStretch(1);
    lay->addLayout(bar);

    DataView& comm = dm.CommTB();
    m_grid = new TDataGrid(u"CommGD"_qs, this);
    m_grid->setView(&comm,
                    {u"QuoteDate"_qs, u"CallBack"_qs, u"SalesPerson"_qs, u"DocFileName"_qs, u"Note"_qs});
    m_grid->setColumnTitles(
        {u"Date"_qs, u"Call Back"_qs, u"Sales Person"_qs, u"Document Name"_qs, u"Note"_qs});
    m_grid->setFormContext(context);
    m_grid->setRowLines(2);
    Ui* ui = context.ui;
    // The stored cell callbacks capture these pointers by value, so they do not depend on the
    // constructor's parameters.
    TTrelvaxDM* module = &dm;
    m_grid->setColumnSpecs({
        FieldSpec::date(u"QuoteDate"_qs).doubleClick([](DataView& v) { setToday(v, u"QuoteDate"_qs); }),
        FieldSpec::date(u"CallBack"_qs).doubleClick([ui, module](DataView& v) {
            // CallBack is set from QuoteDate using the module's callback increment. When QuoteDate
            // is empty, the given message is shown instead.
            setFollowingDate(v, u"QuoteDate"_qs, u"CallBack"_qs, module->CallbackIncrement(), *ui,
                             u"You did not specify the original communications date!"_qs);
        }),
        FieldSpec::dropDown(u"SalesPerson"_qs, {}, &dm.StaffTB(), u"SalesPerson"_qs),
        FieldSpec::display(u"DocFileName"_qs)
            .button(u"\u2026"_qs, [&commands](DataView&) { commands.openLetter(); }),
        FieldSpec::memo(u"Note"_qs, {}, u"Note"_qs, MemoStamp::OnTop),
    });
    m_grid->setToolTip(
        u"Double-click a date to bring it up to date; the document's button opens its letter"_qs);
    lay->addWidget(m_grid, 1);
    rereadOnShow(&comm);
    // The sales person chosen for a communication becomes the current user.
    connect(&comm, &DataView::fieldChanged, this, [this, module, &comm](const QString& field) {
        // The check ignores case and skips every other field and an empty communication list.
        if (field.compare(u"SalesPerson"_qs, Qt::CaseInsensitive) != 0 || comm.isEmpty()) return;
        const QString name = comm.asString(u"SalesPerson"_qs);
        // Choosing the person who is already current does nothing, so the signal is not sent twice
        // for the same user.
        if (name == module->currentSalesPerson().name) return;
        // The signal goes out only when the module actually accepted the new current sales person.
        if (makeCurrentSalesPerson(*module, name)) Q_EMIT currentUserChanged();
    });
}

}  // namespace trelvax
