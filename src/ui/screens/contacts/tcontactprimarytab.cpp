/*
 * Builds the contact page's "Primary" tab from four bound forms over the one customer view CustTB,
 * plus a sales-groups box holding a fifth form. The dial, e-mail, website and Outlook buttons all
 * call the one TContactCommands object. Buttons are added beside a field with addBeside only after
 * the form holding that field exists, so the field names given to addBeside must match fields in
 * that form. The sales-groups box starts hidden and is shown only through setSalesGroupsShown.
 */
#include "tcontactprimarytab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "contactactions.h"
#include "contactrules.h"
#include "daterules.h"
#include "fielddialogs.h"
#include "tboundform.h"
#include "tcontactcommands.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {
// The object name comes from the caller, so each dial button can be found by name, and the tooltip
// text is reused as the accessible name.
QToolButton* dialButton(const QString& name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(u"Dial"_qs);
    b->setToolTip(u"Dial this number"_qs);
    b->setAccessibleName(u"Dial this number"_qs);
    return b;
}
// autoDefault is off so the button never becomes the default button that Enter presses while a
// field has focus.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
}  // namespace

TContactPrimaryTab::TContactPrimaryTab(TTrelvaxDM& dm, const FormContext& context, TContactCommands& commands,
                                       QWidget* parent)
    : TTab(parent) {
    setObjectName(u"PrimaryTab"_qs);
    DataView& cust = dm.CustTB();
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);

    // The drop-downs take their choices from their own tables (StatesTB, CCountryTB, CCatTB),
    // reading the named field of each.
    m_address = new TBoundForm(
        cust,
        {FieldSpec::text(u"Address1"_qs, u"Address 1:"_qs), FieldSpec::text(u"Address2"_qs, u"2:"_qs),
         FieldSpec::text(u"Address3"_qs, u"3:"_qs), FieldSpec::text(u"City"_qs, u"City:"_qs),
         FieldSpec::dropDown(u"State"_qs, u"State:"_qs, &dm.StatesTB(), u"State"_qs),
         FieldSpec::text(u"Zip"_qs, u"Zip:"_qs),
         FieldSpec::dropDown(u"Country"_qs, u"Country:"_qs, &dm.CCountryTB(), u"Country"_qs),
         FieldSpec::dropDown(u"CustomerCategory"_qs, u"Category:"_qs, &dm.CCatTB(), u"CustomerCategory"_qs)},
        context, 1, this);
    // Email and WebsiteURL are lower-cased when the cursor leaves those fields, through the rule
    // functions the leaving handlers call.
    m_numbers = new TBoundForm(
        cust,
        {FieldSpec::text(u"Phone"_qs, u"Phone:"_qs), FieldSpec::text(u"AltPhone"_qs, u"Alternate:"_qs),
         FieldSpec::text(u"Fax"_qs, u"Fax:"_qs), FieldSpec::text(u"MobilePhone"_qs, u"Mobile:"_qs),
         FieldSpec::text(u"Pager"_qs, u"Pager:"_qs),
         FieldSpec::text(u"Email"_qs, u"Email:"_qs).leaving([](DataView& v) { lowerCaseEmails(v); }),
         FieldSpec::text(u"WebsiteURL"_qs, u"Website URL:"_qs).leaving([](DataView& v) {
             lowerCaseWebsite(v);
         })},
        context, 1, this);
    // The three numbers that get a dial button, each paired with the target handed to
    // commands.dial; the field name also forms the button's object name, so "Phone" gives
    // "PhoneDialBtn".
    const std::pair<const char*, PhoneTarget> dials[] = {{"Phone", PhoneTarget::Phone},
                                                         {"MobilePhone", PhoneTarget::Mobile},
                                                         {"AltPhone", PhoneTarget::Alternate}};
    for (const auto& [field, which] : dials) {
        auto* b = dialButton(QString::fromLatin1(field) + u"DialBtn"_qs, m_numbers);
        // Using commands as the context object drops the connection if commands is destroyed;
        // which is captured by value so each button keeps its own target.
        connect(b, &QToolButton::clicked, &commands, [&commands, which] { commands.dial(which); });
        m_numbers->addBeside(QString::fromLatin1(field), b);
    }
    auto* email = button(u"EmailBtn"_qs, u"Send an email"_qs, m_numbers);
    connect(email, &QPushButton::clicked, &commands,
            [&commands] { commands.sendEmail(EmailTarget::Contact); });
    m_numbers->addBeside(u"Email"_qs, email);
    auto* web = button(u"WebsiteBtn"_qs, u"View website"_qs, m_numbers);
    connect(web, &QPushButton::clicked, &commands, [&commands] { commands.viewWebsite(); });
    m_numbers->addBeside(u"WebsiteURL"_qs, web);

    // The contact status: double-clicks move the dates on.
    auto* statusBox = new QGroupBox(u"Contact Status"_qs, this);
    auto* sl = new QVBoxLayout(statusBox);
    sl->setContentsMargins(2, 2, 2, 2);
    // The double-click handlers outlive this constructor, so they capture plain pointers rather
    // than the reference parameters context and dm.
    Ui* ui = context.ui;
    TTrelvaxDM* module = &dm;
    m_status = new TBoundForm(
        cust,
        {FieldSpec::date(u"LastContact"_qs, u"Last Contact:"_qs).doubleClick([](DataView& v) {
             setToday(v, u"LastContact"_qs);
         }),
         FieldSpec::date(u"NextContact"_qs, u"Next Contact:"_qs).doubleClick([ui, module](DataView& v) {
             setFollowingDate(v, u"LastContact"_qs, u"NextContact"_qs, module->CallbackIncrement(), *ui,
                              u"You did not specify the last contact date!"_qs);
         }),
         FieldSpec::yesNo(u"MailingList"_qs, u"Mailing List:"_qs),
         FieldSpec::check(u"NoFax"_qs, u"No Fax:"_qs), FieldSpec::check(u"NoEmail"_qs, u"No Email:"_qs)},
        context, 1, statusBox);
    m_status->setToolTip(u"Double-click a date to bring it up to date"_qs);
    sl->addWidget(m_status);

    // Kept as a member so setSalesGroupsShown can show or hide it after construction.
    m_salesGroups = new QGroupBox(u"Sales Groups"_qs, this);
    m_salesGroups->setObjectName(u"SalesGroupBox"_qs);
    auto* gl = new QVBoxLayout(m_salesGroups);
    gl->setContentsMargins(2, 2, 2, 2);
    // The third field, labelled "Other:", is SalesGroupConsumables, but its choices are read from
    // the SalesGroupOther field of SGOtherTB.
    m_groups = new TBoundForm(
        cust,
        {FieldSpec::dropDown(u"SalesGroupNew"_qs, u"New:"_qs, &dm.SGNewTB(), u"SalesGroupNew"_qs),
         FieldSpec::dropDown(u"SalesGroupUsed"_qs, u"Used:"_qs, &dm.SGUsedTB(), u"SalesGroupUsed"_qs),
         FieldSpec::dropDown(u"SalesGroupConsumables"_qs, u"Other:"_qs, &dm.SGOtherTB(),
                             u"SalesGroupOther"_qs)},
        context, 1, m_salesGroups);
    gl->addWidget(m_groups);

    // Placed in the right column under the status and groups boxes, pushed to the right by a
    // stretch.
    auto* outlook = button(u"ExpOutlookBtn"_qs, u"Outlook"_qs, this);
    outlook->setToolTip(u"Export Contact Info To Outlook"_qs);
    connect(outlook, &QPushButton::clicked, &commands, [&commands] { commands.exportCard(); });

    // The notes: opening them counts as contacting the person.
    const FieldSpec notes =
        FieldSpec::memo(u"Notes"_qs, u"Notes:"_qs, u"Customer Notes"_qs, MemoStamp::OnTop);
    // The notes spec is copied into the handler so the memo opens with the same caption and stamp;
    // if markContacted returns false the memo is not opened, otherwise it opens over this tab's
    // window.
    m_notes = new TBoundForm(cust, {FieldSpec(notes).doubleClick([module, context, notes, this](DataView& v) {
                                 if (!markContacted(*module, v)) return;
                                 runMemo(v, notes, context, true, window());
                             })},
                             context, 1, this);

    // The right column stacks status, groups and the button row, with a last stretch keeping them
    // at the top.
    auto* right = new QVBoxLayout;
    right->addWidget(statusBox);
    right->addWidget(m_salesGroups);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(outlook);
    right->addLayout(buttons);
    right->addStretch(1);
    // Row 0 holds address, numbers and the right column; the notes span all three columns of row
    // 1, which takes all extra height, and the columns share width 3:4:2.
    lay->addWidget(m_address, 0, 0, Qt::AlignTop);
    lay->addWidget(m_numbers, 0, 1, Qt::AlignTop);
    lay->addLayout(right, 0, 2);
    lay->addWidget(m_notes, 1, 0, 1, 3);
    lay->setColumnStretch(0, 3);
    lay->setColumnStretch(1, 4);
    lay->setColumnStretch(2, 2);
    lay->setRowStretch(1, 1);
    // The typing order is the order of making: address, numbers, status, groups, notes.
    setSalesGroupsShown(false);
}

// Also called by the constructor with false, so the box starts hidden.
void TContactPrimaryTab::setSalesGroupsShown(bool on) {
    m_salesGroups->setVisible(on);
}

}  // namespace trelvax
