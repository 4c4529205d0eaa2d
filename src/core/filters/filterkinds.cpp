/*
 * Describes each filter dialog of the main window: its caption, the views it filters, and the
 * fields it offers. It also decides what clearing a page's filters does. filterFields takes each
 * field's label and type from the first target view, then from the catalogue tables of
 * typeTables(), and otherwise uses the bare name as a string field. FilterCriteriaStore keeps one
 * criteria list per kind, in an array indexed by the enum value, for the length of the run. Its
 * apply() stores a list and pushes it to every target view. clearPageFilters turns a page's
 * ClearFiltersRule into calls on the store and on the data module.
 */
#include "filterkinds.h"

#include "trelvaxdm.h"

namespace trelvax {

namespace {

// Converts each literal from Latin-1, since every name here is plain ASCII.
QStringList names(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* n : list) out << QString::fromLatin1(n);
    return out;
}

// numbered("User", 4) gives User1, User2, User3 and User4.
QStringList numbered(const char* stem, int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i) out << QString::fromLatin1(stem) + QString::number(i);
    return out;
}

// The order of each list is the order in which the dialog offers the fields when "Field Order" is
// chosen.
QStringList fieldNames(FilterKind kind) {
    switch (kind) {
        case FilterKind::Equipment:
            // The equipment fields, followed by User1..User4 and the warranty and parameter
            // fields.
            return names({"MachDescrip",
                          "MCode",
                          "StockNo",
                          "Status",
                          "Category",
                          "SubCategory",
                          "IndepthDescrip",
                          "SubCatSort",
                          "EquipedWith",
                          "Manufacturer",
                          "Model",
                          "SerialNo",
                          "Condition",
                          "Age",
                          "WebGen",
                          "AskingPrice",
                          "PurchasePrice",
                          "PurchasedFrom",
                          "PurchaseDate",
                          "JointVentureWith",
                          "JointVenturePercent",
                          "Location",
                          "DeliveryCost",
                          "SoldPrice",
                          "SoldTo",
                          "SoldDate",
                          "SoldBy",
                          "Net",
                          "ListedBy",
                          "DateListed",
                          "DateModified"}) +
                   numbered("User", 4) + names({"Warranty", "Param_x", "Param_y", "Param_z"});
        case FilterKind::Contacts:
            // The contact fields, followed by User1..User10 and the three sales group fields.
            return names({"CustID",
                          "CompanyName",
                          "Division",
                          "Salutation",
                          "Fname",
                          "Lname",
                          "Title",
                          "Address1",
                          "Address2",
                          "Address3",
                          "City",
                          "State",
                          "Zip",
                          "Country",
                          "Phone",
                          "Fax",
                          "Email",
                          "ListedBy",
                          "LastContact",
                          "NextContact",
                          "MailingList",
                          "NoFax",
                          "NoEmail",
                          "CustomerCategory",
                          "CustomerSICs",
                          "CustomerMachUsed",
                          "CustomerMfgUsed",
                          "Products",
                          "Notes",
                          "AltPhone",
                          "MobilePhone",
                          "Pager",
                          "HomeAddr1",
                          "HomeAddr2",
                          "HomeCity",
                          "HomeState",
                          "HomeZip",
                          "HomePhone",
                          "AssistantName",
                          "AssistantTitle",
                          "AssistantPhone",
                          "WebsiteURL"}) +
                   numbered("User", 10) + names({"SalesGroupNew", "SalesGroupUsed", "SalesGroupConsumables"});
        // The columns of the quotes detail statements.
        case FilterKind::QuotesByContact:
            // Fields of the equipment and of its quote, for the quotes listed under a contact.
            return names({"StockNo",          "MCode",
                          "Category",         "SubCategory",
                          "SubCatSort",       "MachDescrip",
                          "Manufacturer",     "Model",
                          "SerialNo",         "Condition",
                          "Status",           "Age",
                          "AskingPrice",      "PurchasePrice",
                          "PurchasedFrom",    "PurchaseDate",
                          "JointVentureWith", "JointVenturePercent",
                          "Location",         "DeliveryCost",
                          "CustID",           "MachID",
                          "DocFileName",      "SalesPerson",
                          "QuoteDate",        "QuoteAmount",
                          "CallBack"});
        case FilterKind::QuotesByEquipment:
            // Fields of the contact and of its quote, for the quotes listed under a piece of
            // equipment. CustName is not a column of any table in typeTables, so filterFields
            // gives it its own label.
            return names({"CustID",
                          "CustName",
                          "CompanyName",
                          "Division",
                          "Address1",
                          "Address2",
                          "Address3",
                          "City",
                          "State",
                          "Zip",
                          "Country",
                          "Phone",
                          "Fax",
                          "Email",
                          "LastContact",
                          "NextContact",
                          "CustomerCategory",
                          "AltPhone",
                          "MobilePhone",
                          "Pager",
                          "AssistantName",
                          "AssistantPhone",
                          "MachID",
                          "DocFileName",
                          "SalesPerson",
                          "QuoteDate",
                          "QuoteAmount",
                          "CallBack"});
        case FilterKind::Activities:
            // Subcategory is spelled with a lowercase c here. The lookups in filterFields ignore
            // case only when a criterion is matched, not when a field's definition is looked up.
            return names({"QuoteDate", "CallBack", "CustFName", "CustLName", "CompanyName", "Phone", "Email",
                          "StockNo", "MachDescrip", "QuoteAmount", "SalesPerson", "Note", "MCode", "Category",
                          "Subcategory"});
        case FilterKind::Wanteds:
            return names({"Description", "MCode", "CompanyName", "Category", "SubCategory", "Manufacturer",
                          "Model", "SalesPerson", "Date", "Priority", "Fulfilled", "CallRecord"});
        case FilterKind::Invoices:
            return names({"InvoiceNo", "CustID", "InvoiceDate", "InvoiceTotal", "InvoicePrinted", "PaidDate",
                          "MasterAcct", "Exported"});
        case FilterKind::PurchaseOrders:
            // Purchase orders offer every field of the Po table, in the order of its definition.
            return findTable(u"Po")->fieldNames();
    }
    return {};
}

// Where a field's type and label come from when the view has not read its columns yet.
QStringList typeTables(FilterKind kind) {
    // These are tried in order, and the first table that defines the field supplies its type and
    // label.
    switch (kind) {
        case FilterKind::QuotesByContact:
            return names({"Quotes", "Machine"});
        case FilterKind::QuotesByEquipment:
            return names({"Quotes", "Customer"});
        case FilterKind::Activities:
            return names({"Quotes", "Customer", "Machine"});
        default:
            return {};
    }
}

}  // namespace

QString filterCaption(FilterKind kind) {
    switch (kind) {
        case FilterKind::Equipment:
            return u"Filter Equipment"_qs;
        case FilterKind::Contacts:
            return u"Filter Contacts"_qs;
        case FilterKind::QuotesByContact:
        // Both quotes detail dialogs share one caption.
        case FilterKind::QuotesByEquipment:
            return u"Filter Quotes"_qs;
        case FilterKind::Activities:
            return u"Filter Activities"_qs;
        case FilterKind::Wanteds:
            return u"Filter Wanteds"_qs;
        case FilterKind::Invoices:
            return u"Filter Invoices"_qs;
        case FilterKind::PurchaseOrders:
            return u"Filter Purchase Orders"_qs;
    }
    return {};
}

QList<DataView*> filterTargets(FilterKind kind, TTrelvaxDM& dm) {
    switch (kind) {
        case FilterKind::Equipment:
            return {&dm.MachTB()};
        case FilterKind::Contacts:
            return {&dm.CustTB()};
        case FilterKind::QuotesByContact:
            // The quotes detail filters two views with the same criteria. The first one listed is
            // the one filterFields reads its columns from.
            return {&dm.CustMachSQL(), &dm.CustSMachSQL()};
        case FilterKind::QuotesByEquipment:
            return {&dm.MachCustSQL(), &dm.SMachCustSQL()};
        case FilterKind::Activities:
            return {&dm.QuotesSQL()};
        case FilterKind::Wanteds:
            return {&dm.WantedTB()};
        case FilterKind::Invoices:
            return {&dm.InvoiceTB()};
        case FilterKind::PurchaseOrders:
            return {&dm.POTB()};
    }
    return {};
}

QList<FilterField> filterFields(FilterKind kind, TTrelvaxDM& dm) {
    // Each kind yields at least one target view, so first() always has a view to return.
    DataView& view = *filterTargets(kind, dm).first();
    const QStringList tables = typeTables(kind);
    QList<FilterField> out;
    for (const QString& name : fieldNames(kind)) {
        FilterField f{name, name, FieldType::String};
        // A column the view has already read takes precedence. Its name replaces the listed one,
        // so the case of the view's name wins.
        if (const ViewColumn* c = view.column(name)) {
            f = {c->name, c->displayLabel(), c->type};
        } else if (name == u"CustName") {
            f.label = u"Customer Name"_qs;
        } else {
            for (const QString& t : tables)
                if (const FieldDef* fd = findTable(t)->field(name)) {
                    f = {fd->name, fd->displayLabel(), fd->type};
                    break;
                }
        }
        // A field found nowhere is still offered, as a string labelled with its own name.
        out << f;
    }
    return out;
}

QString defaultFilterField(FilterKind kind, const QList<FilterField>& fields) {
    // Activities always opens on QuoteDate, even though it is also the first listed field. The
    // other kinds open on their first field, or on no field when the list is empty.
    if (kind == FilterKind::Activities) return u"QuoteDate"_qs;
    return fields.isEmpty() ? QString() : fields.first().name;
}

std::optional<FilterKind> masterFilter(MainPage page, bool contactsMaster) {
    switch (page) {
        case MainPage::Quotations:
            // On the Quotations page, the Filter command filters whichever list is the master:
            // contacts or equipment.
            return contactsMaster ? FilterKind::Contacts : FilterKind::Equipment;
        case MainPage::Activities:
            return FilterKind::Activities;
        case MainPage::Contacts:
            return FilterKind::Contacts;
        case MainPage::Equipment:
            return FilterKind::Equipment;
        case MainPage::Wanteds:
            return FilterKind::Wanteds;
        case MainPage::Invoices:
            return FilterKind::Invoices;
        case MainPage::PurchaseOrders:
            return FilterKind::PurchaseOrders;
        case MainPage::Browser:
            return std::nullopt;
    }
    return std::nullopt;
}

FilterKind quotesFilter(bool contactsMaster) {
    return contactsMaster ? FilterKind::QuotesByContact : FilterKind::QuotesByEquipment;
}

FilterCriteria offeredCriteria(const FilterCriteria& criteria, const QList<FilterField>& fields,
                               QStringList* dropped) {
    FilterCriteria out;
    for (const FilterCriterion& c : criteria) {
        // Field names are matched ignoring case, and the kept criterion takes the field's exact
        // name.
        const auto f = std::find_if(fields.begin(), fields.end(), [&](const FilterField& x) {
            return x.name.compare(c.field, Qt::CaseInsensitive) == 0;
        });
        if (f == fields.end()) {
            // A dropped criterion is reported by its label, or by its field name when it has no
            // label.
            if (dropped) *dropped << (c.label.isEmpty() ? c.field : c.label);
            continue;
        }
        FilterCriterion kept = c;
        kept.field = f->name;
        // At most one criterion per field: a later one replaces an earlier one.
        out.removeIf([&](const FilterCriterion& x) { return x.field == kept.field; });
        out << kept;
    }
    return out;
}

bool FilterCriteriaStore::isFiltered(FilterKind kind) const {
    const FilterCriteria& c = criteria(kind);
    // A list that holds only inactive criteria does not count as filtered.
    return std::any_of(c.begin(), c.end(), [](const FilterCriterion& x) { return x.isActive(); });
}

void FilterCriteriaStore::apply(FilterKind kind, const FilterCriteria& criteria, TTrelvaxDM& dm) {
    // The criteria are stored before any view changes, so they are kept even if a view rejects
    // them.
    m_criteria[size_t(kind)] = criteria;
    for (DataView* v : filterTargets(kind, dm)) {
        // checkBrowseMode is called on each view before its filter is replaced. Every target gets
        // the same criteria, so the two views of the quotes detail are always filtered alike.
        v->checkBrowseMode();
        v->setUserFilter(criteria);
    }
}

ClearFiltersRule clearFiltersRule(MainPage page, bool contactsMaster) {
    ClearFiltersRule r;
    r.master = masterFilter(page, contactsMaster);
    switch (page) {
        case MainPage::Quotations:
            // The quotes detail kind follows the master: by contact when contacts are the master,
            // otherwise by equipment.
            r.detailWhenMatching = quotesFilter(contactsMaster);
            break;
        case MainPage::Activities:
            r.builtIn = BuiltInFilter::NotDone;
            break;
        case MainPage::Wanteds:
            r.builtIn = BuiltInFilter::NotFulfilled;
            break;
        case MainPage::Invoices:
            r.builtIn = BuiltInFilter::InvoicesNotVoid;
            break;
        case MainPage::PurchaseOrders:
            r.builtIn = BuiltInFilter::OrdersNotVoid;
            break;
        case MainPage::Contacts:
        case MainPage::Equipment:
            // These two pages have no built-in filter, but clearing them ends broadcast selection
            // mode.
            r.endsBroadcast = true;
            break;
        case MainPage::Browser:
            break;
    }
    return r;
}

void dropBuiltInFilter(BuiltInFilter filter, TTrelvaxDM& dm) {
    switch (filter) {
        case BuiltInFilter::None:
            break;
        case BuiltInFilter::NotDone:
            // Empty criteria remove the view's built-in condition. The Wanted table alone uses
            // setFilter for this.
            dm.QuotesSQL().setCriteria({});
            break;
        case BuiltInFilter::NotFulfilled:
            dm.WantedTB().setFilter({});
            break;
        case BuiltInFilter::InvoicesNotVoid:
            dm.InvoiceTB().setCriteria({});
            break;
        case BuiltInFilter::OrdersNotVoid:
            dm.POTB().setCriteria({});
            break;
    }
}

bool clearPageFilters(MainPage page, bool contactsMaster, bool showMatching, FilterCriteriaStore& store,
                      TTrelvaxDM& dm) {
    const ClearFiltersRule r = clearFiltersRule(page, contactsMaster);
    // The master's criteria are cleared first. The quotes detail is cleared only while matching
    // records are shown, and built-in filters are dropped last.
    if (r.master) store.clear(*r.master, dm);
    if (r.detailWhenMatching && showMatching) store.clear(*r.detailWhenMatching, dm);
    dropBuiltInFilter(r.builtIn, dm);
    return r.endsBroadcast;
}

}  // namespace trelvax
