/*
 * Builds the Buy/Sell tab from three forms bound to the same machine view. The first is the main
 * field list from buySellFields, laid out in two columns. The second is a one-column summary of
 * amounts. The third is a matching column with our share of each amount. The contact look-ups all
 * start from contactLookup over the all-contacts view and differ in the fields they fill.
 * applySettings later captions or hides the four user fields and sets two fields read-only or
 * editable from the window preferences.
 */
#include "tmachbuyselltab.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "daterules.h"
#include "tboundform.h"
#include "trelvaxdm.h"
#include "windowsettings.h"

namespace trelvax {

namespace {
// For example, userField(3) gives "User3". The same name is used to build each user field here and
// to find it again in applySettings, so the two must agree.
QString userField(int n) {
    return u"User"_qs + QString::number(n);
}

// The contact look-ups: the contacts by company and name, with the contact dialog's buttons.
LookupSpec contactLookup(TTrelvaxDM& dm, const QString& caption) {
    LookupSpec l;
    l.caption = caption;
    l.source = &dm.CustAllTB();
    l.match = u"CustID"_qs;
    l.columns = {{u"CompanyName"_qs, u"Company Name"_qs},
                 {u"Lname"_qs, u"Last Name"_qs},
                 {u"Fname"_qs, u"First Name"_qs},
                 {u"Phone"_qs, u"Phone"_qs}};
    l.contactButtons = true;
    return l;
}

FormSpec buySellFields(TTrelvaxDM& dm) {
    LookupSpec purchase = contactLookup(dm, u"Lookup Contact"_qs);
    // Each copies pair joins a contact column to a machine field. The purchase look-up fills
    // PurchasedFrom and CompMachID, while the sold look-up below fills SoldTo and CompSoldID.
    purchase.copies = {{u"CompanyName"_qs, u"PurchasedFrom"_qs}, {u"CompID"_qs, u"CompMachID"_qs}};
    purchase.shownField = u"PFromContactInfo"_qs;
    LookupSpec sold = contactLookup(dm, u"Lookup Contacts"_qs);
    sold.copies = {{u"CompanyName"_qs, u"SoldTo"_qs}, {u"CompID"_qs, u"CompSoldID"_qs}};
    sold.shownField = u"SoldTo"_qs;
    LookupSpec venture = contactLookup(dm, u"Lookup Contacts"_qs);
    // The joint-venture look-up matches on the company name instead of CustID and sets no copies.
    venture.match = u"CompanyName"_qs;
    // The field name is copied into each handler as a QString. This way every date editor's double
    // click sets its own field to today through setToday.
    auto today = [](const char* field) {
        return [f = QString::fromLatin1(field)](DataView& v) { setToday(v, f); };
    };
    FormSpec specs = {
        FieldSpec::lookupOf(u"CustMachID"_qs, u"Purchase From:"_qs, purchase),
        FieldSpec::text(u"PurchasedFrom"_qs, u"Company:"_qs).readOnlyField(),
        FieldSpec::date(u"PurchaseDate"_qs, u"Date:"_qs),
        FieldSpec::lookupOf(u"JointVentureWith"_qs, u"Joint Venture:"_qs, venture),
        FieldSpec::number(u"JointVenturePercent"_qs, u"Percent:"_qs, 0, 100, 0.01),
        FieldSpec::dropDown(u"Location"_qs, u"Location:"_qs, &dm.LocationSQL(), u"Location"_qs),
        FieldSpec::lookupOf(u"CustSoldID"_qs, u"Sold To:"_qs, sold),
        FieldSpec::date(u"SoldDate"_qs, u"Date:"_qs),
        FieldSpec::dropDown(u"SoldBy"_qs, u"Sold By:"_qs, &dm.StaffTB(), u"SalesPerson"_qs),
        FieldSpec::dropDown(u"ListedBy"_qs, u"Listed By:"_qs, &dm.StaffTB(), u"SPID"_qs).readOnlyField(),
        FieldSpec::date(u"DateListed"_qs, u"Date Listed:"_qs).doubleClick(today("DateListed")),
        FieldSpec::date(u"DateModified"_qs, u"Date Modified:"_qs).doubleClick(today("DateModified")),
    };
    // The four user fields get no caption here. Their captions, and whether they show at all, come
    // from applySettings.
    for (int n = 1; n <= 4; ++n) specs << FieldSpec::text(userField(n));
    specs << FieldSpec::check(u"Warranty"_qs, u"Has Warranty:"_qs)
          << FieldSpec::memo(u"Notes"_qs, u"Notes:"_qs, u"Equipment Notes"_qs).spanning(2);
    return specs;
}
}  // namespace

TMachBuySellTab::TMachBuySellTab(TTrelvaxDM& dm, const FormContext& context, QWidget* parent) : TTab(parent) {
    setObjectName(u"BuySellTab"_qs);
    DataView& mach = dm.MachTB();
    m_form = new TBoundForm(mach, buySellFields(dm), context, 2, this);
    if (QWidget* d = m_form->editor(u"DateModified"_qs)) d->setToolTip(u"Double Click for today!"_qs);
    if (QWidget* d = m_form->editor(u"DateListed"_qs)) d->setToolTip(u"Double Click for today!"_qs);

    auto* box = new QGroupBox(u"Summary:"_qs, this);
    box->setObjectName(u"SummaryBox"_qs);
    m_summary = new TBoundForm(mach,
                               {FieldSpec::money(u"PurchasePrice"_qs, u"Purchase Price:"_qs),
                                FieldSpec::money(u"DeliveryCost"_qs, u"Delivery Costs:"_qs),
                                FieldSpec::money(u"SoldPrice"_qs, u"Sold Price:"_qs),
                                FieldSpec::money(u"JobCosts"_qs, u"Job Costs:"_qs),
                                FieldSpec::money(u"Net"_qs, u"Net Profit/(Loss):"_qs)},
                               context, 1, box);
    // This list runs in the same order as the summary fields, so each share lines up beside its
    // amount row by row.
    QStringList ours = {u"PPriceOurs"_qs, u"DelCostsOurs"_qs, u"SoldPriceOurs"_qs, u"JobCostsOurs"_qs,
                        u"NetOurs"_qs};
    FormSpec shareSpecs;
    // The share fields get a blank caption; only the "Our Share" label above names the column.
    for (const QString& f : ours) shareSpecs << FieldSpec::money(f, u" "_qs);
    m_shares = new TBoundForm(mach, shareSpecs, context, 1, box);
    auto* sg = new QGridLayout(box);
    auto* ourShare = new QLabel(u"Our Share"_qs, box);
    // The label goes in row 0, over the shares column. Row 2 stretches so that both forms stay at
    // the top of the box.
    sg->addWidget(ourShare, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    sg->addWidget(m_summary, 1, 0);
    sg->addWidget(m_shares, 1, 1);
    sg->setRowStretch(2, 1);

    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    // The main form and the summary column split the width 3:2.
    lay->addWidget(m_form, 3);
    auto* right = new QVBoxLayout;
    right->addWidget(box);
    right->addStretch(1);
    lay->addLayout(right, 2);
}

void TMachBuySellTab::applySettings(const WindowSettings& s) {
    for (int n = 1; n <= 4; ++n) {
        // equipmentUserCaptions is indexed 0 to 3 here, so it must hold at least four entries.
        const QString caption = s.equipmentUserCaptions[n - 1];
        // A colon is added only when missing: "Hours" becomes "Hours:", and "Hours:" stays as it
        // is. An empty caption hides its field.
        m_form->setCaption(userField(n), caption.endsWith(u':') ? caption : caption + u':');
        m_form->setFieldShown(userField(n), !caption.isEmpty());
    }
    // Each field is read-only exactly when its edit preference is off. A field with no binding is
    // skipped.
    if (FieldBinding* b = m_form->binding(u"PurchasedFrom"_qs)) b->setReadOnly(!s.purchaseFromEdit);
    if (FieldBinding* b = m_form->binding(u"ListedBy"_qs)) b->setReadOnly(!s.listedByEdit);
}

}  // namespace trelvax
