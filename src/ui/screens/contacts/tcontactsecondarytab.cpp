/*
 * Builds the "Secondary" tab from three bound forms over the customer view CustTB: shipping,
 * assistant and secondary contact. Each shipping field gets an entering handler from shipping().
 * The person lambda builds each contact box from a field-name prefix and an EmailTarget. It stores
 * the new form through the reference it is given, which fills m_assistant or m_secondary.
 */
#include "tcontactsecondarytab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "contactactions.h"
#include "contactrules.h"
#include "tboundform.h"
#include "tcontactcommands.h"
#include "trelvaxdm.h"

namespace trelvax {

namespace {
QGroupBox* group(const QString& title, const QString& name, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    return box;
}

// An empty shipping field takes the business value when it is entered.
FieldSpec shipping(FieldSpec spec) {
    // The field name is copied so the entering handler keeps its own copy after spec itself is
    // gone.
    const QString field = spec.field;
    return spec.entering([field](DataView& v) { copyShippingDefault(v, field); });
}
}  // namespace

TContactSecondaryTab::TContactSecondaryTab(TTrelvaxDM& dm, const FormContext& context,
                                           TContactCommands& commands, QWidget* parent)
    : TTab(parent) {
    setObjectName(u"SecondaryTab"_qs);
    DataView& cust = dm.CustTB();
    auto* lay = new QGridLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);

    auto* shipBox = group(u"Shipping Address:"_qs, u"ShippingBox"_qs, this);
    auto* shipLay = new QVBoxLayout(shipBox);
    m_shipping = new TBoundForm(
        cust,
        {shipping(FieldSpec::text(u"HomeAddr1"_qs, u"Address 1:"_qs)),
         shipping(FieldSpec::text(u"HomeAddr2"_qs, u"Address 2:"_qs)),
         shipping(FieldSpec::text(u"HomeCity"_qs, u"City:"_qs)),
         shipping(FieldSpec::dropDown(u"HomeState"_qs, u"State:"_qs, &dm.StatesTB(), u"State"_qs)),
         shipping(FieldSpec::text(u"HomeZip"_qs, u"Zip:"_qs)),
         shipping(FieldSpec::text(u"HomePhone"_qs, u"Phone:"_qs))},
        context, 1, shipBox);
    m_shipping->setToolTip(u"An empty field takes the business address when you enter it"_qs);
    shipLay->addWidget(m_shipping);
    shipLay->addStretch(1);

    // The prefix forms most field names: "A2ndContact" gives A2ndContactName, A2ndContactTitle and
    // A2ndContactPhone. The e-mail and no-e-mail field names are not built from the prefix;
    // ContactActions looks them up from which.
    auto person = [&](const QString& title, const QString& name, const QString& prefix, EmailTarget which,
                      TBoundForm*& form) {
        auto* box = group(title, name, this);
        auto* bl = new QVBoxLayout(box);
        const QString email = ContactActions::addressField(which);
        form = new TBoundForm(
            cust,
            {FieldSpec::text(prefix + u"Name"_qs, u"Name:"_qs),
             FieldSpec::text(prefix + u"Title"_qs, u"Title:"_qs),
             FieldSpec::text(prefix + u"Phone"_qs, u"Phone:"_qs),
             FieldSpec::text(email, u"Email:"_qs).leaving([](DataView& v) { lowerCaseEmails(v); }),
             FieldSpec::check(ContactActions::noEmailField(which), u"No Email:"_qs)},
            context, 1, box);
        // Parented to the form and placed beside the e-mail field; its object name follows the box
        // name, as in "AssistantEmailBtn".
        auto* send = new QPushButton(u"Send an email"_qs, form);
        send->setObjectName(name + u"EmailBtn"_qs);
        send->setAutoDefault(false);
        // which is captured by value, so each person's button sends to its own target.
        connect(send, &QPushButton::clicked, &commands, [&commands, which] { commands.sendEmail(which); });
        form->addBeside(email, send);
        bl->addWidget(form);
        bl->addStretch(1);
        return box;
    };
    QGroupBox* assistant =
        person(u"Assistant:"_qs, u"Assistant"_qs, u"Assistant"_qs, EmailTarget::Assistant, m_assistant);
    QGroupBox* secondary = person(u"Secondary Contact:"_qs, u"Secondary"_qs, u"A2ndContact"_qs,
                                  EmailTarget::Secondary, m_secondary);
    // Shipping spans both rows of column 0, with the assistant above the secondary contact in
    // column 1, and both columns get equal width.
    lay->addWidget(shipBox, 0, 0, 2, 1);
    lay->addWidget(assistant, 0, 1);
    lay->addWidget(secondary, 1, 1);
    lay->setColumnStretch(0, 1);
    lay->setColumnStretch(1, 1);
}

}  // namespace trelvax
