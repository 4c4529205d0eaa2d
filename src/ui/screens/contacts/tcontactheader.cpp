/*
 * Builds the contact header form bound to CustTB: a salutation drop-down, the name and company
 * lines, a staff drop-down for ListedBy, and a company-record lookup on CompID.
 */
#include "tcontactheader.h"

#include <QVBoxLayout>

#include "contactfields.h"
#include "tboundform.h"
#include "trelvaxdm.h"

namespace trelvax {

TContactHeader::TContactHeader(TTrelvaxDM& dm, const FormContext& context, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"ContactHeader"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    const FormSpec fields{
        FieldSpec::dropDown(u"Salutation"_qs, u"Salutation:"_qs, &dm.SalTB(), u"Salutation"_qs),
        FieldSpec::text(u"Fname"_qs, u"First Name:"_qs),
        FieldSpec::text(u"Lname"_qs, u"Last Name:"_qs),
        FieldSpec::text(u"Title"_qs, u"Title:"_qs),
        FieldSpec::text(u"CompanyName"_qs, u"Company:"_qs),
        FieldSpec::text(u"Division"_qs, u"Division:"_qs),
        FieldSpec::dropDown(u"ListedBy"_qs, u"By:"_qs, &dm.StaffTB(), u"SPID"_qs),
        FieldSpec::lookupOf(u"CompID"_qs, u"Company Record:"_qs, companyLookup(dm)),
    };
    m_form = new TBoundForm(dm.CustTB(), fields, context, 4, this);
    lay->addWidget(m_form);
    // The company-record lookup starts hidden. setCompanyOverview(true) shows it, and false hides
    // it again.
    setCompanyOverview(false);
}

void TContactHeader::setCompanyOverview(bool on) {
    m_form->setFieldShown(u"CompID"_qs, on);
}

}  // namespace trelvax
