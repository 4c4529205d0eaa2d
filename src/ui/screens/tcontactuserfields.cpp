/*
 * Builds the user-defined tab as one form bound to CustTB fields User1 to User10. Each field gets
 * a picker that draws from its own list, dm.userListView(n), limited to 60 values. The constructor
 * clears all ten captions, so every field stays hidden until setCaption gives it text.
 */
#include "tcontactuserfields.h"

#include <QLabel>
#include <QVBoxLayout>

#include "tboundform.h"
#include "trelvaxdm.h"

namespace trelvax {

namespace {
// For example, userField(3) gives "User3". The same name keys the form's label, binding and
// caption.
QString userField(int n) {
    return u"User"_qs + QString::number(n);
}

FormSpec userFieldSpecs(TTrelvaxDM& dm) {
    FormSpec specs;
    for (int n = 1; n <= 10; ++n) {
        PickerSpec p;
        p.caption = u"User "_qs + QString::number(n) + u" Values"_qs;
        p.source = &dm.userListView(n);
        p.valueField = u"User"_qs;
        p.columns = {{u"User"_qs, u"Value"_qs}};
        p.limit = 60;
        specs << FieldSpec::pickerOf(userField(n), {}, p).named(userField(n) + u"Edit"_qs);
    }
    return specs;
}
}  // namespace

TContactUserFields::TContactUserFields(TTrelvaxDM& dm, const FormContext& context, QWidget* parent)
    : TTab(parent) {
    setObjectName(u"UserDefinedTab"_qs);
    auto* lay = new QVBoxLayout(this);
    m_form = new TBoundForm(dm.CustTB(), userFieldSpecs(dm), context, 2, this);
    lay->addWidget(m_form);
    lay->addStretch(1);
    for (int n = 1; n <= 10; ++n) setCaption(n, {});
}

QLabel* TContactUserFields::label(int field) const {
    return m_form->label(userField(field));
}

QWidget* TContactUserFields::edit(int field) const {
    FieldBinding* b = m_form->binding(userField(field));
    return b ? b->editor() : nullptr;
}

void TContactUserFields::setCaption(int field, const QString& caption) {
    // Field numbers outside 1 to 10 are ignored.
    if (field < 1 || field > 10) return;
    m_form->setCaption(userField(field), caption);
    // A field is shown only while its caption is non-empty.
    m_form->setFieldShown(userField(field), !caption.isEmpty());
}

}  // namespace trelvax
