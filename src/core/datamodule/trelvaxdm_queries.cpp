// The queries of the data module, written once for both stores.
#include "trelvaxdm.h"
#include "wantedmatching.h"

namespace trelvax {

// Builds each query view of the module from the database dialect. The row key, the true literal
// and the sort terms come from the dialect, so one SQL text serves both stores. The query helper
// creates the named view and stores it in the given member. It then sets the SQL, the tables the
// result draws on and, if given, the base table that edits are written to.
void TTrelvaxDM::defineQueries() {
    const Dialect& d = m_db->dialect();
    const QString rk = d.rowKey();
    const QString yes = d.boolLiteral(true);
    auto text = [&](const QString& col) { return d.orderTerm(col, true, false, false); };
    auto query = [this](DataView*& member, const char* name, const QString& sql, const QStringList& types,
                        const QString& base = {}) {
        member = makeView(QString::fromLatin1(name));
        member->setQuery(sql, types, base);
        return member;
    };

    // Quotes of the current contact with the equipment quoted; edits go to the quote rows.
    const QString custMach =
        u"SELECT C."_qs + rk +
        u" AS _rk, B.STOCKNO, B.MCODE, B.CATEGORY, B.SUBCATEGORY, B.SUBCATSORT, B.MACHDESCRIP, "
        u"B.MANUFACTURER, "
        "B.MODEL, B.SERIALNO, B.CONDITION, B.STATUS, B.AGE, B.ASKINGPRICE, B.PURCHASEPRICE, B.PURCHASEDFROM, "
        "B.PURCHASEDATE, B.JOINTVENTUREWITH, B.JOINTVENTUREPERCENT, B.LOCATION, B.DELIVERYCOST, C.CUSTID, "
        "C.MACHID, "
        "C.DOCFILENAME, C.SALESPERSON, C.QUOTEDATE, C.QUOTEAMOUNT, C.CALLBACK FROM CUSTOMER A, %1 B, QUOTES "
        "C "
        "WHERE (A.CUSTID = :CUSTID) AND (A.CUSTID = C.CUSTID) AND (B.MACHID = C.MACHID) ORDER BY "_qs +
        descTerm(u"C.QUOTEDATE"_qs);
    // %1 is filled with MACHINE for the inventory and with MACHSOLD for the history, so both quote
    // lists share one SQL text. Both take the same CUSTID parameter and both write back to Quotes.
    query(m_CustMachSQL, "CustMachSQL", custMach.arg(u"MACHINE"_qs), {u"Quotes"_qs, u"Machine"_qs},
          u"Quotes"_qs);
    query(m_CustSMachSQL, "CustSMachSQL", custMach.arg(u"MACHSOLD"_qs), {u"Quotes"_qs, u"MachSold"_qs},
          u"Quotes"_qs);
    // Binds :CUSTID to CustTB's CustID, so each query follows the current contact.
    m_CustMachSQL->bindParam(u"CUSTID"_qs, m_CustTB, u"CustID"_qs);
    m_CustSMachSQL->bindParam(u"CUSTID"_qs, m_CustTB, u"CustID"_qs);

    // The quotes of one piece of equipment with the contact quoted. CUSTNAME wraps each part in
    // COALESCE because || with a NULL operand gives NULL. For example, FNAME 'Ann' with LNAME NULL
    // gives 'Ann ' rather than an empty name.
    const QString machCust =
        u"SELECT C."_qs + rk +
        u" AS _rk, A.CUSTID, COALESCE(A.FNAME, '') || ' ' || COALESCE(A.LNAME, '') AS CUSTNAME, "
        u"A.COMPANYNAME, "
        "A.DIVISION, A.ADDRESS1, A.ADDRESS2, A.ADDRESS3, A.CITY, A.STATE, A.ZIP, A.COUNTRY, A.PHONE, A.FAX, "
        "A.EMAIL, "
        "A.LASTCONTACT, A.NEXTCONTACT, A.CUSTOMERCATEGORY, A.ALTPHONE, A.MOBILEPHONE, A.PAGER, "
        "A.ASSISTANTNAME, "
        "A.ASSISTANTPHONE, C.MACHID, C.DOCFILENAME, C.SALESPERSON, C.QUOTEDATE, C.QUOTEAMOUNT, C.CALLBACK "
        "FROM CUSTOMER A, %1 B, QUOTES C WHERE (B.MACHID = :MACHID) AND (A.CUSTID = C.CUSTID) AND "
        "(B.MACHID = C.MACHID) ORDER BY "_qs +
        descTerm(u"C.QUOTEDATE"_qs);
    query(m_MachCustSQL, "MachCustSQL", machCust.arg(u"MACHINE"_qs), {u"Quotes"_qs, u"Customer"_qs},
          u"Quotes"_qs);
    query(m_SMachCustSQL, "SMachCustSQL", machCust.arg(u"MACHSOLD"_qs), {u"Quotes"_qs, u"Customer"_qs},
          u"Quotes"_qs);
    for (DataView* v : {m_MachCustSQL, m_SMachCustSQL}) {
        // CUSTNAME is an expression, not a table column, so its type, width and caption are set
        // here. The loop also binds :MACHID to MachTB's MachID for both the inventory and the
        // history query.
        v->setColumnType(u"CUSTNAME"_qs, FieldType::String, 51, u"Customer Name"_qs);
        v->bindParam(u"MACHID"_qs, m_MachTB, u"MachID"_qs);
    }

    // The quote rows of one contact and one piece of equipment (the quote editor sets both).
    query(m_Mny2MnySQL, "Mny2MnySQL",
          u"SELECT "_qs + rk +
              u" AS _rk, CUSTID, MACHID, DOCFILENAME, SALESPERSON, QUOTEAMOUNT, NOTE, QUOTEDATE, CALLBACK, "
              u"COMPID "
              "FROM QUOTES WHERE (CUSTID = :CUSTID) AND (MACHID = :MACHID)"_qs,
          {u"Quotes"_qs}, u"Quotes"_qs);

    // Lists the web-listed equipment of one category (:cat), with the folder of that category from
    // Cats. It has no row key and no base table.
    query(
        m_SubCatSQL, "SubCatSQL",
        u"SELECT D.MachID, D.StockNo, D.Category, D.SubCategory, D.MachDescrip, D.IndepthDescrip, "
        u"D.EquipedWith, "
        "D.Manufacturer, D.Model, D.SerialNo, D.Status, D.AskingPrice, D.Age, D.SubCatSort, D.AdLine, D1.Dir "
        "FROM Machine D, Cats D1 WHERE (D.Category = :cat) AND (D.WebGen = "_qs +
            yes + u") AND (D1.Category = D.Category) ORDER BY "_qs + text(u"D.Category"_qs) + u", "_qs +
            text(u"D.SubCategory"_qs) + u", "_qs + text(u"D.SubCatSort"_qs),
        {u"Machine"_qs, u"Cats"_qs});
    // DISTINCT rows are ordered outside, where the server accepts any sort expression.
    query(m_IndexSQL, "IndexSQL",
          u"SELECT * FROM (SELECT DISTINCT D.Category, D1.Dir FROM Machine D, Cats D1 WHERE (D.WebGen = "_qs +
              yes + u") AND (D1.Category = D.Category)) x ORDER BY "_qs + text(u"x.Category"_qs) + u", "_qs +
              text(u"x.Dir"_qs),
          {u"Cats"_qs});

    // Shared by the two quote lists below. They select the same columns and differ only in the key
    // they filter on: :ct for a contact, :mh for equipment.
    const QString quoteCols =
        u"CustID, MachID, DocFileName, SalesPerson, QuoteAmount, Note, QuoteDate, CallBack, Done, CompID"_qs;
    query(m_DelCustQuoteSQL, "DelCustQuoteSQL",
          u"SELECT "_qs + rk + u" AS _rk, "_qs + quoteCols + u" FROM Quotes WHERE (CustID = :ct)"_qs,
          {u"Quotes"_qs}, u"Quotes"_qs);
    query(m_DelMachQuoteSQL, "DelMachQuoteSQL",
          u"SELECT "_qs + rk + u" AS _rk, "_qs + quoteCols + u" FROM Quotes WHERE (MachID = :mh)"_qs,
          {u"Quotes"_qs}, u"Quotes"_qs);
    // Builds the column lists from the table definitions and quotes each name through the dialect.
    // NewMachSQL, NewCustSQL and CatalogSQL then name every column explicitly rather than using *.
    QStringList machCols, custCols;
    for (const FieldDef& f : findTable(u"Machine")->fields) machCols << d.ident(f.name);
    for (const FieldDef& f : findTable(u"Customer")->fields) custCols << d.ident(f.name);
    query(m_NewMachSQL, "NewMachSQL",
          u"SELECT "_qs + rk + u" AS _rk, "_qs + machCols.join(u", "_qs) +
              u" FROM Machine WHERE (MachID = :mid)"_qs,
          {u"Machine"_qs}, u"Machine"_qs);
    // Uses the same outer-SELECT ordering as IndexSQL, because the rows are DISTINCT.
    query(m_NewSpecsSQL, "NewSpecsSQL",
          u"SELECT * FROM (SELECT DISTINCT MachID, Spec_No, Specification, Description FROM Specs WHERE "
          u"(MachID = :mid)) x "
          "ORDER BY x.MachID, x.Spec_No, "_qs +
              text(u"x.Specification"_qs) + u", "_qs + text(u"x.Description"_qs),
          {u"Specs"_qs});
    query(m_NewCustSQL, "NewCustSQL",
          u"SELECT "_qs + rk + u" AS _rk, "_qs + custCols.join(u", "_qs) +
              u" FROM Customer WHERE (CustID = :cid)"_qs,
          {u"Customer"_qs}, u"Customer"_qs);

    // Pick lists of the values already used.
    auto distinct = [&](DataView*& member, const char* name, const char* column, const char* tableName) {
        // Example: the Condition call yields SELECT * FROM (SELECT DISTINCT Condition FROM Machine
        // WHERE Condition IS NOT NULL) x ORDER BY the text term of x.Condition. NULLs are left
        // out, so no empty entry appears in the list.
        const QString col = QString::fromLatin1(column);
        query(member, name,
              u"SELECT * FROM (SELECT DISTINCT "_qs + col + u" FROM "_qs + QString::fromLatin1(tableName) +
                  u" WHERE "_qs + col + u" IS NOT NULL) x ORDER BY "_qs + text(u"x."_qs + col),
              {QString::fromLatin1(tableName)});
    };
    distinct(m_SCSortSQL, "SCSortSQL", "SubCatSort", "Machine");
    distinct(m_ConditionSQL, "ConditionSQL", "Condition", "Machine");
    distinct(m_LocationSQL, "LocationSQL", "Location", "Machine");
    distinct(m_BurlSQL, "BurlSQL", "BrochureURL", "Machine");
    // The invoice and purchase-order lists use the same column names but read separate tables.
    // Each pair therefore gets its own view.
    distinct(m_ISMethodSQL, "ISMethodSQL", "SMethod", "Invoice");
    distinct(m_IFOBSQL, "IFOBSQL", "SFOB", "Invoice");
    distinct(m_ISTermsSQL, "ISTermsSQL", "STerms", "Invoice");
    distinct(m_PSMethodSQL, "PSMethodSQL", "SMethod", "Po");
    distinct(m_PFOBSQL, "PFOBSQL", "SFOB", "Po");
    distinct(m_PSTermsSQL, "PSTermsSQL", "STerms", "Po");

    // With no cost rows, SUM gives NULL rather than 0. The Total column is declared Currency
    // because an aggregate brings no table type with it.
    query(m_TotalCostsSQL, "TotalCostsSQL",
          u"SELECT SUM(D.Amount) AS Total FROM Costs D WHERE D.MachID = :MachID"_qs, {});
    m_TotalCostsSQL->setColumnType(u"Total"_qs, FieldType::Currency);
    m_TotalCostsSQL->bindParam(u"MachID"_qs, m_MachTB, u"MachID"_qs);

    // A cost may belong to equipment in either the inventory or the history. Both tables are
    // LEFT-joined and COALESCE takes whichever one matched. The inner join to Expenses drops costs
    // whose ExpID has no expense row. The date range :DS to :DE includes both ends and is not
    // bound to a master here.
    query(m_JobCostsSQL, "JobCostsSQL",
          u"SELECT c.ExpDate, c.CostDescrip, c.Amount, e.ExpDescrip, c.MachID, "
          "COALESCE(m.StockNo, s.StockNo) AS StockOrder, COALESCE(m.MachDescrip, s.MachDescrip) AS Title, "
          "COALESCE(m.JointVenturePercent, s.JointVenturePercent) AS Percent "
          "FROM Costs c LEFT OUTER JOIN Machine m ON (c.MachID = m.MachID) "
          "LEFT OUTER JOIN MachSold s ON (c.MachID = s.MachID) JOIN Expenses e ON (c.ExpID = e.ExpID) "
          "WHERE (c.ExpDate >= :DS) AND (c.ExpDate <= :DE) ORDER BY "_qs +
              text(u"COALESCE(m.StockNo, s.StockNo)"_qs),
          {u"Costs"_qs, u"Expenses"_qs});
    // StockOrder, Title and Percent are COALESCE expressions, so they get their types here.
    m_JobCostsSQL->setColumnType(u"StockOrder"_qs, FieldType::String, 20);
    m_JobCostsSQL->setColumnType(u"Title"_qs, FieldType::String, 120);
    m_JobCostsSQL->setColumnType(u"Percent"_qs, FieldType::Float);

    // twoSums picks the columns: SumTax and SumTotal for line items, or SumPrice for equipment
    // items. The parameter name also serves as the master's column name, so :InvoiceNo is bound to
    // InvoiceTB.InvoiceNo and :PONo to POTB.PONo.
    auto totals = [&](DataView*& member, const char* name, const QString& sql, const char* param,
                      DataView* source, bool twoSums) {
        query(member, name, sql, {});
        if (twoSums) {
            member->setColumnType(u"SumTax"_qs, FieldType::Currency);
            member->setColumnType(u"SumTotal"_qs, FieldType::Currency);
        } else {
            member->setColumnType(u"SumPrice"_qs, FieldType::Currency);
        }
        member->bindParam(QString::fromLatin1(param), source, QString::fromLatin1(param));
    };
    totals(m_InvLineTotSQL, "InvLineTotSQL",
           u"SELECT SUM(D1.ItemTax) AS SumTax, SUM(D1.ItemTotal) AS SumTotal FROM Invoice D, LineItem D1 "
           "WHERE (D.InvoiceNo = :InvoiceNo) AND (D1.InvoiceNo = D.InvoiceNo)"_qs,
           "InvoiceNo", m_InvoiceTB, true);
    totals(m_InvMachTotSQL, "InvMachTotSQL",
           u"SELECT SUM(D1.Price) AS SumPrice FROM Invoice D, InvMachItem D1 "
           "WHERE (D.InvoiceNo = :InvoiceNo) AND (D1.InvoiceNo = D.InvoiceNo)"_qs,
           "InvoiceNo", m_InvoiceTB, false);
    totals(m_POLineTotSQL, "POLineTotSQL",
           u"SELECT SUM(D1.ItemTax) AS SumTax, SUM(D1.ItemTotal) AS SumTotal FROM Po D, POExpItem D1 "
           "WHERE (D.PONo = :PONo) AND (D1.PONo = D.PONo)"_qs,
           "PONo", m_POTB, true);
    totals(
        m_POMachTotSQL, "POMachTotSQL",
        u"SELECT SUM(D1.Price) AS SumPrice FROM Po D, POMachItem D1 WHERE (D.PONo = :PONo) AND (D1.PONo = D.PONo)"_qs,
        "PONo", m_POTB, false);

    // The activities list: open quotes between two dates, with the contact and equipment quoted.
    query(
        m_QuotesSQL, "QuotesSQL",
        u"SELECT q."_qs + rk +
            u" AS _rk, q.CustID, q.MachID, q.DocFileName, q.SalesPerson, q.QuoteAmount, q.Note, q.QuoteDate, "
            "q.CallBack, q.Done, q.CompID, c.CompanyName, c.Fname AS CustFName, c.Lname AS CustLName, "
            "c.Phone, "
            "c.Email, m.StockNo, m.MachDescrip, m.MCode, m.Category, m.SubCategory AS Subcategory "
            "FROM Quotes q LEFT JOIN Customer c ON (c.CustID = q.CustID) LEFT JOIN Machine m ON (m.MachID = "
            "q.MachID) "
            "WHERE q.QuoteDate >= :adf AND q.QuoteDate <= :adt ORDER BY "_qs +
            descTerm(u"q.QuoteDate"_qs) + u", "_qs + descTerm(u"q.CustID"_qs),
        {u"Quotes"_qs, u"Customer"_qs}, u"Quotes"_qs);
    // The joined Customer and Machine columns are typed and captioned one by one. Their values are
    // NULL when the quote's contact or equipment has no matching row, because both joins are LEFT
    // joins.
    m_QuotesSQL->setColumnType(u"CompanyName"_qs, FieldType::String, 70, u"Company Name"_qs);
    m_QuotesSQL->setColumnType(u"CustFName"_qs, FieldType::String, 25, u"First Name"_qs);
    m_QuotesSQL->setColumnType(u"CustLName"_qs, FieldType::String, 25, u"Last Name"_qs);
    m_QuotesSQL->setColumnType(u"Email"_qs, FieldType::String, 40);
    m_QuotesSQL->setColumnType(u"StockNo"_qs, FieldType::String, 20, u"Stock Number"_qs);
    m_QuotesSQL->setColumnType(u"MachDescrip"_qs, FieldType::String, 20, u"Machine"_qs);
    m_QuotesSQL->setColumnType(u"MCode"_qs, FieldType::String, 6, u"Code"_qs);
    m_QuotesSQL->setColumnType(u"Category"_qs, FieldType::String, 45);
    m_QuotesSQL->setColumnType(u"Subcategory"_qs, FieldType::String, 60);
    // Computed per row on the client. For example, CustFName 'Ann' and CustLName 'Lee' give 'Ann
    // Lee'.
    m_QuotesSQL->addCalculated(
        u"CustName"_qs, FieldType::String,
        [](const RecordRef& r) { return QVariant(r.text(u"CustFName"_qs) + u' ' + r.text(u"CustLName"_qs)); },
        u"Contact Name"_qs, 50);
    // Leaves out quotes marked Done. The date parameters adf and adt are left unbound here.
    m_QuotesSQL->setCriteria({{u"Done"_qs, Criterion::IsNotTrue, {}}});

    // Every contact by company, read-only.
    m_CustSQL = makeView(u"CustSQL"_qs);
    // A table view rather than SQL: all contacts in CNameSI order, set read-only so that no grid
    // can edit through it.
    m_CustSQL->setTable(u"Customer"_qs);
    m_CustSQL->setOrder(u"CNameSI"_qs);
    m_CustSQL->setReadOnly(true);

    // The inner join to MPubs keeps only equipment listed in publication :pub. Age is the one sort
    // term built with a different last dialect flag than the text helper uses.
    query(m_AdListSQL, "AdListSQL",
          u"SELECT m.MachID, m.StockNo, m.Category, m.SubCategory, m.MachDescrip, m.Manufacturer, m.Model, "
          u"m.Age, "
          "m.AskingPrice, m.SerialNo, m.Location, m.AdLine, m.IndepthDescrip, m.EquipedWith, m.MCode, "
          "m.Condition, "
          "p.Book, p.Web, c.Dir FROM Machine m INNER JOIN MPubs p ON (m.MachID = p.MachID) "
          "JOIN Cats c ON (m.Category = c.Category) WHERE p.PubCode = :pub ORDER BY "_qs +
              text(u"m.Category"_qs) + u", "_qs + text(u"m.SubCategory"_qs) + u", "_qs +
              text(u"m.Manufacturer"_qs) + u", "_qs + d.orderTerm(u"m.Age"_qs, true, false, true),
          {u"Machine"_qs, u"MPubs"_qs, u"Cats"_qs});
    // Linked to AdListSQL by MachID, so the spec rows follow the ad row that is current.
    m_AdListSpecsTB = makeView(u"AdListSpecsTB"_qs);
    m_AdListSpecsTB->setTable(u"Specs"_qs);
    m_AdListSpecsTB->setOrder(u"PrimaryKey"_qs);
    m_AdListSpecsTB->setMaster(m_AdListSQL, {{u"MachID"_qs, u"MachID"_qs}});

    // Open wanteds that match the current equipment, and equipment that matches the current wanted.
    query(m_MatchMachSQL, "MatchMachSQL", matchMachSql(d, MatchBasis::CategorySubcategoryManufacturer),
          {u"Wanted"_qs});
    // Requester is declared with the same width and caption as the WantedTB column of that name.
    m_MatchMachSQL->setColumnType(u"Requester"_qs, FieldType::String, 100, u"Company"_qs);
    query(m_MatchWantedSQL, "MatchWantedSQL", matchWantedSql(d, MatchBasis::CategorySubcategoryManufacturer),
          {u"Machine"_qs});
    // Selected is not stored in the database. Each row asks its own view whether its key is
    // selected, which gives the Quote check column.
    m_MatchWantedSQL->addCalculated(
        u"Selected"_qs, FieldType::Boolean,
        [](const RecordRef& r) { return QVariant(r.view().isSelected(r.key())); }, u"Quote"_qs);
    // Each match query takes its four parameters from the current row of the opposite list. The
    // machine match reads MachTB; the wanted match reads WantedTB.
    for (const char* p : {"Category", "SubCategory", "Manufacturer", "MCode"}) {
        m_MatchMachSQL->bindParam(QString::fromLatin1(p), m_MachTB, QString::fromLatin1(p));
        m_MatchWantedSQL->bindParam(QString::fromLatin1(p), m_WantedTB, QString::fromLatin1(p));
    }

    // Selects every Machine column of the web-listed equipment, in category, subcategory, sort-key
    // and ad-line order.
    query(m_CatalogSQL, "CatalogSQL",
          u"SELECT "_qs + machCols.join(u", "_qs) + u" FROM Machine WHERE WebGen = "_qs + yes +
              u" ORDER BY "_qs + text(u"Category"_qs) + u", "_qs + text(u"SubCategory"_qs) + u", "_qs +
              text(u"SubCatSort"_qs) + u", "_qs + text(u"AdLine"_qs),
          {u"Machine"_qs});
    // The shared column list of both Status 'J' reports.
    const QString jv =
        u"SELECT StockNo, MachDescrip, Status, JointVentureWith, JointVenturePercent, PurchasePrice, "
        "AskingPrice, Location, SerialNo, PurchaseDate"_qs;
    query(m_JVRepSQL, "JVRepSQL",
          jv + u" FROM Machine WHERE Status = 'J' ORDER BY "_qs + text(u"JointVentureWith"_qs) + u", "_qs +
              text(u"StockNo"_qs),
          {u"Machine"_qs});
    // The second report adds MCode, Category and SubCategory. Within each JointVentureWith value
    // it sorts by those columns instead of by StockNo.
    query(m_JVRep2SQL, "JVRep2SQL",
          jv + u", MCode, Category, SubCategory FROM Machine WHERE Status = 'J' ORDER BY "_qs +
              text(u"JointVentureWith"_qs) + u", "_qs + text(u"MCode"_qs) + u", "_qs + text(u"Category"_qs) +
              u", "_qs + text(u"SubCategory"_qs),
          {u"Machine"_qs});
}

}  // namespace trelvax
