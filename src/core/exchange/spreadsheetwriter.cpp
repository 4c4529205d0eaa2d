/*
 * Writes the rows of a RowSource into a one-sheet workbook with the xlsxwriter library. The
 * visible columns become sheet columns under a bold title row. Each value is written as a number,
 * amount or date in its matching cell format when it can be read as one, and as plain text
 * otherwise. The workbook is built in a SafeFile's temporary file and committed only after the
 * library has closed it and the source has reported no error. writeFile resets m_error and m_rows
 * itself, so a writer can be used again.
 */
#include "spreadsheetwriter.h"

#include <xlsxwriter.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>

#include "exportvalue.h"
#include "safefile.h"

namespace trelvax {

namespace {

constexpr qsizetype kMaxCellText = 32767;  // longer texts are refused by spreadsheet programs

// Longer texts are cut, and the cut steps back one character when it would split a surrogate pair.
QByteArray cellText(const QString& text) {
    if (text.size() <= kMaxCellText) return text.toUtf8();
    qsizetype n = kMaxCellText;
    if (text[n - 1].isHighSurrogate()) --n;
    return text.left(n).toUtf8();
}

// Owns the library's workbook: the destructor closes it on every early return, and close() clears
// the pointer so the book is not closed twice.
class Workbook {
public:
    explicit Workbook(const QByteArray& path) {
        lxw_workbook_options options{};
        // In constant-memory mode rows must be written in increasing order; the title row 0 and
        // then rows 1, 2 and onward keep that order.
        options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
        m_book = workbook_new_opt(path.constData(), &options);
    }
    ~Workbook() {
        if (m_book) workbook_close(m_book);
    }
    lxw_workbook* get() const { return m_book; }
    lxw_error close() {
        const lxw_error e = workbook_close(m_book);
        m_book = nullptr;
        return e;
    }

private:
    lxw_workbook* m_book = nullptr;
};

lxw_format* numberFormat(lxw_workbook* book, const char* form) {
    lxw_format* f = workbook_add_format(book);
    format_set_num_format(f, form);
    return f;
}

}  // namespace

bool SpreadsheetWriter::writeFile(RowSource& rows, const QString& path, Ui* ui) {
    m_error.clear();
    m_rows = 0;
    const QString target = QFileInfo(path).absoluteFilePath();
    // The library writes the workbook by name: into the safe file's temporary file, which
    // replaces the target once the workbook is complete.
    SafeFile file(path);
    if (!file.open()) {
        m_error = u"Unable to create "_qs + target + u": "_qs + file.errorString();
        return false;
    }
    Workbook book(QFile::encodeName(file.temporaryPath()));
    if (!book.get()) {
        m_error = u"Unable to create "_qs + target;
        return false;
    }
    lxw_workbook* wb = book.get();
    // A sheet name takes at most 31 characters; an empty or refused name leaves the library's
    // default name.
    const QByteArray sheetName = m_sheetName.left(31).toUtf8();
    const bool validName =
        !sheetName.isEmpty() && workbook_validate_sheet_name(wb, sheetName.constData()) == LXW_NO_ERROR;
    lxw_worksheet* ws = workbook_add_worksheet(wb, validName ? sheetName.constData() : nullptr);
    lxw_format* title = workbook_add_format(wb);
    format_set_bold(title);
    lxw_format* money = numberFormat(wb, "$#,##0.00");
    lxw_format* date = numberFormat(wb, "m/d/yyyy");
    lxw_format* dateTime = numberFormat(wb, "m/d/yyyy h:mm:ss");

    const QList<ExportColumn> all = rows.columns();
    // For columns that are visible, hidden and visible this is {0, 2}, so sheet column 1 reads
    // source column 2.
    std::vector<int> cols;  // source column of each sheet column
    for (qsizetype i = 0; i < all.size(); ++i)
        if (all[i].visible) cols.push_back(int(i));

    lxw_error err = LXW_NO_ERROR;
    // Only the first error is kept, and any error ends the row loop.
    auto check = [&](lxw_error e) {
        if (e != LXW_NO_ERROR && err == LXW_NO_ERROR) err = e;
    };
    for (size_t c = 0; c < cols.size(); ++c) {
        const ExportColumn& col = all[cols[c]];
        check(worksheet_write_string(ws, 0, lxw_col_t(c), cellText(col.label).constData(), title));
        // The width is the title's length plus two, kept within 10 to 40: "Description" (11) gets
        // 13 and "Id" gets 10.
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::clamp<double>(col.label.size() + 2, 10, 40),
                             nullptr);
    }

    const qsizetype count = rows.rowCount();
    std::optional<BusyCursor> busy;
    std::optional<ProgressScope> progress;
    if (ui) {
        busy.emplace(*ui);
        // An unknown count of -1 becomes 0 for the progress bar.
        progress.emplace(*ui, int(std::clamp<qsizetype>(count, 0, INT_MAX)));
    }
    while (err == LXW_NO_ERROR && rows.next()) {
        // Row 0 holds the titles, so the sheet takes at most LXW_ROW_MAX - 1 records; the check
        // runs before a row that would not fit.
        if (m_rows + 1 >= LXW_ROW_MAX) {
            m_error = QStringLiteral("%1 holds more records than a spreadsheet can take (%2).")
                          .arg(target)
                          .arg(LXW_ROW_MAX - 1);
            return false;
        }
        const lxw_row_t r = lxw_row_t(m_rows + 1);
        for (size_t c = 0; c < cols.size(); ++c) {
            const ExportColumn& col = all[cols[c]];
            const QVariant v = rows.value(cols[c]);
            // Empty values leave the cell blank.
            if (ExportValue::isEmpty(v)) continue;
            const lxw_col_t cc = lxw_col_t(c);
            switch (col.type) {
                case FieldType::Currency:
                    if (const auto m = ExportValue::money(v)) {
                        check(worksheet_write_number(ws, r, cc, m->toDouble(), money));
                        continue;
                    }
                    break;
                case FieldType::Integer:
                case FieldType::AutoInc:
                case FieldType::Float:
                    if (const auto d = ExportValue::number(v)) {
                        check(worksheet_write_number(ws, r, cc, *d, nullptr));
                        continue;
                    }
                    break;
                case FieldType::Date:
                case FieldType::DateTime:
                    if (const auto dt = ExportValue::dateTime(v);
                        dt && dt->date().year() >= 1900 && dt->date().year() <= 9999) {
                        const QDate d = dt->date();
                        const QTime t = dt->time();
                        lxw_datetime x{d.year(), d.month(),  d.day(),
                                       t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
                        check(worksheet_write_datetime(ws, r, cc, &x,
                                                       col.type == FieldType::Date ? date : dateTime));
                        continue;
                    }
                    break;
                case FieldType::Boolean:
                case FieldType::String:
                case FieldType::Memo:
                    break;
            }
            // Booleans, text, and values that could not be read in their column's form are written
            // as plain text.
            check(worksheet_write_string(ws, r, cc, cellText(ExportValue::plainText(col.type, v)).constData(),
                                         nullptr));
        }
        ++m_rows;
        // The progress bar moves every 256 rows.
        if (ui && (m_rows & 255) == 0) ui->progressSet(int(std::min<qsizetype>(m_rows, INT_MAX)));
    }
    // errno is cleared here so that after close it reflects only the library's own file
    // operations.
    errno = 0;
    // Closing writes the workbook out; it runs only when no cell failed.
    if (err == LXW_NO_ERROR) err = book.close();
    if (err != LXW_NO_ERROR) {
        // For a failed file operation the system's reason ("No space left on device") says more
        // than the library's.
        const bool fileError = err >= LXW_ERROR_CREATING_XLSX_FILE && err <= LXW_ERROR_ZIP_CLOSE;
        const QString why = fileError && errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                                    : QString::fromUtf8(lxw_strerror(err));
        m_error = u"Unable to write "_qs + target + u": "_qs + why;
        return false;
    }
    // A source that stopped early is reported before the commit is reached.
    if (!rows.error().isEmpty()) {
        m_error = rows.error();
        return false;
    }
    // The commit puts the temporary file in the target's place.
    if (!file.commit()) {
        m_error = u"Unable to write "_qs + target + u": "_qs + file.errorString();
        return false;
    }
    return true;
}

}  // namespace trelvax
