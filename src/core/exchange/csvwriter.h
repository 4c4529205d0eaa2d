#pragma once

#include <QIODevice>
#include <QString>

#include "rowsource.h"
#include "ui.h"

namespace trelvax {

// Writes rows as comma-separated text that other programs, and our own import, read: a line of
// the column names, then one line per row. Line breaks and double quotes are removed from
// values, commas from memo values too, and a value still holding a comma is enclosed in double
// quotes. Lines end with CR LF.
class CsvWriter {
public:
    enum class Encoding { Windows1252, Utf8 };

    void setEncoding(Encoding e) { m_encoding = e; }

    // Writes every column of every row. An empty source gives a file holding the header line.
    // False, with error(), when the device refuses the text or the source fails.
    bool write(RowSource& rows, QIODevice& out, Ui* ui = nullptr);
    // Writes to a new file that replaces `path` only once it is complete.
    bool writeFile(RowSource& rows, const QString& path, Ui* ui = nullptr);

    const QString& error() const { return m_error; }
    qsizetype rowsWritten() const { return m_rows; }

    // A value as it stands in a line: cleaned and, when it holds a comma, quoted.
    static QString field(const QString& text, bool memo);

private:
    bool flush(QByteArray& buffer, QIODevice& out);

    Encoding m_encoding = Encoding::Windows1252;
    QString m_error;
    qsizetype m_rows = 0;
};

}  // namespace trelvax
