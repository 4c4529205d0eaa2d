// The table views of the data module, their links, lookups and calculated columns.
#include "trelvaxdm.h"

#include "ui.h"

namespace trelvax {

namespace {
// Returns the text of each field in the given order, joined by single spaces. An empty field still
// adds its space. For example, "555", "Ann" and "Lee" give "555 Ann Lee", and an empty first name
// gives "555  Lee".
QString joined(const RecordRef& r, std::initializer_list<const char*> fields) {
    QStringList parts;
    for (const char* f : fields) parts << r.text(QString::fromLatin1(f));
    return parts.join(u' ');
}

// Wraps a Money value in a QVariant so that calculated currency columns can return it.
QVariant moneyValue(Money m) {
    return QVariant::fromValue(m);
}
}  // namespace

// Each PFrom lookup uses CustMachID to find a Customer row and reads one of its fields. The
// PFromContactInfo lambdas read these lookups, so the lookups must be added first. Only MachTB
// passes contactInfoFirst, which puts the phone number first.
void TTrelvaxDM::addEquipmentColumns(DataView& v, bool contactInfoFirst, bool money) {
    for (const auto& [name, field] : {std::pair{"PFromPhone", "Phone"},
                                      {"PFromFName", "Fname"},
                                      {"PFromLName", "Lname"},
                                      {"PFromAddress", "Address1"},
                                      {"PFromCity", "City"},
                                      {"PFromState", "State"},
                                      {"PFromZip", "Zip"},
                                      {"PFromEmail", "Email"}})
        v.addLookup(QString::fromLatin1(name), u"CustMachID"_qs, u"Customer"_qs, u"CustID"_qs,
                    QString::fromLatin1(field));
    if (contactInfoFirst)
        v.addCalculated(
            u"PFromContactInfo"_qs, FieldType::String,
            [](const RecordRef& r) {
                return QVariant(joined(r, {"PFromPhone", "PFromFName", "PFromLName"}));
            },
            u"Purchase From Info"_qs, 71);
    else
        v.addCalculated(
            u"PFromContactInfo"_qs, FieldType::String,
            [](const RecordRef& r) {
                return QVariant(joined(r, {"PFromFName", "PFromLName", "PFromPhone"}));
            },
            u"Purchase From Info"_qs, 71);
    // Views without money, MachineTB and MachSoldTB, stop after the purchase-from columns.
    if (!money) return;
    // Products with the joint-venture share are kept to four decimals.
    auto share = [](const RecordRef& r, Money m) { return m.percent(r.number(u"JointVenturePercent"_qs)); };
    // A correlated subquery that matches each row through the alias t. JobCosts is added before
    // JobCostsOurs, which reads it.
    const QString jobCosts = u"(SELECT SUM(jc.Amount) FROM Costs jc WHERE jc.MachID = t.MachID)"_qs;
    v.addCalculatedSql(u"JobCosts"_qs, FieldType::Currency, jobCosts, u"Job Costs"_qs);
    v.addCalculated(
        u"PPriceOurs"_qs, FieldType::Currency,
        [share](const RecordRef& r) { return moneyValue(share(r, r.money(u"PurchasePrice"_qs))); },
        u"P Price Ours"_qs);
    v.addCalculated(
        u"DelCostsOurs"_qs, FieldType::Currency,
        [share](const RecordRef& r) { return moneyValue(share(r, r.money(u"DeliveryCost"_qs))); },
        u"Del Costs Ours"_qs);
    v.addCalculated(
        u"JobCostsOurs"_qs, FieldType::Currency,
        [share](const RecordRef& r) { return moneyValue(share(r, r.money(u"JobCosts"_qs))); },
        u"Job Costs Ours"_qs);
    v.addCalculated(
        u"SoldPriceOurs"_qs, FieldType::Currency,
        [share](const RecordRef& r) { return moneyValue(share(r, r.money(u"SoldPrice"_qs))); },
        u"Sold Price Ours"_qs);
    // Example: SoldPrice 12000, JobCosts 1000, DeliveryCost 500 and PurchasePrice 8000 give 12000
    // − 9500 = 2500. The SQL form below applies COALESCE to every operand, so a missing amount
    // counts as 0 there.
    auto net = [](const RecordRef& r) {
        return r.money(u"SoldPrice"_qs) -
               (r.money(u"JobCosts"_qs) + r.money(u"DeliveryCost"_qs) + r.money(u"PurchasePrice"_qs));
    };
    // In SQL, so that the equipment filter can test it.
    v.addCalculatedSql(u"Net"_qs, FieldType::Currency,
                       u"(COALESCE(t.SoldPrice, 0) - (COALESCE("_qs + jobCosts +
                           u", 0) + COALESCE(t.DeliveryCost, 0) + COALESCE(t.PurchasePrice, 0)))"_qs);
    // Takes the joint-venture share of the client-side net, not of the SQL Net column.
    v.addCalculated(
        u"NetOurs"_qs, FieldType::Currency,
        [net, share](const RecordRef& r) { return moneyValue(share(r, net(r))); }, u"Net Ours"_qs);
}

// Creates every table view, then links detail views to their masters, then adds lookups,
// calculated columns, filters and post-error handlers.
void TTrelvaxDM::defineViews() {
    // order is optional. Views given no order, such as CustTB and MachTB, keep whatever order
    // setTable leaves them with.
    auto table = [this](DataView*& member, const char* name, const char* tableName,
                        const char* order = nullptr) {
        member = makeView(QString::fromLatin1(name));
        member->setTable(QString::fromLatin1(tableName));
        if (order) member->setOrder(QString::fromLatin1(order));
        return member;
    };
    // Each pair is (detail column, master column). For example, {"CustMachID", "CustID"} makes
    // CForSaleTB follow the current CustTB row through its CustMachID.
    auto detail = [](DataView* v, DataView* master,
                     std::initializer_list<std::pair<const char*, const char*>> links) {
        QList<QPair<QString, QString>> l;
        for (const auto& [d, m] : links) l.append({QString::fromLatin1(d), QString::fromLatin1(m)});
        v->setMaster(master, l);
    };
    // All three lookups go through the wanted row's CustID. Requester joins them as "Company,
    // First Last", for example "Acme, Ann Lee". With no company it gives ", Ann Lee".
    auto requester = [](DataView& v) {
        v.addLookup(u"CompanyName"_qs, u"CustID"_qs, u"Customer"_qs, u"CustID"_qs, u"CompanyName"_qs,
                    u"Company Name"_qs);
        v.addLookup(u"Fname"_qs, u"CustID"_qs, u"Customer"_qs, u"CustID"_qs, u"Fname"_qs, u"First Name"_qs);
        v.addLookup(u"Lname"_qs, u"CustID"_qs, u"Customer"_qs, u"CustID"_qs, u"Lname"_qs, u"Last Name"_qs);
        v.addCalculated(
            u"Requester"_qs, FieldType::String,
            [](const RecordRef& r) {
                return QVariant(r.text(u"CompanyName"_qs) + u", "_qs + r.text(u"Fname"_qs) + u' ' +
                                r.text(u"Lname"_qs));
            },
            u"Company or Person"_qs, 100);
    };

    table(m_CustTB, "CustTB", "Customer");
    table(m_CustAllTB, "CustAllTB", "Customer");
    m_CustAllTB->addCalculated(
        u"Contact"_qs, FieldType::String,
        [](const RecordRef& r) { return QVariant(r.text(u"Fname"_qs) + u' ' + r.text(u"Lname"_qs)); }, {},
        50);
    table(m_CompsTB, "CompsTB", "Company", "CompanyNameSI");
    table(m_CompContTB, "CompContTB", "Customer", "CompIDSI");
    detail(m_CompContTB, m_CompsTB, {{"CompID", "CompID"}});

    table(m_MachTB, "MachTB", "Machine");
    // Only MachTB gets the money columns and the phone-first contact text. The inventory and
    // history copies below get the name-first text without money.
    addEquipmentColumns(*m_MachTB, true, true);
    table(m_MachineTB, "MachineTB", "Machine");
    addEquipmentColumns(*m_MachineTB, false, false);
    table(m_MachSoldTB, "MachSoldTB", "MachSold");
    addEquipmentColumns(*m_MachSoldTB, false, false);
    table(m_MachDupTB, "MachDupTB", "Machine", "StockNoSI");
    table(m_CForSaleTB, "CForSaleTB", "Machine", "CustMachSI");
    // The equipment of the current contact. CustMachID links it to the contact, and only the
    // listed status letters are kept.
    detail(m_CForSaleTB, m_CustTB, {{"CustMachID", "CustID"}});
    m_CForSaleTB->setFilter(u"Status IN ('A', 'B', 'C', 'D', 'J', 'H')"_qs);
    table(m_CSoldToTB, "CSoldToTB", "MachSold", "CustSoldSI");
    detail(m_CSoldToTB, m_CustTB, {{"CustSoldID", "CustID"}});
    m_CSoldToTB->setFilter(u"Status = 'S'"_qs);

    // SpecsTB and HtmlSpecsTB are two separate views of the same specs of the current equipment,
    // so each can keep its own position.
    table(m_SpecsTB, "SpecsTB", "Specs", "PrimaryKey");
    detail(m_SpecsTB, m_MachTB, {{"MachID", "MachID"}});
    table(m_HtmlSpecsTB, "HtmlSpecsTB", "Specs", "PrimaryKey");
    detail(m_HtmlSpecsTB, m_MachTB, {{"MachID", "MachID"}});
    table(m_CatsTB, "CatsTB", "Cats", "PrimaryKey");
    table(m_HtmlCatsTB, "HtmlCatsTB", "Cats", "PrimaryKey");
    // Follows the category of the current equipment. SubCatsTB below instead follows CatsTB.
    detail(m_HtmlCatsTB, m_MachTB, {{"Category", "Category"}});
    table(m_SubCatsTB, "SubCatsTB", "Subcats", "PrimaryKey");
    detail(m_SubCatsTB, m_CatsTB, {{"Category", "Category"}});
    table(m_SCMCodeTB, "SCMCodeTB", "Subcats", "MCodeSI");

    table(m_CommTB, "CommTB", "Quotes", "DescSI");
    detail(m_CommTB, m_CustTB, {{"CustID", "CustID"}});
    table(m_CompCommTB, "CompCommTB", "Quotes", "CompIDSI");
    detail(m_CompCommTB, m_CompsTB, {{"CompID", "CompID"}});
    // The lookup reads Machine only, so a quote on equipment in the history shows no stock number.
    m_CompCommTB->addLookup(u"StockNo"_qs, u"MachID"_qs, u"Machine"_qs, u"MachID"_qs, u"StockNo"_qs);

    table(m_WantedTB, "WantedTB", "Wanted", "DateDescSI");
    // CWantedTB repeats this filter, so both lists show only rows whose Fulfilled is 'N'.
    m_WantedTB->setFilter(u"Fulfilled = 'N'"_qs);
    requester(*m_WantedTB);
    table(m_CWantedTB, "CWantedTB", "Wanted", "PrimaryKey");
    detail(m_CWantedTB, m_CustTB, {{"CustID", "CustID"}});
    m_CWantedTB->setFilter(u"Fulfilled = 'N'"_qs);
    requester(*m_CWantedTB);

    table(m_CostsTB, "CostsTB", "Costs", "ExpDateSI");
    detail(m_CostsTB, m_MachTB, {{"MachID", "MachID"}});
    m_CostsTB->addLookup(u"ExpDescrip"_qs, u"ExpID"_qs, u"Expenses"_qs, u"ExpID"_qs, u"ExpDescrip"_qs,
                         u"Expense Type"_qs);
    table(m_ExpenseTB, "ExpenseTB", "Expenses", "PrimaryKey");
    table(m_AskingTB, "AskingTB", "Asking");
    detail(m_AskingTB, m_MachTB, {{"MachID", "MachID"}});
    // CommissionNet is QuotedPrice's share at CommissionPercent. SellerNet is QuotedPrice minus
    // that commission, and ProjectedNet is ProjectedAsking minus SellerNet. Example: QuotedPrice
    // 10000 with a commission of 1000 gives SellerNet 9000. ProjectedAsking 12000 then gives
    // ProjectedNet 3000.
    auto commission = [](const RecordRef& r) {
        return r.money(u"QuotedPrice"_qs).percent(r.number(u"CommissionPercent"_qs));
    };
    m_AskingTB->addCalculated(u"CommissionNet"_qs, FieldType::Currency,
                              [commission](const RecordRef& r) { return moneyValue(commission(r)); });
    m_AskingTB->addCalculated(u"SellerNet"_qs, FieldType::Currency, [commission](const RecordRef& r) {
        return moneyValue(r.money(u"QuotedPrice"_qs) - commission(r));
    });
    m_AskingTB->addCalculated(u"ProjectedNet"_qs, FieldType::Currency, [commission](const RecordRef& r) {
        return moneyValue(r.money(u"ProjectedAsking"_qs) - (r.money(u"QuotedPrice"_qs) - commission(r)));
    });

    // LineTotal is ItemTotal plus ItemTax. The purchase-order copy is given no caption.
    auto lineTotal = [](DataView& v, const QString& label) {
        v.addCalculated(
            u"LineTotal"_qs, FieldType::Currency,
            [](const RecordRef& r) { return moneyValue(r.money(u"ItemTotal"_qs) + r.money(u"ItemTax"_qs)); },
            label);
    };
    table(m_InvoiceTB, "InvoiceTB", "Invoice", "InvoiceNoDesc");
    // Void invoices are hidden, as are void purchase orders in POTB below.
    m_InvoiceTB->setCriteria({{u"Void"_qs, Criterion::IsNotTrue, {}}});
    table(m_InvExpItemTB, "InvExpItemTB", "LineItem", "PrimaryKey");
    detail(m_InvExpItemTB, m_InvoiceTB, {{"InvoiceNo", "InvoiceNo"}});
    lineTotal(*m_InvExpItemTB, u"Line Total"_qs);
    table(m_InvMachItemTB, "InvMachItemTB", "InvMachItem", "PrimaryKey");
    detail(m_InvMachItemTB, m_InvoiceTB, {{"InvoiceNo", "InvoiceNo"}});
    table(m_POTB, "POTB", "Po", "PONoDesc");
    m_POTB->setCriteria({{u"Void"_qs, Criterion::IsNotTrue, {}}});
    table(m_POExpItemTB, "POExpItemTB", "POExpItem", "PrimaryKey");
    detail(m_POExpItemTB, m_POTB, {{"PONo", "PONo"}});
    lineTotal(*m_POExpItemTB, {});
    table(m_POMachItemTB, "POMachItemTB", "POMachItem", "PrimaryKey");
    detail(m_POMachItemTB, m_POTB, {{"PONo", "PONo"}});
    table(m_NextNumTB, "NextNumTB", "NextNums");
    table(m_ShippingTB, "ShippingTB", "Shipping");

    table(m_CustSICTB, "CustSICTB", "CustSics", "PrimaryKey");
    detail(m_CustSICTB, m_CustTB, {{"CustID", "CustID"}});
    table(m_SICTB, "SICTB", "SICs", "PrimaryKey");
    table(m_CustMusedTB, "CustMusedTB", "CustMUsed", "PrimaryKey");
    detail(m_CustMusedTB, m_CustTB, {{"CustID", "CustID"}});
    table(m_MusedTB, "MusedTB", "MUsed", "PrimaryKey");
    table(m_PubsTB, "PubsTB", "Pubs");
    table(m_MPubsTB, "MPubsTB", "MPubs", "PrimaryKey");
    detail(m_MPubsTB, m_MachTB, {{"MachID", "MachID"}});

    table(m_StatesTB, "StatesTB", "States", "PrimaryKey");
    table(m_SalTB, "SalTB", "Salutate", "PrimaryKey");
    table(m_CCatTB, "CCatTB", "CCats", "PrimaryKey");
    table(m_CCountryTB, "CCountryTB", "CCountry", "PrimaryKey");
    table(m_ManfTB, "ManfTB", "Manufacturer", "PrimaryKey");
    table(m_CurrencyTB, "CurrencyTB", "Currency");
    table(m_MCodeTB, "MCodeTB", "MachCode");
    table(m_ProductsTB, "ProductsTB", "Products", "PrimaryKey");
    table(m_SGNewTB, "SGNewTB", "SGNew", "PrimaryKey");
    table(m_SGUsedTB, "SGUsedTB", "SGUsed", "PrimaryKey");
    table(m_SGOtherTB, "SGOtherTB", "SGOther", "PrimaryKey");
    DataView** users[] = {&m_CUser1TB, &m_CUser2TB, &m_CUser3TB, &m_CUser4TB, &m_CUser5TB,
                          &m_CUser6TB, &m_CUser7TB, &m_CUser8TB, &m_CUser9TB, &m_CUser10TB};
    // Builds CUser1TB to CUser10TB on tables CUser1 to CUser10. The QByteArrays only need to live
    // for the call, because table copies the names with fromLatin1.
    for (int i = 0; i < 10; ++i) {
        const QByteArray name = QStringLiteral("CUser%1TB").arg(i + 1).toLatin1();
        const QByteArray tableName = QStringLiteral("CUser%1").arg(i + 1).toLatin1();
        table(*users[i], name.constData(), tableName.constData(), "PrimaryKey");
    }

    table(m_MachTempTB, "MachTempTB", "MachTemp", "CategorySI");
    table(m_SpecsTempTB, "SpecsTempTB", "SpecsTemp", "PrimaryKey");
    detail(m_SpecsTempTB, m_MachTempTB, {{"MachID", "MachID"}});
    table(m_StaffTB, "StaffTB", "Resources", "SPID_ndx");
    table(m_TasksTB, "TasksTB", "Tasks", "PrimaryKey");
    table(m_RecordIDTB, "RecordIDTB", "RecordIDS");
    table(m_MQTB, "MQTB", "mqtb");

    // The shared handler of write failures; other views show the store's message.
    for (DataView* v : {m_MachTB, m_StatesTB, m_StaffTB, m_CatsTB, m_SubCatsTB, m_SpecsTB, m_CommTB,
                        m_CustSICTB, m_SICTB, m_WantedTB, m_CustTB, m_MachTempTB})
        v->events().onPostError = [this](DataView& view, const StoreError& e) {
            return CommTBPostError(view, e);
        };
    // Must run after the loop above: it gives the message-and-fail handler only to views that
    // still have none. It reaches only the views in m_views when it runs.
    for (DataView* v : m_views) {
        if (v->events().onPostError) continue;
        v->events().onPostError = [this](DataView&, const StoreError& e) {
            m_ui.appMessage(e.message, MsgKind::Error);
            return PostErrorAction::Fail;
        };
    }
}

}  // namespace trelvax
