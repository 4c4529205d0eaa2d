#include "csvimporter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "csvlineparser.h"
#include "exportvalue.h"
#include "fieldconverter.h"
#include "windows1252.h"

namespace trelvax {

namespace {

// The file's bytes, its encoding and where each line lies. The file is mapped, not read, so a
// large import needs little memory.
class ImportText {
public:
    bool open(const QString& path, QString* error) {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly)) {
            *error = m_file.errorString();
            return false;
        }
        const qint64 size = m_file.size();
        if (size > 0) {
            if (uchar* p = m_file.map(0, size)) {
                m_data = reinterpret_cast<const char*>(p);
                m_size = size;
            } else {
                m_copy = m_file.readAll();
                m_data = m_copy.constData();
                m_size = m_copy.size();
            }
        }
        qsizetype start = 0;
        // A byte-order mark says UTF-8 and is never part of the first name.
        if (m_size >= 3 && std::memcmp(m_data, "\xEF\xBB\xBF", 3) == 0) start = 3;
        m_utf8 = isValidUtf8(m_data + start, m_size - start);
        splitLines(start);
        return true;
    }

    qsizetype lineCount() const { return qsizetype(m_lines.size()); }
    QString line(qsizetype i) const {
        const auto [start, length] = m_lines[size_t(i)];
        return m_utf8 ? QString::fromUtf8(m_data + start, length) : fromWindows1252(m_data + start, length);
    }

private:
    // Lines end with CR LF, LF or CR; a last line without an end counts too.
    void splitLines(qsizetype pos) {
        qsizetype lineStart = pos;
        while (pos < m_size) {
            const void* hit = std::memchr(m_data + pos, '\n', size_t(m_size - pos));
            const qsizetype lf = hit ? static_cast<const char*>(hit) - m_data : m_size;
            // A lone CR ends a line too.
            for (const void* cr; (cr = std::memchr(m_data + pos, '\r', size_t(lf - pos)));) {
                const qsizetype c = static_cast<const char*>(cr) - m_data;
                if (c + 1 == lf) break;
                m_lines.push_back({lineStart, c - lineStart});
                pos = lineStart = c + 1;
            }
            if (lf == m_size) break;
            qsizetype end = lf;
            if (end > lineStart && m_data[end - 1] == '\r') --end;
            m_lines.push_back({lineStart, end - lineStart});
            pos = lineStart = lf + 1;
        }
        if (lineStart < m_size) {
            qsizetype end = m_size;
            if (m_data[end - 1] == '\r') --end;
            m_lines.push_back({lineStart, end - lineStart});
        }
    }

    QFile m_file;
    QByteArray m_copy;
    const char* m_data = "";
    qsizetype m_size = 0;
    bool m_utf8 = true;
    std::vector<std::pair<qsizetype, qsizetype>> m_lines;
};

// A large file touches every page of the table's indexes; with the embedded store's small
// default page cache those pages are written out and read back over and over. The cache is
// widened for the import and put back afterwards.
class WideCache {
public:
    WideCache(QSqlDatabase db, const Dialect& dialect) : m_db(db) {
        if (dialect.pageCacheSql(kKiB).isEmpty()) return;
        QSqlQuery q(db);
        if (!q.exec(u"PRAGMA cache_size"_qs) || !q.next()) return;
        m_old = q.value(0).toString();
        const qint64 old = q.value(0).toLongLong();
        // Negative values are KiB, positive ones pages.
        const qint64 oldKiB = old < 0 ? -old : old * 4;
        if (oldKiB >= kKiB || !q.exec(dialect.pageCacheSql(kKiB))) m_old.clear();
    }
    ~WideCache() {
        if (!m_old.isEmpty()) QSqlQuery(m_db).exec(u"PRAGMA cache_size = "_qs + m_old);
    }

private:
    static constexpr qint64 kKiB = 64 * 1024;
    QSqlDatabase m_db;
    QString m_old;
};

QString sqlErrorText(const QSqlError& e) {
    const QString db = e.databaseText().trimmed();
    return db.isEmpty() ? e.text().trimmed() : db;
}

// The running import: one prepared INSERT, rows committed in batches. The rows of the open batch
// are kept so that, when the database refuses one, those before it can be saved again after the
// refused transaction has been rolled back.
class BatchInserter {
public:
    static constexpr qint64 kMaxBatchMs = 1000;

    // Lines of the file whose records could not be saved, and why.
    struct Failure {
        qsizetype firstLine = 0;
        qsizetype lastLine = 0;
        QString error;
    };

    BatchInserter(QSqlDatabase db, const Dialect& dialect, int batchSize)
        : m_dialect(dialect), m_batchSize(batchSize), m_insert(db), m_control(db) {}
    ~BatchInserter() {
        if (m_inTransaction) run(u"ROLLBACK"_qs);
    }

    bool prepare(const QString& sql, QString* error) {
        if (m_insert.prepare(sql)) return true;
        *error = sqlErrorText(m_insert.lastError());
        return false;
    }

    // False when the row or its batch could not be saved; see failure().
    bool add(std::vector<QVariant> row, qsizetype line) {
        if (!m_inTransaction && !begin(line)) return false;
        if (!exec(row)) {
            m_failure = {line, line, sqlErrorText(m_insert.lastError())};
            saveBatchAgain(line);
            return false;
        }
        if (m_batch.empty()) {
            m_batchFirstLine = line;
            m_batchTimer.start();
        }
        m_batchLastLine = line;
        m_batch.push_back(std::move(row));
        // Other workstations wait for the write lock while a batch is open: keep it short.
        if (qsizetype(m_batch.size()) >= m_batchSize || m_batchTimer.hasExpired(kMaxBatchMs)) return commit();
        return true;
    }

    bool finish() { return !m_inTransaction || commit(); }
    qsizetype saved() const { return m_saved; }
    const Failure& failure() const { return m_failure; }

private:
    bool exec(const std::vector<QVariant>& row) {
        for (size_t i = 0; i < row.size(); ++i) m_insert.bindValue(int(i), row[i]);
        return m_insert.exec();
    }
    bool run(const QString& sql, QString* error = nullptr) {
        if (m_control.exec(sql)) return true;
        if (error) *error = sqlErrorText(m_control.lastError());
        return false;
    }
    bool begin(qsizetype line) {
        QString error;
        m_inTransaction = run(m_dialect.beginWriteTransaction(), &error);
        if (!m_inTransaction) m_failure = {line, line, error};
        return m_inTransaction;
    }
    bool commit() {
        m_inTransaction = false;
        QString error;
        if (!run(u"COMMIT"_qs, &error)) {
            run(u"ROLLBACK"_qs);
            m_failure = {m_batchFirstLine, m_batchLastLine, error};
            m_batch.clear();
            return false;
        }
        m_saved += qsizetype(m_batch.size());
        m_batch.clear();
        return true;
    }
    // After a refused row: the rows before it in the batch are saved on their own.
    void saveBatchAgain(qsizetype refusedLine) {
        run(u"ROLLBACK"_qs);
        m_inTransaction = false;
        if (m_batch.empty()) return;
        QString error;
        bool ok = run(m_dialect.beginWriteTransaction(), &error);
        for (size_t i = 0; ok && i < m_batch.size(); ++i) {
            ok = exec(m_batch[i]);
            if (!ok) error = sqlErrorText(m_insert.lastError());
        }
        if (ok && run(u"COMMIT"_qs, &error)) {
            m_saved += qsizetype(m_batch.size());
        } else {
            run(u"ROLLBACK"_qs);
            m_failure = {m_batchFirstLine, refusedLine, error};
        }
        m_batch.clear();
    }

    Dialect m_dialect;
    qsizetype m_batchSize;
    QSqlQuery m_insert;
    QSqlQuery m_control;
    bool m_inTransaction = false;
    std::vector<std::vector<QVariant>> m_batch;
    qsizetype m_batchFirstLine = 0;
    qsizetype m_batchLastLine = 0;
    QElapsedTimer m_batchTimer;
    qsizetype m_saved = 0;
    Failure m_failure;
};

}  // namespace

CsvImporter::CsvImporter(QSqlDatabase db, Dialect dialect, const TableDef& table)
    : m_db(db), m_dialect(dialect), m_table(table) {}

std::vector<const FieldDef*> CsvImporter::mapHeader(QStringView headerLine) const {
    std::vector<const FieldDef*> map;
    for (QStringView name : CsvLineParser::split(headerLine, kMaxColumns)) {
        const FieldDef* f = m_table.field(name);
        // The table numbers its records itself.
        if (f && f->type == FieldType::AutoInc) f = nullptr;
        map.push_back(f);
    }
    return map;
}

ImportResult CsvImporter::run(const QString& path, Ui& ui) {
    ImportResult result;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        result.outcome = ImportResult::FileMissing;
        return result;
    }
    ImportText text;
    QString error;
    if (!text.open(path, &error)) {
        result.outcome = ImportResult::Unreadable;
        result.error = u"Unable to read "_qs + info.absoluteFilePath() + u": "_qs + error;
        ui.appMessage(result.error, MsgKind::Error);
        return result;
    }
    if (text.lineCount() == 0) {
        result.outcome = ImportResult::NoKnownField;
        return result;
    }
    result.lines = text.lineCount() - 1;

    // Columns naming the same field write one slot; the later column wins.
    const std::vector<const FieldDef*> columns = mapHeader(text.line(0));
    std::vector<const FieldDef*> slotFields;
    std::vector<int> slotOf;
    for (const FieldDef* f : columns) {
        int slot = -1;
        if (f) {
            const auto it = std::find(slotFields.begin(), slotFields.end(), f);
            slot = int(it - slotFields.begin());
            if (it == slotFields.end()) slotFields.push_back(f);
        }
        slotOf.push_back(slot);
    }
    if (slotFields.empty()) {
        result.outcome = ImportResult::NoKnownField;
        return result;
    }

    QStringList names;
    QStringList marks;
    std::vector<QVariant> defaults;
    // The embedded store keeps a date and time as text in the form the data layer writes.
    std::vector<char> storeAsText;
    for (const FieldDef* f : slotFields) {
        storeAsText.push_back(m_dialect.dateTimeAsText() && f->type == FieldType::DateTime);
        names << m_dialect.ident(f->name);
        marks << u"?"_qs;
        defaults.push_back(FieldConverter::defaultValue(*f));
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(m_dialect.ident(m_table.name), names.join(u", "_qs), marks.join(u", "_qs));

    BusyCursor busy(ui);
    const WideCache cache(m_db, m_dialect);
    BatchInserter inserter(m_db, m_dialect, m_batchSize);
    if (!inserter.prepare(sql, &error)) {
        result.outcome = ImportResult::Unreadable;
        result.error = u"The "_qs + m_table.name + u" table cannot be written: "_qs + error;
        ui.appMessage(result.error, MsgKind::Error);
        return result;
    }
    {
        ProgressScope progress(ui, int(std::min<qsizetype>(result.lines, INT_MAX)));
        QList<QStringView> values;
        bool stopped = false;
        std::vector<char> set(slotFields.size());
        for (qsizetype i = 1; i < text.lineCount(); ++i) {
            if ((i & 255) == 0) ui.progressSet(int(std::min<qsizetype>(i - 1, INT_MAX)));
            const QString line = text.line(i);
            // A blank line holds no record.
            if (CsvLineParser::trimmed(line).isEmpty()) continue;
            CsvLineParser::split(line, qsizetype(columns.size()), values);
            std::vector<QVariant> row(slotFields.size());
            std::fill(set.begin(), set.end(), 0);
            for (qsizetype c = 0; c < values.size(); ++c) {
                const int slot = slotOf[size_t(c)];
                if (slot < 0) continue;
                // A value the field refuses leaves the field as it was. A text loses the apostrophe
                // the export put before what a spreadsheet would take for a formula.
                const FieldDef& f = *slotFields[size_t(slot)];
                const QStringView value = f.isText() ? ExportValue::unguardFormula(values[c]) : values[c];
                if (std::optional<QVariant> v = FieldConverter::fromText(f, value)) {
                    row[size_t(slot)] = std::move(*v);
                    set[size_t(slot)] = 1;
                }
            }
            for (size_t s = 0; s < row.size(); ++s) {
                if (!set[s]) row[s] = defaults[s];
                if (storeAsText[s] && !row[s].isNull())
                    row[s] = row[s].toDateTime().toString(u"yyyy-MM-ddTHH:mm:ss"_qs);
            }
            if (!inserter.add(std::move(row), i + 1)) {
                stopped = true;
                break;
            }
        }
        if (!stopped) stopped = !inserter.finish();
        ui.progressSet(int(std::min<qsizetype>(result.lines, INT_MAX)));
        result.imported = inserter.saved();
    }

    ui.appMessage(QString::number(result.lines) + u" records imported from "_qs + info.absoluteFilePath(),
                  MsgKind::Information);
    const auto& f = inserter.failure();
    if (f.firstLine > 0) {
        result.failedLine = f.firstLine;
        result.error = f.firstLine == f.lastLine
                           ? QStringLiteral(
                                 "The record on line %1 could not be saved: %2\n"
                                 "The records before it have been kept.")
                                 .arg(f.firstLine)
                                 .arg(f.error)
                           : QStringLiteral(
                                 "The records on lines %1 to %2 could not be saved: %3\n"
                                 "The records before them have been kept.")
                                 .arg(f.firstLine)
                                 .arg(f.lastLine)
                                 .arg(f.error);
        ui.appMessage(result.error, MsgKind::Error);
    }
    return result;
}

bool CsvImporter::stopAfter(const ImportResult& result, const QStringList& notRead, Ui& ui) {
    if (result.failedLine == 0) return false;
    if (!notRead.isEmpty())
        ui.appMessage(u"These files were not imported:\n"_qs + notRead.join(u'\n'), MsgKind::Warning);
    return true;
}

}  // namespace trelvax
