#pragma once

#include <QSqlDatabase>
#include <QString>

#include "catalogue.h"
#include "dialect.h"
#include "ui.h"

namespace trelvax {

struct ImportResult {
    enum Outcome {
        Imported,      // the lines were read (see failedLine for an early stop)
        FileMissing,   // nothing done, nothing shown
        NoKnownField,  // the first line names no field of the table: nothing done, nothing shown
        Unreadable,    // the file or the table could not be opened; the error was shown
    };
    Outcome outcome = Imported;
    qsizetype lines = 0;       // lines after the header, as the message counts them
    qsizetype imported = 0;    // records saved
    qsizetype failedLine = 0;  // line of the file (the header is line 1) whose record was refused
    QString error;             // why, as shown
};

// Appends one record per line of a comma-separated file to a table, taking the fields from the
// file's first line. It writes straight into the table, so no record rule runs and the table
// numbers the records itself. Rows are committed in batches: a large file loads fast, and an
// interrupted import leaves whole records only. A record the database refuses ends the import;
// the records before it stay.
class CsvImporter {
public:
    static constexpr int kMaxColumns = 255;

    CsvImporter(QSqlDatabase db, Dialect dialect, const TableDef& table);

    // Rows per transaction at most; a transaction is also committed after a second.
    void setBatchSize(int rows) { m_batchSize = rows < 1 ? 1 : rows; }

    // Runs the import with progress and the closing message (and the error after it).
    ImportResult run(const QString& path, Ui& ui);
    // After a record the database refused (a lock, a full disk), the files still to come are not
    // read: names them, if any, and says true so the caller stops.
    static bool stopAfter(const ImportResult& result, const QStringList& notRead, Ui& ui);

    // The fields the header line selects, one per column; nullptr for a skipped column.
    std::vector<const FieldDef*> mapHeader(QStringView headerLine) const;

private:
    QSqlDatabase m_db;
    Dialect m_dialect;
    const TableDef& m_table;
    int m_batchSize = 10000;
};

}  // namespace trelvax
