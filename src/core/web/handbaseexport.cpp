/*
 * Writes the customer, machine, quote, specification and subcategory tables as CSV files into the
 * PDB folder, one file per entry of a fixed list. Each entry names a table and its columns as
 * pairs of database field and CSV header. HandbaseRows turns an entry into one SELECT, ordered by
 * the primary key and then the row key, and hands the rows to CsvWriter one at a time, converting
 * each value by the field's declared type. run stops at the first file that fails, and the files
 * written before it stay.
 */
#include "handbaseexport.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

#include "csvwriter.h"
#include "database.h"
#include "listingfiles.h"
#include "rowsource.h"
#include "sqlvalue.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {
namespace {

// The rows of one table with the file's columns, in the table's primary order.
class HandbaseRows : public RowSource {
public:
    HandbaseRows(Database& db, const HandbaseExport::File& file) : m_query(db.sql()) {
        const Dialect& d = db.dialect();
        const TableDef* table = findTable(QString::fromLatin1(file.table));
        QStringList select;
        for (const HandbaseExport::Column& c : file.columns) {
            const QString field = QString::fromLatin1(c.field);
            const FieldDef* f = table ? table->field(field) : nullptr;
            // An unknown table or field still gives a column, typed as text, so the number of
            // columns always matches the entry's list.
            const FieldType type = f ? f->type : FieldType::String;
            m_types.append(type);
            m_columns.append({QString::fromLatin1(c.header), QString::fromLatin1(c.header), type, true});
            // The dialect quotes each field, one select item per entry, so a field listed twice is
            // selected twice and fills two columns, in the list's order.
            select << d.ident(field);
        }
        QStringList order;
        if (table)
            if (const IndexDef* pk = table->primaryIndex())
                for (const QString& f : pk->fields) order << d.ident(f);
        // The row key always closes the order, so rows with equal key values, or a table without a
        // primary index, still come out in a fixed order.
        order << d.rowKey();
        m_sql = u"SELECT "_qs + select.join(u", "_qs) + u" FROM "_qs +
                d.ident(QString::fromLatin1(file.table)) + u" ORDER BY "_qs + order.join(u", "_qs);
    }

    QList<ExportColumn> columns() const override { return m_columns; }
    bool next() override {
        // The query runs on the first call, so building the rows costs nothing until CsvWriter
        // reads them. A failed exec keeps its message for error() and yields no rows.
        if (!m_started) {
            m_started = true;
            m_query.setForwardOnly(true);
            if (!m_query.exec(m_sql)) {
                m_error = m_query.lastError().text();
                return false;
            }
        }
        return m_query.next();
    }
    // Columns are read by position, which matches the select list built in the constructor.
    QVariant value(int column) const override { return fromStore(m_types[column], m_query.value(column)); }
    QString error() const override { return m_error; }

private:
    QSqlQuery m_query;
    QString m_sql;
    QList<ExportColumn> m_columns;
    QList<FieldType> m_types;
    bool m_started = false;
    QString m_error;
};

}  // namespace

// The list is built once, on the first call. Some fields appear more than once, some with an empty
// header; each entry still becomes its own column.
const QList<HandbaseExport::File>& HandbaseExport::files() {
    static const QList<File> list = {
        {"customer.csv",
         "Customer",
         {{"CustID", "CustID"},
          {"CompanyName", "Company Name"},
          {"Fname", "First Name"},
          {"Lname", "Last Name"},
          {"Address1", "Address"},
          {"City", "City"},
          {"State", "State"},
          {"Zip", "Zip"},
          {"Phone", "Phone"},
          {"MobilePhone", "Mobile Phone"},
          {"Email", "Email"},
          {"WebsiteURL", "Website"},
          {"CompID", ""},
          {"CustomerCategory", "Category"},
          {"CustomerSICs", "Industry"},
          {"CustomerMachUsed", "Machines Used"},
          {"CustomerMfgUsed", "Manufacturers Used"},
          {"Products", "Products"},
          {"CompID", ""},
          {"Notes", "Notes"},
          {"CompID", ""},
          {"CompID", "Quoted"}}},
        {"machine.csv",
         "Machine",
         {{"MachID", "MachID"},
          {"StockNo", "Stock #"},
          {"MachDescrip", "Machine Description"},
          {"Category", "Category"},
          {"SubCategory", "Subcategory"},
          {"SubCatSort", "Subcategory Sort"},
          {"Status", "Status"},
          {"Manufacturer", "Manufacturer"},
          {"Model", "Model"},
          {"SerialNo", "Serial Number"},
          {"Age", "Age"},
          {"IndepthDescrip", "Indepth Description"},
          {"CompSoldID", "Specifications"},
          {"EquipedWith", "Equipped With"},
          {"PurchasePrice", "Purchase Price"},
          {"AskingPrice", "Selling Price"},
          {"Condition", "Condition"},
          {"Location", "Location"},
          {"CompSoldID", ""},
          {"JointVentureWith", "Joint Venture With"},
          {"JointVenturePercent", "Percent Ownership"},
          {"CompSoldID", ""},
          {"YouTubeEmbedded", "URL"},
          {"CompSoldID", ""},
          {"CompSoldID", "Quoted"}}},
        {"quotes.csv",
         "Quotes",
         {{"CustID", "CustID"},
          {"MachID", "MachID"},
          {"QuoteDate", "Quote Date"},
          {"CompID", "Machine Quoted"},
          {"QuoteAmount", "Quote Amount"},
          {"CompID", "Company Name"},
          {"CompID", "First Name"},
          {"CompID", "Last Name"},
          {"SalesPerson", "Sales Person"},
          {"Note", "Note"}}},
        {"specifications.csv",
         "Specs",
         {{"MachID", "MachID"},
          {"Spec_No", "Order"},
          {"Specification", "Specification"},
          {"Description", "Value"}}},
        {"categories.csv",
         "Subcats",
         {{"Category", "Category"}, {"SubCategory", "Subcategory"}, {"MCode", "UMCC"}}},
    };
    return list;
}

bool HandbaseExport::run() {
    const QString dir = m_dm.home().path(u"PDB"_qs);
    // A missing PDB folder is created first; if that fails, no file is written.
    if (!ListingFiles::ensureDir(m_ui, dir, u"PDB subdirectory created"_qs)) {
        m_ui.appMessage(u"Cannot create the folder "_qs + QDir::toNativeSeparators(dir), MsgKind::Error);
        return false;
    }
    BusyCursor busy(m_ui);
    for (const File& f : files()) {
        HandbaseRows rows(m_dm.database(), f);
        CsvWriter w;
        // Each file is written whole before the next table is read. On a failure the writer's
        // message is shown and the remaining files are skipped.
        if (!w.writeFile(rows, dir + u'/' + QString::fromLatin1(f.name), &m_ui)) {
            m_ui.appMessage(w.error(), MsgKind::Error);
            return false;
        }
    }
    // The folder is named only after every file has been written.
    m_ui.appMessage(u"CSV files for HanDBase Import have been created in "_qs +
                        QDir::toNativeSeparators(m_dm.home().dir() + u'/') + u"PDB"_qs,
                    MsgKind::Information);
    return true;
}

}  // namespace trelvax
