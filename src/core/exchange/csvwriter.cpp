/*
 * Builds the comma-separated text in a byte buffer in the chosen encoding and writes it to the
 * device in chunks of about 64 KiB. The first failed write ends the row loop and keeps the
 * device's message in m_error. Header names and non-text cells only pass through field(). Text
 * cells also pass through ExportValue::guardFormula, with any enclosing quote kept in front of the
 * guarded value. writeFile() runs write() on a SafeFile that replaces the target only on commit
 * and is cancelled when writing fails.
 */
#include "csvwriter.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <optional>

#include "exportvalue.h"
#include "safefile.h"
#include "windows1252.h"

namespace trelvax {

namespace {
// The buffer is flushed once it holds this much; the reserve adds room for one more line before it
// grows.
constexpr qsizetype kFlushAt = 1 << 16;
}  // namespace

// Example: the string "a, b" becomes "\"a, b\"", while the same memo becomes "a b". Quotes are
// removed first, so the enclosing pair never meets a quote inside the value.
QString CsvWriter::field(const QString& text, bool memo) {
    QString v = text;
    v.remove(u'\r');
    v.remove(u'\n');
    v.remove(u'"');
    if (memo) v.remove(u',');
    if (v.contains(u',')) return u'"' + v + u'"';
    return v;
}

bool CsvWriter::flush(QByteArray& buffer, QIODevice& out) {
    if (buffer.isEmpty()) return true;
    // A short write counts as a failure. The buffer is cleared either way.
    const bool ok = out.write(buffer) == buffer.size();
    buffer.clear();
    if (!ok) m_error = out.errorString();
    return ok;
}

bool CsvWriter::write(RowSource& rows, QIODevice& out, Ui* ui) {
    m_error.clear();
    m_rows = 0;
    const QList<ExportColumn> cols = rows.columns();
    QByteArray buffer;
    buffer.reserve(kFlushAt + 4096);
    QString line;
    auto append = [&](const QString& text) {
        if (m_encoding == Encoding::Utf8)
            buffer += text.toUtf8();
        else
            appendWindows1252(buffer, text);
    };

    // Column names are cleaned like values, so a name holding a comma is quoted.
    for (qsizetype i = 0; i < cols.size(); ++i) {
        if (i) line += u',';
        line += field(cols[i].name, false);
    }
    line += u"\r\n";
    append(line);

    const qsizetype count = rows.rowCount();
    std::optional<BusyCursor> busy;
    std::optional<ProgressScope> progress;
    if (ui) {
        busy.emplace(*ui);
        progress.emplace(*ui, int(std::clamp<qsizetype>(count, 0, INT_MAX)));
    }
    while (rows.next()) {
        line.clear();
        for (qsizetype i = 0; i < cols.size(); ++i) {
            if (i) line += u',';
            const QVariant v = rows.value(int(i));
            // An empty value leaves an empty cell; its separator is already in the line.
            if (ExportValue::isEmpty(v)) continue;
            const bool text = cols[i].type == FieldType::String || cols[i].type == FieldType::Memo;
            QString cell = ExportValue::plainText(cols[i].type, v);
            if (text) {
                // Cleaned first, so that what is judged is what the file will hold.
                cell = field(cell, cols[i].type == FieldType::Memo);
                // The guard is applied after the opening quote, so the quote stays the first
                // character of the cell.
                const bool quoted = cell.startsWith(u'"');
                line += quoted ? u"\""_qs + ExportValue::guardFormula(cell.mid(1))
                               : ExportValue::guardFormula(cell);
            } else {
                line += field(cell, false);
            }
        }
        line += u"\r\n";
        append(line);
        ++m_rows;
        // After a failed flush the loop ends. The check below then returns false without
        // consulting the source's error.
        if (buffer.size() >= kFlushAt && !flush(buffer, out)) break;
        if (ui && (m_rows & 255) == 0) ui->progressSet(int(std::min<qsizetype>(m_rows, INT_MAX)));
    }
    // A non-empty m_error here means a flush inside the loop failed. The source's own error is
    // checked only after every byte has been written.
    if (!m_error.isEmpty() || !flush(buffer, out)) return false;
    m_error = rows.error();
    return m_error.isEmpty();
}

bool CsvWriter::writeFile(RowSource& rows, const QString& path, Ui* ui) {
    SafeFile file(path);
    if (!file.open()) {
        m_error =
            u"Unable to create "_qs + QFileInfo(path).absoluteFilePath() + u": "_qs + file.errorString();
        return false;
    }
    if (!write(rows, file, ui)) {
        m_error = u"Unable to write "_qs + QFileInfo(path).absoluteFilePath() + u": "_qs + m_error;
        file.cancel();
        return false;
    }
    if (!file.commit()) {
        m_error = u"Unable to write "_qs + QFileInfo(path).absoluteFilePath() + u": "_qs + file.errorString();
        return false;
    }
    return true;
}

}  // namespace trelvax
