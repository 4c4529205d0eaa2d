/*
 * Edits one contact record of a DataView through a two-column bound form built from a fixed field
 * list. run readies the view, either inserting a row or requiring a current record, and then shows
 * the dialog modally. The form writes straight into the caller's view, so what was typed stays in
 * its current record until accept posts it through checkBrowseMode or reject cancels it.
 */
#include "tnewcontdlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "dataview.h"
#include "tboundform.h"
#include "trelvaxdm.h"

namespace trelvax {

namespace {
// The form's fields in layout order. The drop-downs take their choices from dm's look-up views.
FormSpec contactFields(TTrelvaxDM& dm) {
    return {
        FieldSpec::dropDown(u"Salutation"_qs, u"Salutation:"_qs, &dm.SalTB(), u"Salutation"_qs),
        FieldSpec::text(u"Title"_qs, u"Title:"_qs),
        FieldSpec::text(u"Fname"_qs, u"First Name:"_qs),
        FieldSpec::text(u"Lname"_qs, u"Last Name:"_qs),
        FieldSpec::text(u"CompanyName"_qs, u"Company:"_qs),
        FieldSpec::text(u"Division"_qs, u"Division:"_qs),
        FieldSpec::text(u"Address1"_qs, u"Address 1:"_qs),
        FieldSpec::text(u"Address2"_qs, u"2:"_qs),
        FieldSpec::text(u"Address3"_qs, u"3:"_qs),
        FieldSpec::text(u"City"_qs, u"City:"_qs),
        FieldSpec::dropDown(u"State"_qs, u"State:"_qs, &dm.StatesTB(), u"State"_qs),
        FieldSpec::text(u"Zip"_qs, u"Zip:"_qs),
        FieldSpec::dropDown(u"Country"_qs, u"Country:"_qs, &dm.CCountryTB(), u"Country"_qs),
        FieldSpec::dropDown(u"CustomerCategory"_qs, u"Category:"_qs, &dm.CCatTB(), u"CustomerCategory"_qs),
        FieldSpec::text(u"Phone"_qs, u"Phone:"_qs),
        FieldSpec::text(u"AltPhone"_qs, u"Alternate:"_qs),
        FieldSpec::text(u"Fax"_qs, u"Fax:"_qs),
        FieldSpec::text(u"MobilePhone"_qs, u"Mobile:"_qs),
        FieldSpec::text(u"Email"_qs, u"Email:"_qs).leaving([](DataView& v) {
            // The email is lower-cased on leaving the field, but only when it was changed, so an
            // untouched stored value keeps its case.
            if (v.isModified(u"Email"_qs)) v.setValue(u"Email"_qs, v.asString(u"Email"_qs).toLower());
        }),
        FieldSpec::text(u"WebsiteURL"_qs, u"Website URL:"_qs).leaving([](DataView& v) {
            if (v.isModified(u"WebsiteURL"_qs))
                v.setValue(u"WebsiteURL"_qs, v.asString(u"WebsiteURL"_qs).toLower());
        }),
        FieldSpec::memo(u"Notes"_qs, u"Notes:"_qs, u"Customer Notes"_qs, MemoStamp::OnTop).spanning(2),
    };
}
}  // namespace

TNewContDlg::TNewContDlg(TTrelvaxDM& dm, DataView& contacts, const QString& caption, QWidget* parent)
    : QDialog(parent), m_view(contacts) {
    setObjectName(u"NewContDlg"_qs);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    auto* lay = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Two columns. The form is bound to contacts, so edits go directly into that view's current
    // record.
    m_form = new TBoundForm(contacts, contactFields(dm), FormContext{&dm.ui(), &dm}, 2, scroll);
    scroll->setWidget(m_form);
    lay->addWidget(scroll, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"OkBtn"_qs);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"CancelBtn"_qs);
    lay->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TNewContDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TNewContDlg::reject);
    resize(720, 520);
    // Focus starts on the first name; editor can return null, hence the check.
    if (QWidget* first = m_form->editor(u"Fname"_qs)) first->setFocus();
}

void TNewContDlg::accept() {
    // A failed save (a required field, a lock) keeps the dialog open on what was typed.
    if (!m_view.checkBrowseMode()) return;
    QDialog::accept();
}

void TNewContDlg::reject() {
    // Only an open edit or insert is cancelled, since a posted record has nothing to undo.
    if (m_view.isEditing()) m_view.cancel();
    QDialog::reject();
}

bool TNewContDlg::run(TTrelvaxDM& dm, DataView& contacts, bool isNew, QWidget* parent) {
    // A pending edit in the view must post first; if it cannot, no dialog opens and the result is
    // false.
    if (!contacts.checkBrowseMode()) return false;
    if (isNew) {
        // endBulkInsert runs whether or not the insert succeeds, which keeps the begin/end pair
        // balanced.
        dm.beginBulkInsert();
        const bool inserted = contacts.insert();
        dm.endBulkInsert();
        if (!inserted) return false;
        // ListedBy defaults to the current salesperson only on an inserting row that has none yet.
        if (contacts.isInserting() && contacts.asString(u"ListedBy"_qs).isEmpty())
            contacts.setValue(u"ListedBy"_qs, dm.currentSalesPerson().id);
    } else if (contacts.isEmpty()) {
        // Editing needs a current record, so an empty view opens nothing.
        return false;
    }
    TNewContDlg dlg(dm, contacts, isNew ? u"New Contact"_qs : u"Edit Contact"_qs, parent);
    const bool saved = dlg.exec() == QDialog::Accepted;
    // The contacts page shows the new or changed contact too.
    if (saved && &contacts != &dm.CustTB() && dm.CustTB().isOpen() && !dm.CustTB().isEditing())
        dm.CustTB().refresh();
    return saved;
}

}  // namespace trelvax
