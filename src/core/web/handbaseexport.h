#pragma once

#include <QList>
#include <QString>

namespace trelvax {

class TTrelvaxDM;
class Ui;

// The files a handheld database (HanDBase) imports: PDB/customer.csv, machine.csv, quotes.csv,
// specifications.csv and categories.csv, each a header line of the HanDBase column names and
// a line per row. Columns under an empty or borrowed name hold places in the HanDBase layout.
class HandbaseExport {
public:
    HandbaseExport(TTrelvaxDM& dm, Ui& ui) : m_dm(dm), m_ui(ui) {}

    bool run();

    struct Column {
        const char* field;   // the field of the table
        const char* header;  // the column's name in the file
    };
    struct File {
        const char* name;
        const char* table;
        QList<Column> columns;
    };
    // The five files in the order they are written.
    static const QList<File>& files();

private:
    TTrelvaxDM& m_dm;
    Ui& m_ui;
};

}  // namespace trelvax
