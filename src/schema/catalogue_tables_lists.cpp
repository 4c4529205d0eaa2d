// The table layouts of the other groups: documents, code lists, value lists and the planner store.
// Field order is record order; indexes carry their options.
#include "catalogue_tables.h"

namespace trelvax::detail {

// Appends the tables after the core group to the list buildTables is filling, one add call per
// table; moving a call moves that table in creation order. A field entry gives the name, type,
// size in characters (0 where the type takes none), default as the layout writes it, required
// flag, label and the version that added it. An index entry gives its name (empty for the
// primary), its key fields joined by semicolons and its IndexOption flags, e.g. CaseInsensitive |
// Descending = 6. None of these tables is Core, so coreTableNames() lists none of them.
void buildListTables() {
    // Subcats
    add("Subcats", TableGroup::Main, 1,
        {
            {"Category", FieldType::String, 45, "", false, "", 1},
            {"SubCategory", FieldType::String, 60, "", true, "Subcategory", 1},
            {"MCode", FieldType::String, 6, "", false, "", 1},
        },
        {
            {"", "Category;SubCategory", Primary},
            {"MCodeSI", "MCode", CaseInsensitive},
        });
    // CustSics
    add("CustSics", TableGroup::Main, 1,
        {
            {"CustID", FieldType::Integer, 0, "", false, "", 1},
            {"SICCode", FieldType::String, 10, "", false, "", 1},
        },
        {
            {"", "CustID;SICCode", Primary},
        });
    // CustMUsed
    add("CustMUsed", TableGroup::Main, 1,
        {
            {"CustID", FieldType::Integer, 0, "", false, "", 1},
            {"MUCode", FieldType::String, 10, "", false, "", 1},
        },
        {
            {"", "CustID;MUCode", Primary},
        });
    // Wanted
    add("Wanted", TableGroup::Main, 1,
        {
            {"CustID", FieldType::Integer, 0, "", true, "Contact ID", 1},
            {"Date", FieldType::Date, 0, "", true, "", 1},
            {"Description", FieldType::String, 200, "", true, "", 1},
            {"CallRecord", FieldType::Memo, 0, "", false, "", 1},
            {"Fulfilled", FieldType::String, 1, "", false, "Done", 1},
            {"SalesPerson", FieldType::String, 30, "", false, "Sales Person", 1},
            {"Category", FieldType::String, 45, "", false, "", 1},
            {"SubCategory", FieldType::String, 60, "", false, "", 1},
            {"Manufacturer", FieldType::String, 30, "", false, "", 1},
            {"Model", FieldType::String, 30, "", false, "", 1},
            {"Priority", FieldType::Integer, 0, "", false, "", 1},
            {"CompID", FieldType::Integer, 0, "", false, "", 1},
            {"MCode", FieldType::String, 6, "", false, "Code", 1},
        },
        {
            {"", "CustID;Date;Description", Primary},
            {"Description", "Description", CaseInsensitive},
            {"Date", "CustID;Date", 0},
            {"DateDescSI", "Date;CustID", Descending},
            {"SalesPersonSI", "SalesPerson;Date", CaseInsensitive | Descending},
            {"CategorySI", "Category;SubCategory", CaseInsensitive},
            {"ManufacturerSI", "Manufacturer;Model", CaseInsensitive},
            {"ModelSI", "Model", CaseInsensitive},
            {"PrioritySI", "Priority;Category;SubCategory", 0},
            {"MCode", "MCode", CaseInsensitive},
        });
    // Costs
    add("Costs", TableGroup::Main, 1,
        {
            {"MachID", FieldType::Integer, 0, "", true, "", 1},
            {"CostID", FieldType::AutoInc, 0, "", true, "", 1},
            {"ExpDate", FieldType::Date, 0, "", false, "Date", 1},
            {"ExpID", FieldType::String, 3, "", false, "Code", 1},
            {"CostDescrip", FieldType::String, 250, "", false, "Description", 1},
            {"Amount", FieldType::Currency, 0, "", false, "", 1},
        },
        {
            {"", "MachID;CostID", Primary},
            {"ExpDateSI", "MachID;ExpDate", 0},
        });
    // Expenses
    add("Expenses", TableGroup::Main, 1,
        {
            {"ExpID", FieldType::String, 3, "", true, "Code", 1},
            {"ExpDescrip", FieldType::String, 50, "", false, "Expense Description", 1},
        },
        {
            // The code is the key job costs look up by.
            {"", "ExpID", Primary},
        });
    // Asking
    add("Asking", TableGroup::Main, 1,
        {
            {"MachID", FieldType::Integer, 0, "", true, "", 1},
            {"QuotedPrice", FieldType::Currency, 0, "", false, "", 1},
            {"CommissionPercent", FieldType::Float, 0, "", false, "", 1},
            {"ProjectedAsking", FieldType::Currency, 0, "", false, "", 1},
        },
        {});
    // Invoice
    add("Invoice", TableGroup::Main, 1,
        {
            {"InvoiceNo", FieldType::Integer, 0, "", false, "Invoice Number", 1},
            {"CustID", FieldType::Integer, 0, "", false, "Billing Customer ID", 1},
            {"BCompanyName", FieldType::String, 70, "", false, "Billing Company Name", 1},
            {"BAddressLine1", FieldType::String, 45, "", false, "Billing Address Line1", 1},
            {"BAddressLine2", FieldType::String, 45, "", false, "Billing Address Line2", 1},
            {"BCSZ", FieldType::String, 45, "", false, "Billing City, State & Zip", 1},
            {"InvoiceDate", FieldType::Date, 0, "", false, "Invoice Date", 1},
            {"InvoiceTotal", FieldType::Currency, 0, "", false, "Invoice Total", 1},
            {"InvoicePrinted", FieldType::Boolean, 0, "", false, "Invoice Printed", 1},
            {"Memo", FieldType::Memo, 0, "", false, "", 1},
            {"PONo", FieldType::String, 30, "", false, "", 1},
            {"PaidDate", FieldType::Date, 0, "", false, "Paid Date", 1},
            {"MasterAcct", FieldType::String, 6, "", false, "Master Account", 1},
            {"Exported", FieldType::Boolean, 0, "", false, "", 1},
            {"SCompanyName", FieldType::String, 70, "", false, "Ship To Company Name", 1},
            {"SAddressLine1", FieldType::String, 50, "", false, "Ship To Address Line1", 1},
            {"SCSZ", FieldType::String, 50, "", false, "Ship To City, State & Zip", 1},
            {"SCountry", FieldType::String, 50, "", false, "Ship To Country", 1},
            {"SPhone", FieldType::String, 21, "", false, "Ship To Phone", 1},
            {"SDate", FieldType::Date, 0, "", false, "Shipping Date", 1},
            {"SMethod", FieldType::String, 50, "", false, "Shippin Method", 1},
            {"SFOB", FieldType::String, 50, "", false, "Shipping FOB", 1},
            {"STerms", FieldType::String, 30, "", false, "Shipping Terms", 1},
            {"SCustID", FieldType::Integer, 0, "", false, "Shipping Customer ID", 1},
            {"BContactName", FieldType::String, 50, "", false, "Billing Contact Name", 1},
            {"Void", FieldType::Boolean, 0, "", false, "", 1},
        },
        {
            {"", "InvoiceNo", Primary},
            {"InvoiceNoDesc", "InvoiceNo", Descending},
            {"BCompanyNameSI", "BCompanyName;InvoiceDate", 0},
            {"SCompanyNameSI", "SCompanyName;InvoiceDate", 0},
            {"InvoiceDateSI", "InvoiceDate", 0},
            {"ShippingDateSI", "SDate", 0},
        });
    // LineItem
    add("LineItem", TableGroup::Main, 1,
        {
            {"InvoiceNo", FieldType::Integer, 0, "", false, "", 1},
            {"LineItem", FieldType::Integer, 0, "", false, "#", 1},
            {"ExpID", FieldType::String, 3, "", false, "ID", 1},
            {"ItemQty", FieldType::Float, 0, "", false, "Qty", 1},
            {"ExpDescrip", FieldType::String, 40, "", false, "Expense Description", 1},
            {"ItemPrice", FieldType::Currency, 0, "", false, "Price", 1},
            {"ItemTaxed", FieldType::Boolean, 0, "", false, "Tax", 1},
            {"ItemTax", FieldType::Currency, 0, "", false, "Tax", 1},
            {"ItemTotal", FieldType::Currency, 0, "", false, "Item Total", 1},
        },
        {
            {"", "InvoiceNo;LineItem", Primary},
        });
    // InvMachItem
    add("InvMachItem", TableGroup::Main, 1,
        {
            {"InvoiceNo", FieldType::Integer, 0, "", false, "", 1},
            {"LineItem", FieldType::Integer, 0, "", false, "", 1},
            {"MachID", FieldType::Integer, 0, "", false, "", 1},
            {"StockNo", FieldType::String, 20, "", false, "", 1},
            {"MachDescrip", FieldType::String, 120, "", false, "", 1},
            {"SerialNo", FieldType::String, 30, "", false, "", 1},
            {"EquipedWith", FieldType::Memo, 0, "", false, "", 1},
            {"Price", FieldType::Currency, 0, "", false, "", 1},
        },
        {
            {"", "InvoiceNo;LineItem", Primary},
        });
    // NextNums
    add("NextNums", TableGroup::Main, 1,
        {
            {"RecordID", FieldType::AutoInc, 0, "", false, "", 1},
            {"Invoice", FieldType::Integer, 0, "", false, "", 1},
            {"InvoiceMemo", FieldType::Memo, 0, "", false, "", 1},
            {"PONumber", FieldType::Integer, 0, "", false, "", 1},
            {"BroadcastEmailHeader", FieldType::Memo, 0, "", false, "", 1},
            {"BroadcastEmailFooter", FieldType::Memo, 0, "", false, "", 1},
            {"StockNo", FieldType::Integer, 0, "", false, "", 1},
            {"SRNumber", FieldType::Integer, 0, "", false, "", 1},
            {"POMemo", FieldType::Memo, 0, "", false, "", 1},
        },
        {});
    // Po
    add("Po", TableGroup::Main, 1,
        {
            {"PONo", FieldType::Integer, 0, "", false, "PO Number", 1},
            {"CustID", FieldType::Integer, 0, "", false, "Billing Customer ID", 1},
            {"BCompanyName", FieldType::String, 70, "", false, "Billing Company Name", 1},
            {"BAddressLine1", FieldType::String, 45, "", false, "Billing Address Line1", 1},
            {"BAddressLine2", FieldType::String, 45, "", false, "Billing Address Line2", 1},
            {"BCSZ", FieldType::String, 45, "", false, "Billing City, State & Zip", 1},
            {"PODate", FieldType::Date, 0, "", false, "PO Date", 1},
            {"POTotal", FieldType::Currency, 0, "", false, "PO Total", 1},
            {"POPrinted", FieldType::Boolean, 0, "", false, "PO Printed", 1},
            {"Memo", FieldType::Memo, 0, "", false, "", 1},
            {"PaidDate", FieldType::Date, 0, "", false, "Paid Date", 1},
            {"MasterAcct", FieldType::String, 6, "", false, "Master Account", 1},
            {"Exported", FieldType::Boolean, 0, "", false, "", 1},
            {"SCompanyName", FieldType::String, 70, "", false, "Ship To Company Name", 1},
            {"SAddressLine1", FieldType::String, 50, "", false, "Ship To Address Line1", 1},
            {"SCSZ", FieldType::String, 50, "", false, "Ship To City, State & Zip", 1},
            {"SCountry", FieldType::String, 50, "", false, "Ship To Country", 1},
            {"SPhone", FieldType::String, 21, "", false, "Ship To Phone", 1},
            {"SDate", FieldType::Date, 0, "", false, "Shipping Date", 1},
            {"SMethod", FieldType::String, 50, "", false, "Shipping Method", 1},
            {"SFOB", FieldType::String, 50, "", false, "Shipping FOB", 1},
            {"STerms", FieldType::String, 30, "", false, "", 1},
            {"SCustID", FieldType::Integer, 0, "", false, "Ship To Customer ID", 1},
            {"BContactName", FieldType::String, 50, "", false, "Billing Contact Name", 1},
            {"Void", FieldType::Boolean, 0, "", false, "", 1},
        },
        {
            {"", "PONo", Primary},
            {"PONoDesc", "PONo", Descending},
            {"BCompanyNameSI", "BCompanyName;PODate", 0},
            {"SCompanyNameSI", "SCompanyName;PODate", 0},
            {"PODateSI", "PODate", 0},
            {"ShippingDateSI", "SDate", 0},
        });
    // POMachItem
    add("POMachItem", TableGroup::Main, 1,
        {
            {"PONo", FieldType::Integer, 0, "", false, "", 1},
            {"LineItem", FieldType::Integer, 0, "", false, "", 1},
            {"MachID", FieldType::Integer, 0, "", false, "", 1},
            {"StockNo", FieldType::String, 20, "", false, "", 1},
            {"MachDescrip", FieldType::String, 120, "", false, "", 1},
            {"SerialNo", FieldType::String, 30, "", false, "", 1},
            {"EquipedWith", FieldType::Memo, 0, "", false, "", 1},
            {"Price", FieldType::Currency, 0, "", false, "", 1},
        },
        {
            {"", "PONo;LineItem", Primary},
        });
    // POExpItem
    add("POExpItem", TableGroup::Main, 1,
        {
            {"PONo", FieldType::Integer, 0, "", false, "", 1},
            {"LineItem", FieldType::Integer, 0, "", false, "", 1},
            {"ExpID", FieldType::String, 3, "", false, "ID", 1},
            {"ItemQty", FieldType::Float, 0, "", false, "Qty", 1},
            {"ExpDescrip", FieldType::String, 40, "", false, "Expense Description", 1},
            {"ItemPrice", FieldType::Currency, 0, "", false, "Price", 1},
            {"ItemTaxed", FieldType::Boolean, 0, "", false, "Tax", 1},
            {"ItemTax", FieldType::Currency, 0, "", false, "Tax", 1},
            {"ItemTotal", FieldType::Currency, 0, "", false, "Item Total", 1},
        },
        {
            {"", "PONo;LineItem", Primary},
        });
    // Shipping
    add("Shipping", TableGroup::Main, 1,
        {
            {"SRNo", FieldType::Integer, 0, "", false, "Number", 1},
            {"SRDate", FieldType::Date, 0, "", false, "Date", 1},
            {"SRPrinted", FieldType::Boolean, 0, "", false, "", 1},
            {"BCustID", FieldType::Integer, 0, "", false, "Broker ID", 1},
            {"BContact", FieldType::String, 60, "", false, "Broker Contact", 1},
            {"BCompanyName", FieldType::String, 70, "", false, "Broker Company", 1},
            {"BPhone", FieldType::String, 21, "", false, "Broker Phone", 1},
            {"BFax", FieldType::String, 21, "", false, "Broker Fax", 1},
            {"BRefNo", FieldType::String, 20, "", false, "Broker Ref No", 1},
            {"PCustID", FieldType::Integer, 0, "", false, "Consignor ID", 1},
            {"PCompanyName", FieldType::String, 70, "", false, "Pickup Company", 1},
            {"PContact", FieldType::String, 50, "", false, "Pickup Contact", 1},
            {"PAddressLine1", FieldType::String, 50, "", false, "Pickup Address", 1},
            {"PCSZ", FieldType::String, 50, "", false, "Pickup CSZ", 1},
            {"PPhone", FieldType::String, 21, "", false, "Pickup Phone", 1},
            {"PFax", FieldType::String, 21, "", false, "Pickup Fax", 1},
            {"SCustID", FieldType::Integer, 0, "", false, "Ship To ID", 1},
            {"SCompanyName", FieldType::String, 70, "", false, "Ship To Company", 1},
            {"SContact", FieldType::String, 50, "", false, "Ship To Contact", 1},
            {"SAddressLine1", FieldType::String, 50, "", false, "Ship To Address", 1},
            {"SCSZ", FieldType::String, 50, "", false, "Ship To CSZ", 1},
            {"SCountry", FieldType::String, 50, "", false, "Ship To Country", 1},
            {"SPhone", FieldType::String, 21, "", false, "Ship To Phone", 1},
            {"SFax", FieldType::String, 21, "", false, "Ship To Fax", 1},
            {"ChargesTo", FieldType::String, 50, "", false, "Charges To", 1},
            {"Equipment", FieldType::Memo, 0, "", false, "", 1},
            {"Instructions", FieldType::Memo, 0, "", false, "", 1},
            {"SchedFor", FieldType::Date, 0, "", false, "Schedule For", 1},
            {"SalesPerson", FieldType::String, 30, "", false, "Sales Person", 1},
        },
        {});
    // Company
    add("Company", TableGroup::Main, 1,
        {
            {"CompID", FieldType::AutoInc, 0, "", false, "", 1},
            {"CompanyName", FieldType::String, 70, "", false, "Company Name", 1},
            {"Address1", FieldType::String, 45, "", false, "Address Line 1", 1},
            {"Address2", FieldType::String, 45, "", false, "Address Line 2", 1},
            {"Address3", FieldType::String, 45, "", false, "Address Line 3", 1},
            {"City", FieldType::String, 40, "", false, "", 1},
            {"State", FieldType::String, 2, "", false, "", 1},
            {"Zip", FieldType::String, 11, "", false, "", 1},
            {"Phone", FieldType::String, 21, "", false, "", 1},
            {"Fax", FieldType::String, 21, "", false, "", 1},
            {"Email", FieldType::String, 50, "", false, "", 1},
            {"CompanyCategory", FieldType::String, 20, "", false, "Category", 1},
        },
        {
            {"", "CompID", Primary},
            {"CompanyNameSI", "CompanyName", CaseInsensitive},
        });
    // MPubs
    add("MPubs", TableGroup::Main, 1,
        {
            {"MachID", FieldType::Integer, 0, "", false, "", 1},
            {"PubCode", FieldType::String, 10, "", false, "", 1},
            {"Book", FieldType::String, 1, "", false, "", 1},
            {"Web", FieldType::String, 1, "", false, "", 1},
        },
        {
            {"", "MachID;PubCode", Primary},
        });
    // Pubs
    add("Pubs", TableGroup::Main, 1,
        {
            {"PubCode", FieldType::String, 10, "", true, "Code", 1},
            {"PubDescription", FieldType::String, 60, "", false, "Publication", 1},
        },
        {});
    // Currency
    add("Currency", TableGroup::Main, 1,
        {
            {"Currency", FieldType::String, 4, "", true, "", 1},
            {"Exchange", FieldType::Float, 0, "", true, "Exchange Rate", 1},
        },
        {});
    // MachCode
    add("MachCode", TableGroup::Main, 1,
        {
            {"MCode", FieldType::String, 6, "", false, "Code", 1},
            {"Description", FieldType::String, 73, "", false, "", 1},
        },
        {});
    // Single-column value lists; widths follow the fields they feed.
    add("Salutate", TableGroup::Main, 1, {{"Salutation", FieldType::String, 4, "", false, "", 1}},
        {{"", "Salutation", Primary}});
    // One column that is also the whole primary key, so each value can be stored once. The key
    // carries only the Primary flag, so caseInsensitive() and descending() report false for it.
    // fileName() gives "ccats.dat", and findTable accepts "CCats", "ccats" or "CCATS.dat".
    add("CCats", TableGroup::Main, 1, {{"CustomerCategory", FieldType::String, 20, "", false, "", 1}},
        {{"", "CustomerCategory", Primary}});
    // A 60-character country column, the same width as Contacts.Country further down. As in each
    // single-column list here, the value itself is the primary key, so index("") and
    // index("PrimaryKey") both return this one entry.
    add("CCountry", TableGroup::Main, 1, {{"Country", FieldType::String, 60, "", false, "", 1}},
        {{"", "Country", Primary}});
    // The table and its only field share the name Manufacturer. findTable matches table names and
    // field() matches field names, so the two never collide. The label equals the name, so
    // displayLabel() gives "Manufacturer" either way.
    add("Manufacturer", TableGroup::Main, 1,
        {{"Manufacturer", FieldType::String, 30, "", false, "Manufacturer", 1}},
        {{"", "Manufacturer", Primary}});
    // At 250 characters, this is the widest of the single-column lists; the whole value forms the
    // primary key.
    add("Products", TableGroup::Main, 1, {{"Products", FieldType::String, 250, "", false, "Products", 1}},
        {{"", "Products", Primary}});
    // SGNew, SGUsed and SGOther share one layout: a 20-character column with its own field name.
    // displayLabel() returns their labels "New", "Used" and "Other" in place of the field names.
    add("SGNew", TableGroup::Main, 1, {{"SalesGroupNew", FieldType::String, 20, "", false, "New", 1}},
        {{"", "SalesGroupNew", Primary}});
    // Same layout as SGNew; only the field name and its label differ. fieldIndex("salesgroupused")
    // returns 0, because the match ignores case.
    add("SGUsed", TableGroup::Main, 1, {{"SalesGroupUsed", FieldType::String, 20, "", false, "Used", 1}},
        {{"", "SalesGroupUsed", Primary}});
    // fieldNames() for this table is the one-element list holding "SalesGroupOther".
    add("SGOther", TableGroup::Main, 1, {{"SalesGroupOther", FieldType::String, 20, "", false, "Other", 1}},
        {{"", "SalesGroupOther", Primary}});
    // CUser1 to CUser10 have identical layouts: one 60-character field named User, labelled "User"
    // and keyed on itself. Because the field name repeats, callers tell the ten lists apart only
    // by table name. findTable("cuser1.dat") strips the extension and matches this table
    // case-insensitively.
    add("CUser1", TableGroup::Main, 1, {{"User", FieldType::String, 60, "", false, "User", 1}},
        {{"", "User", Primary}});
    // index("User") returns nullptr here, because the only index is the primary and named look-ups
    // skip it; index("PrimaryKey") finds it.
    add("CUser2", TableGroup::Main, 1, {{"User", FieldType::String, 60, "", false, "User", 1}},
        {{"", "User", Primary}});
    // field("USER") finds the single field, since field() compares names without regard to case.
    add("CUser3", TableGroup::Main, 1, {{"User", FieldType::String, 60, "", false, "User", 1}},
        {{"", "User", Primary}});
    // autoIncField() returns nullptr, as the only field is a String.
    add("CUser4", TableGroup::Main, 1, {{"User", FieldType::String, 60, "", false, "User", 1}},
        {{"", "User", Primary}});
    // fileName() gives "cuser5.dat", the name toLower plus ".dat" yields for this table.
    add("CUser5", TableGroup::Main, 1, {{"User", FieldType::String, 60, "", false, "User", 1}},
        {{"", "User", Primary}});
    // primaryIndex() returns the entry whose field list holds just "User".
    add("CUser6", TableGroup::Main, 1, {{"User", FieldType::String, 60, "", false, "User", 1}},
        {{"", "User", Primary}});
    // The field's since value is 1, the same as the table's, so the layout holds it from the first
    // version.
    add("CUser7", TableGroup::Main, 1, {{"User", FieldType::String, 60, "", false, "User", 1}},
        {{"", "User", Primary}});
    // fileName() gives "cuser8.dat"; the layout is the same as CUser1's.
    add("CUser8", TableGroup::Main, 1, {{"User", FieldType::String, 60, "", false, "User", 1}},
        {{"", "User", Primary}});
    // fieldIndex("User") is 0 and fieldIndex of any other name is -1, as the layout has one field.
    add("CUser9", TableGroup::Main, 1, {{"User", FieldType::String, 60, "", false, "User", 1}},
        {{"", "User", Primary}});
    // findTable compares whole names, so "CUser1" never matches this table; only "CUser10" or
    // "cuser10.dat" in any case finds it.
    add("CUser10", TableGroup::Main, 1, {{"User", FieldType::String, 60, "", false, "User", 1}},
        {{"", "User", Primary}});
    // Two-column code lists.
    add("States", TableGroup::Main, 1,
        {{"State", FieldType::String, 2, "", false, "", 1},
         {"State_Name", FieldType::String, 40, "", false, "", 1}},
        {{"", "State", Primary}});
    // A code plus a description, keyed on the 10-character code. That width matches the SICCode
    // field of CustSics above, which pairs a CustID with a code in its own primary key.
    add("SICs", TableGroup::Main, 1,
        {{"SICCode", FieldType::String, 10, "", false, "", 1},
         {"SICDescription", FieldType::String, 80, "", false, "", 1}},
        {{"", "SICCode", Primary}});
    // The same code-and-description shape as SICs, with MUCode matching the 10-character MUCode of
    // CustMUsed above. Only the code column is in the primary key, so two codes may share a
    // description.
    add("MUsed", TableGroup::Main, 1,
        {{"MUCode", FieldType::String, 10, "", false, "", 1},
         {"MUDescription", FieldType::String, 80, "", false, "", 1}},
        {{"", "MUCode", Primary}});
    // Planner store. Resources carries the sales-person columns; the other layouts are ours.
    // Resources
    add("Resources", TableGroup::Schedule, 1,
        {
            {"ResourceID", FieldType::Integer, 0, "", true, "", 1},
            {"Description", FieldType::String, 250, "", false, "", 1},
            {"Notes", FieldType::Memo, 0, "", false, "", 1},
            {"ImageIndex", FieldType::Integer, 0, "", false, "", 1},
            {"ResourceActive", FieldType::Boolean, 0, "", false, "", 1},
            {"UserField0", FieldType::String, 100, "", false, "", 1},
            {"UserField1", FieldType::String, 100, "", false, "", 1},
            {"UserField2", FieldType::String, 100, "", false, "", 1},
            {"UserField3", FieldType::String, 100, "", false, "", 1},
            {"UserField4", FieldType::String, 100, "", false, "", 1},
            {"UserField5", FieldType::String, 100, "", false, "", 1},
            {"UserField6", FieldType::String, 100, "", false, "", 1},
            {"UserField7", FieldType::String, 100, "", false, "", 1},
            {"UserField8", FieldType::String, 100, "", false, "", 1},
            {"UserField9", FieldType::String, 100, "", false, "", 1},
            {"SPID", FieldType::String, 4, "", true, "ID", 1},
            {"SalesPerson", FieldType::String, 30, "", true, "Name", 1},
            {"Password", FieldType::String, 128, "", false, "", 1},
            {"SalesPersonEmail", FieldType::String, 60, "", false, "Email", 1},
        },
        {
            {"", "ResourceID", Primary},
            {"Descr_ndx", "Description", CaseInsensitive},
            {"SPID_ndx", "SPID", CaseInsensitive},
        });
    // Planner events, each keyed by its own RecordID and found per resource through ResourceSI,
    // ordered by StartTime. The defaults are strings as the layout states them ("False", "0",
    // "15"), not typed values. UID records version 3 while the table records 1, so a layout older
    // than version 3 has this table without that field. Version 3 equals kSchemaVersion, so this
    // build's layout includes it.
    add("Events", TableGroup::Schedule, 1,
        {
            {"RecordID", FieldType::Integer, 0, "", true, "", 1},
            {"ResourceID", FieldType::Integer, 0, "", true, "", 1},
            {"StartTime", FieldType::DateTime, 0, "", false, "Start", 1},
            {"EndTime", FieldType::DateTime, 0, "", false, "End", 1},
            {"Description", FieldType::String, 255, "", false, "", 1},
            {"Location", FieldType::String, 100, "", false, "", 1},
            {"Notes", FieldType::Memo, 0, "", false, "", 1},
            {"Category", FieldType::Integer, 0, "0", false, "", 1},
            {"AllDayEvent", FieldType::Boolean, 0, "False", false, "All Day", 1},
            {"AlarmSet", FieldType::Boolean, 0, "False", false, "Alarm", 1},
            {"AlarmAdvance", FieldType::Integer, 0, "15", false, "", 1},
            {"AlarmAdvanceType", FieldType::Integer, 0, "0", false, "", 1},
            {"SnoozeTime", FieldType::DateTime, 0, "", false, "", 1},
            {"RepeatCode", FieldType::Integer, 0, "0", false, "", 1},
            {"RepeatRangeEnd", FieldType::DateTime, 0, "", false, "", 1},
            {"CustomInterval", FieldType::Integer, 0, "0", false, "", 1},
            {"UserField0", FieldType::String, 100, "", false, "", 1},
            {"UserField1", FieldType::String, 100, "", false, "", 1},
            {"UserField2", FieldType::String, 100, "", false, "", 1},
            {"UserField3", FieldType::String, 100, "", false, "", 1},
            {"UserField4", FieldType::String, 100, "", false, "", 1},
            {"UserField5", FieldType::String, 100, "", false, "", 1},
            {"UserField6", FieldType::String, 100, "", false, "", 1},
            {"UserField7", FieldType::String, 100, "", false, "", 1},
            {"UserField8", FieldType::String, 100, "", false, "", 1},
            {"UserField9", FieldType::String, 100, "", false, "", 1},
            // The identity a calendar file gave the event; empty for our own (see the iCalendar export).
            {"UID", FieldType::String, 255, "", false, "", 3},
        },
        {
            {"", "RecordID", Primary},
            {"ResourceSI", "ResourceID;StartTime", 0},
        });
    // Follows the Events pattern: RecordID is the primary key and ResourceSI orders a resource's
    // tasks by DueDate. UID again records version 3. Complete defaults to "False", and Priority
    // and Category default to "0".
    add("Tasks", TableGroup::Schedule, 1,
        {
            {"RecordID", FieldType::Integer, 0, "", true, "", 1},
            {"ResourceID", FieldType::Integer, 0, "", true, "", 1},
            {"Complete", FieldType::Boolean, 0, "False", false, "", 1},
            {"Description", FieldType::String, 255, "", false, "", 1},
            {"Details", FieldType::Memo, 0, "", false, "", 1},
            {"CreatedOn", FieldType::DateTime, 0, "", false, "Created", 1},
            {"Priority", FieldType::Integer, 0, "0", false, "", 1},
            {"Category", FieldType::Integer, 0, "0", false, "", 1},
            {"CompletedOn", FieldType::DateTime, 0, "", false, "Completed", 1},
            {"DueDate", FieldType::DateTime, 0, "", false, "Due", 1},
            {"UserField0", FieldType::String, 100, "", false, "", 1},
            {"UserField1", FieldType::String, 100, "", false, "", 1},
            {"UserField2", FieldType::String, 100, "", false, "", 1},
            {"UserField3", FieldType::String, 100, "", false, "", 1},
            {"UserField4", FieldType::String, 100, "", false, "", 1},
            {"UserField5", FieldType::String, 100, "", false, "", 1},
            {"UserField6", FieldType::String, 100, "", false, "", 1},
            {"UserField7", FieldType::String, 100, "", false, "", 1},
            {"UserField8", FieldType::String, 100, "", false, "", 1},
            {"UserField9", FieldType::String, 100, "", false, "", 1},
            {"UID", FieldType::String, 255, "", false, "", 3},
        },
        {
            {"", "RecordID", Primary},
            {"ResourceSI", "ResourceID;DueDate", 0},
        });
    // Planner contacts keyed by RecordID. ResourceSI lists a resource's contacts by last name,
    // then first name, and unlike the ResourceSI of Events and Tasks it carries CaseInsensitive.
    // Every field records version 1, and there is no UID field. The field named Company is
    // unrelated to the Company table as far as findTable and field() are concerned.
    add("Contacts", TableGroup::Schedule, 1,
        {
            {"RecordID", FieldType::Integer, 0, "", true, "", 1},
            {"ResourceID", FieldType::Integer, 0, "", true, "", 1},
            {"FirstName", FieldType::String, 50, "", false, "First Name", 1},
            {"LastName", FieldType::String, 50, "", false, "Last Name", 1},
            {"Title", FieldType::String, 50, "", false, "", 1},
            {"Company", FieldType::String, 70, "", false, "", 1},
            {"JobPosition", FieldType::String, 30, "", false, "Position", 1},
            {"Address", FieldType::String, 100, "", false, "", 1},
            {"City", FieldType::String, 50, "", false, "", 1},
            {"State", FieldType::String, 25, "", false, "", 1},
            {"Zip", FieldType::String, 11, "", false, "", 1},
            {"Country", FieldType::String, 60, "", false, "", 1},
            {"Phone1", FieldType::String, 25, "", false, "", 1},
            {"Phone2", FieldType::String, 25, "", false, "", 1},
            {"Phone3", FieldType::String, 25, "", false, "", 1},
            {"Phone4", FieldType::String, 25, "", false, "", 1},
            {"Email", FieldType::String, 100, "", false, "", 1},
            {"Notes", FieldType::Memo, 0, "", false, "", 1},
            {"Category", FieldType::Integer, 0, "0", false, "", 1},
            {"UserField0", FieldType::String, 100, "", false, "", 1},
            {"UserField1", FieldType::String, 100, "", false, "", 1},
            {"UserField2", FieldType::String, 100, "", false, "", 1},
            {"UserField3", FieldType::String, 100, "", false, "", 1},
            {"UserField4", FieldType::String, 100, "", false, "", 1},
            {"UserField5", FieldType::String, 100, "", false, "", 1},
            {"UserField6", FieldType::String, 100, "", false, "", 1},
            {"UserField7", FieldType::String, 100, "", false, "", 1},
            {"UserField8", FieldType::String, 100, "", false, "", 1},
            {"UserField9", FieldType::String, 100, "", false, "", 1},
        },
        {
            {"", "RecordID", Primary},
            {"ResourceSI", "ResourceID;LastName;FirstName", CaseInsensitive},
        });
    // Last number issued per planner record kind; one row.
    add("RecordIDS", TableGroup::Schedule, 1,
        {
            {"ResourceID", FieldType::Integer, 0, "0", false, "", 1},
            {"EventID", FieldType::Integer, 0, "0", false, "", 1},
            {"TaskID", FieldType::Integer, 0, "0", false, "", 1},
            {"ContactID", FieldType::Integer, 0, "0", false, "", 1},
            // Names this schedule store in the identities of its events and tasks in calendar files.
            {"StoreID", FieldType::String, 40, "", false, "", 3},
        },
        {});
    // Sales persons of older databases, copied into Resources by the update tool.
    add("Staff", TableGroup::Legacy, 1,
        {
            {"SPID", FieldType::String, 4, "", false, "ID", 1},
            {"SalesPerson", FieldType::String, 30, "", false, "Name", 1},
            {"Password", FieldType::String, 10, "", false, "", 1},
            {"SalesPersonEmail", FieldType::String, 60, "", false, "Email", 1},
        },
        {});
}

}  // namespace trelvax::detail
