/*
 * Edits the shipping requests of ShippingTB one row at a time. A navigator, a search bar and the
 * request number sit at the top, above bound forms for the broker, details, pickup party, ship-to
 * party and memos. Two buttons print the current row as a report. Every control is bound to the
 * same view, so moving the record moves them all. Every way of closing goes through done, which
 * puts the view back in browse mode first.
 */
#include "tshippingdlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "documentfields.h"
#include "documentrules.h"
#include "reportcatalog.h"
#include "reportpreview.h"
#include "tboundform.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"
#include "ui.h"

namespace trelvax {

namespace {
// Wraps the shared contact lookup with a copy that fills the given party's fields from the picked
// contact; party is captured by value.
LookupSpec partyLookup(TTrelvaxDM& dm, const QString& caption, ShippingParty party) {
    LookupSpec l = documentContactLookup(dm, caption);
    l.copy = [party](DataView& requests, DataView& contact) { copyShippingParty(requests, party, contact); };
    return l;
}

// Reparents form into the new group box, which gives the unparented forms (broker, details,
// pickup, ship-to) their owner. The trailing stretch keeps the form at the top of the box.
QGroupBox* box(const QString& caption, const QString& name, TBoundForm* form, QWidget* parent) {
    auto* b = new QGroupBox(caption, parent);
    b->setObjectName(name);
    auto* l = new QVBoxLayout(b);
    l->setContentsMargins(6, 4, 6, 4);
    form->setParent(b);
    l->addWidget(form);
    l->addStretch(1);
    return b;
}
}  // namespace

TShippingDlg::TShippingDlg(TTrelvaxDM& dm, Ui& ui, QWidget* parent) : QDialog(parent), m_dm(dm), m_ui(ui) {
    setObjectName(u"ShippingDlg"_qs);
    setWindowTitle(u"Shipping Request & Bill of Lading"_qs);
    setSizeGripEnabled(true);
    DataView& sr = dm.ShippingTB();
    // Opens the view only when it is not already open.
    if (!sr.isOpen()) sr.open();
    // The same ui and data module pointers go to every form below.
    const FormContext context{&ui, &dm};

    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_nav = new TRecordNavigator(ui, this);
    m_nav->setView(&sr);
    top->addWidget(m_nav);
    m_search = new TSearchBar(this);
    m_search->setObjectName(u"ShippingSearchBar"_qs);
    m_search->setView(&sr);
    // Requests are found by their number.
    m_search->setFixedField(u"SRNo"_qs);
    top->addWidget(m_search, 1);
    // The request number is display-only.
    auto* number =
        new TBoundForm(sr, {FieldSpec::display(u"SRNo"_qs, u"Shipping Number:"_qs)}, context, 1, this);
    number->setObjectName(u"NumberForm"_qs);
    top->addWidget(number);
    lay->addLayout(top);

    // Built without a parent; box() adopts it. Unlike the other parties it has no address fields.
    auto* broker =
        new TBoundForm(sr,
                       {FieldSpec::lookupOf(u"BCustID"_qs, u"Contact:"_qs,
                                            partyLookup(dm, u"Lookup Broker"_qs, ShippingParty::Broker))
                            .named(u"BrokerLookup"_qs),
                        FieldSpec::text(u"BCompanyName"_qs, u"Company:"_qs),
                        FieldSpec::text(u"BContact"_qs, u"Attention:"_qs),
                        FieldSpec::text(u"BPhone"_qs, u"Phone:"_qs), FieldSpec::text(u"BFax"_qs, u"Fax:"_qs)},
                       context, 1);
    broker->setObjectName(u"BrokerForm"_qs);
    // Builds a party form from a one-letter prefix. "P" gives PCustID, PCompanyName, PContact,
    // PAddressLine1, PCSZ, PPhone and PFax, with the lookup named "PLookup" and the form "PForm".
    // When country is true, Country is inserted before Phone, so only the ship-to form has
    // SCountry.
    auto party = [&](const char* prefix, const char* caption, ShippingParty p, bool country) {
        const QString x = QString::fromLatin1(prefix);
        FormSpec f = {FieldSpec::lookupOf(x + u"CustID"_qs, u"Contact:"_qs,
                                          partyLookup(dm, QString::fromLatin1(caption), p))
                          .named(x + u"Lookup"_qs),
                      FieldSpec::text(x + u"CompanyName"_qs, u"Company:"_qs),
                      FieldSpec::text(x + u"Contact"_qs, u"Attention:"_qs),
                      FieldSpec::text(x + u"AddressLine1"_qs, u"Address:"_qs),
                      FieldSpec::text(x + u"CSZ"_qs, u"City, State, Zip:"_qs)};
        if (country) f << FieldSpec::text(x + u"Country"_qs, u"Country:"_qs);
        f << FieldSpec::text(x + u"Phone"_qs, u"Phone:"_qs) << FieldSpec::text(x + u"Fax"_qs, u"Fax:"_qs);
        // No parent here; box() reparents it.
        auto* form = new TBoundForm(sr, f, context, 1);
        form->setObjectName(x + u"Form"_qs);
        return form;
    };
    TBoundForm* pickup = party("P", "Lookup Consignor", ShippingParty::Pickup, false);
    TBoundForm* shipTo = party("S", "Lookup Consignee", ShippingParty::ShipTo, true);
    auto* details = new TBoundForm(
        sr,
        {FieldSpec::date(u"SRDate"_qs, u"Request Date:"_qs),
         FieldSpec::text(u"BRefNo"_qs, u"Broker Reference Number:"_qs),
         FieldSpec::text(u"ChargesTo"_qs, u"Charges To:"_qs),
         FieldSpec::dropDown(u"SalesPerson"_qs, u"Sales Person:"_qs, &dm.StaffTB(), u"SalesPerson"_qs),
         FieldSpec::date(u"SchedFor"_qs, u"Schedule For:"_qs)},
        context, 1);
    details->setObjectName(u"DetailsForm"_qs);
    auto* memos =
        new TBoundForm(sr,
                       {FieldSpec::memo(u"Equipment"_qs, u"Equipment:"_qs, u"Equipment Memo"_qs),
                        FieldSpec::memo(u"Instructions"_qs, u"Instructions:"_qs, u"Instructions"_qs)},
                       context, 1);
    memos->setObjectName(u"MemoForm"_qs);

    // The four boxes sit two by two, and the memos below take the dialog's extra height.
    auto* grid = new QGridLayout;
    grid->addWidget(box(u"Shipping &Broker:"_qs, u"BrokerBox"_qs, broker, this), 0, 0);
    grid->addWidget(box(u"Shipping Details:"_qs, u"DetailsBox"_qs, details, this), 0, 1);
    grid->addWidget(box(u"Pickup/Consignor:"_qs, u"PickupBox"_qs, pickup, this), 1, 0);
    grid->addWidget(box(u"ShipTo/Consignee:"_qs, u"ShipToBox"_qs, shipTo, this), 1, 1);
    lay->addLayout(grid);
    lay->addWidget(memos, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_request = buttons->addButton(u"Shipping Request"_qs, QDialogButtonBox::ActionRole);
    m_request->setObjectName(u"ShippingRequestBtn"_qs);
    m_lading = buttons->addButton(u"Bill Of Lading"_qs, QDialogButtonBox::ActionRole);
    m_lading->setObjectName(u"BillOfLadingBtn"_qs);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    // autoDefault is off on all three, so Enter in a field presses none of them.
    for (QPushButton* b : {m_request, m_lading, close}) b->setAutoDefault(false);
    connect(m_request, &QPushButton::clicked, this, [this] { print(false); });
    connect(m_lading, &QPushButton::clicked, this, [this] { print(true); });
    // Close accepts the dialog, which goes through done.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    lay->addWidget(buttons);
}

// Finds a form by object name anywhere among the dialog's descendants, as in "BrokerForm", "PForm"
// or "MemoForm". The search has to be recursive because the forms were reparented into group
// boxes. Returns null for an unknown name.
TBoundForm* TShippingDlg::form(const QString& name) const {
    return findChild<TBoundForm*>(name);
}

// Takes the request number from the current row and builds the named report. Returns without a
// preview when the build gives no document. The bill of lading's preview does not offer PDF
// output; the request's preview offers PDF with the data directory as its folder.
void TShippingDlg::print(bool billOfLading) {
    DataView& sr = m_dm.ShippingTB();
    ReportOptions options;
    options.sr = sr.asInt(u"SRNo"_qs);
    std::optional<ReportDocument> doc;
    {
        // The busy cursor covers only the build, so it is gone before the preview opens.
        BusyCursor busy(m_ui);
        doc = ReportCatalog::build(billOfLading ? u"bill-of-lading"_qs : u"shipping-request"_qs, options,
                                   m_dm, m_ui);
    }
    if (!doc) return;
    ReportPreview::Options preview;
    preview.allowPdf = !billOfLading;
    preview.pdfDirectory = m_dm.home().dataDir();
    ReportPreview::show(*doc, this, preview);
}

// Accept, reject and Escape all reach here, so the view leaves edit mode however the dialog
// closes.
void TShippingDlg::done(int r) {
    // Closing keeps what was typed.
    m_dm.ShippingTB().checkBrowseMode();
    QDialog::done(r);
}

}  // namespace trelvax
