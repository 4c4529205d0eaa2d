/*
 * Keeps a run's record as a file of lines: one JSON header with the message and recipients, then
 * one compact JSON line per recipient event, and an end line once every recipient has a result.
 * lock() must come first and holds a .lock file beside the path. create() writes a new record as
 * .new, which commit() renames over the old one, while reopen() appends to the existing record for
 * a resume. Writes are unbuffered, and a single-shot timer gathers the fdatasync calls; read() and
 * findUnfinished() rebuild a Run from a file, skipping lines that do not match it.
 */
#include "broadcastrunlog.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <algorithm>
#include <cstdio>

#include "deliveryresult.h"
#include "home.h"

namespace trelvax {

namespace {
// read() refuses any record whose header carries another version.
constexpr int kVersion = 1;
// Results written in this span go to the disk together. Each is with the system at once, so a
// killed program loses none; a machine that stops may lose this span's, whose recipients Resume
// would mail again.
constexpr int kSyncIntervalMs = 50;
// endsFinished compares the file's tail with these bytes plus a newline, so the end line must be
// written exactly this way.
const QByteArray kEndLine = R"({"end":true})";

// Recipients are stored as [email, name] pairs in list order; each result line's index refers to
// this order.
QByteArray headerLine(const BroadcastRunLog::Run& run) {
    QJsonArray recipients;
    for (const MailRecipient& r : run.recipients) recipients.append(QJsonArray{r.email, r.name});
    const QJsonObject o{
        {u"version"_qs, kVersion},
        {u"document"_qs, run.document},
        {u"started"_qs, run.started.toUTC().toString(Qt::ISODate)},
        {u"fromName"_qs, run.message.fromName},
        {u"senderMail"_qs, run.message.senderMail},
        {u"subject"_qs, run.message.subject},
        {u"emailType"_qs, run.message.emailType},
        {u"body"_qs, run.message.body},
        {u"recipients"_qs, recipients},
    };
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// The directory entry of a renamed file is on the disk only once its directory is synced.
void syncDirectory(const QString& dir) {
    // Any failure here is ignored; the rename has already been made.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Whether the record ends with the line saying every recipient has a result: read from its
// tail, so that looking through many finished runs stays cheap.
bool endsFinished(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // The tail is the end line plus its newline; a shorter file or a failed seek counts as not
    // finished.
    const qint64 tail = kEndLine.size() + 1;
    if (f.size() < tail || !f.seek(f.size() - tail)) return false;
    return f.read(tail) == kEndLine + '\n';
}
}  // namespace

BroadcastRunLog::BroadcastRunLog() {
    // Single-shot: each append starts it only when idle, so one timeout syncs every line written
    // in the span.
    m_syncTimer.setSingleShot(true);
    m_syncTimer.setInterval(kSyncIntervalMs);
    QObject::connect(&m_syncTimer, &QTimer::timeout, [this] { sync(); });
}

BroadcastRunLog::~BroadcastRunLog() {
    close();
}

QString BroadcastRunLog::directory(const Home& home) {
    return home.path(u"email/runs"_qs);
}

QString BroadcastRunLog::pathFor(const QString& dir, const QString& document) {
    // The file name joins the document's file name with the first 8 hex digits of the SHA-1 of its
    // cleaned absolute path, so documents with the same name in different folders get separate
    // logs; the typed message uses the stem "message".
    const QString key =
        document.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(document).absoluteFilePath());
    const QString stem = key.isEmpty() ? u"message"_qs : QFileInfo(key).fileName();
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return QDir(dir).filePath(stem + u'-' + QString::fromLatin1(hash) + u".log"_qs);
}

bool BroadcastRunLog::isFinal(int code) {
    return code != DeliveryResult::Aborted;
}

std::optional<BroadcastRunLog::Run> BroadcastRunLog::read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray all = f.readAll();
    // The header is the text before the first newline; with no newline there is no record. Only
    // lines ended by a newline are parsed, so a last line cut short is never read.
    qsizetype nl = all.indexOf('\n');
    if (nl < 0) return std::nullopt;
    const QJsonObject h = QJsonDocument::fromJson(all.left(nl)).object();
    if (h.value(u"version"_qs).toInt() != kVersion) return std::nullopt;
    Run run;
    run.document = h.value(u"document"_qs).toString();
    run.started = QDateTime::fromString(h.value(u"started"_qs).toString(), Qt::ISODate);
    run.message.fromName = h.value(u"fromName"_qs).toString();
    run.message.senderMail = h.value(u"senderMail"_qs).toString();
    run.message.subject = h.value(u"subject"_qs).toString();
    run.message.emailType = h.value(u"emailType"_qs).toString();
    run.message.body = h.value(u"body"_qs).toString();
    for (const QJsonValue& r : h.value(u"recipients"_qs).toArray())
        run.recipients.append({r[0].toString(), r[1].toString()});

    qsizetype from = nl + 1;
    while ((nl = all.indexOf('\n', from)) >= 0) {
        const QJsonObject o = QJsonDocument::fromJson(all.mid(from, nl - from)).object();
        from = nl + 1;
        // A line that is not valid JSON yields an empty object and so index -1, and is skipped.
        const int i = o.value(u"i"_qs).toInt(-1);
        // A line that does not match its recipient is not this run's: ignored.
        if (i < 0 || i >= run.recipients.size() || o.value(u"e"_qs).toString() != run.recipients[i].email)
            continue;
        // A doubt mark stays set when a final result for the same index follows; resume() checks
        // the result first, so such a recipient counts as done.
        if (o.contains(u"c"_qs) && isFinal(o.value(u"c"_qs).toInt()))
            run.results.insert(i, o.value(u"c"_qs).toInt());
        else if (o.value(u"doubt"_qs).toBool())
            run.inDoubt.insert(i);
    }
    return run;
}

std::optional<BroadcastRunLog::Run> BroadcastRunLog::findUnfinished(const QString& dir,
                                                                    const QString& document) {
    // With a document only its own record is considered. Otherwise the logs are scanned newest
    // first by modification time, and those ending with the end line are skipped without being
    // parsed.
    if (!document.isEmpty()) {
        std::optional<Run> run = read(pathFor(dir, document));
        if (run && run->unfinished()) return run;
        return std::nullopt;
    }
    const QFileInfoList files = QDir(dir).entryInfoList({u"*.log"_qs}, QDir::Files, QDir::Time);
    for (const QFileInfo& fi : files) {
        if (endsFinished(fi.filePath())) continue;
        std::optional<Run> run = read(fi.filePath());
        if (run && run->unfinished()) return run;
    }
    return std::nullopt;
}

bool BroadcastRunLog::lock(const QString& path, QString* error) {
    // Any record and lock held before are let go first, and the directory is created when missing.
    close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto lock = std::make_unique<QLockFile>(path + u".lock"_qs);
    // Held for as long as a run lasts: only a lock whose program is gone is stale.
    lock->setStaleLockTime(0);
    // The lock is tried without waiting; LockFailedError means another holder still has it, any
    // other error that the lock file cannot be made.
    if (!lock->tryLock(0)) {
        if (error) {
            *error =
                lock->error() == QLockFile::LockFailedError
                    ? u"This message is being sent by another window or program. Wait until it has finished."_qs
                    : u"The record of the run cannot be kept in %1."_qs.arg(QFileInfo(path).absolutePath());
        }
        return false;
    }
    m_lock = std::move(lock);
    m_path = path;
    return true;
}

void BroadcastRunLog::fail(QString* error, const QFile& file) const {
    if (error)
        *error = u"The record of this run cannot be written (%1: %2)."_qs.arg(
            QDir::toNativeSeparators(m_path), file.errorString());
}

bool BroadcastRunLog::create(const Run& run, QString* error) {
    // Truncates any .new file left behind. The header is synced at once; m_pendingCommit also
    // keeps append() from starting the timer while the record is not yet in place.
    if (!m_lock) return false;
    m_file.close();
    m_file.setFileName(m_path + u".new"_qs);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        fail(error, m_file);
        return false;
    }
    m_pendingCommit = true;
    if (!append(headerLine(run) + '\n', error) || !sync()) {
        fail(error, m_file);
        close();
        return false;
    }
    return true;
}

bool BroadcastRunLog::commit(QString* error) {
    // Only a record made by create() and not yet renamed can be committed; a failed rename closes
    // the log, which deletes the .new file.
    if (!m_pendingCommit) return false;
    // The open file follows its inode: results go on into the renamed record.
    if (::rename(QFile::encodeName(m_file.fileName()).constData(), QFile::encodeName(m_path).constData()) !=
        0) {
        if (error)
            *error =
                u"The record of this run cannot be written (%1)."_qs.arg(QDir::toNativeSeparators(m_path));
        close();
        return false;
    }
    m_pendingCommit = false;
    syncDirectory(QFileInfo(m_path).absolutePath());
    return true;
}

bool BroadcastRunLog::reopen(QString* error) {
    // The committed record is opened for appending and nothing is pending, so isOpen() is true and
    // results can be recorded at once.
    if (!m_lock) return false;
    m_file.close();
    m_file.setFileName(m_path);
    m_pendingCommit = false;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        fail(error, m_file);
        return false;
    }
    // A line cut short by a crash is ended, so that the next one is read on its own.
    QFile check(m_path);
    // Example: a record whose last bytes are a half line gets a newline, so that fragment is read
    // as bad JSON and skipped instead of merging with the next result.
    if (check.open(QIODevice::ReadOnly) && check.size() > 0 && check.seek(check.size() - 1) &&
        check.read(1) != "\n")
        return append("\n", error);
    return true;
}

bool BroadcastRunLog::recordResult(int index, const QString& email, int code, QString* error) {
    const QJsonObject o{{u"i"_qs, index}, {u"e"_qs, email}, {u"c"_qs, code}};
    return append(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n', error);
}

bool BroadcastRunLog::recordInDoubt(int index, const QString& email, QString* error) {
    const QJsonObject o{{u"i"_qs, index}, {u"e"_qs, email}, {u"doubt"_qs, true}};
    return append(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n', error);
}

bool BroadcastRunLog::recordEnd(QString* error) {
    return append(kEndLine + '\n', error) && sync();
}

// Straight to the system, so that a killed program loses nothing written; on to the disk with
// the next sync.
bool BroadcastRunLog::append(const QByteArray& line, QString* error) {
    if (!m_file.isOpen()) return false;
    // A short write counts as failure, and the caller stops the run.
    if (m_file.write(line) != line.size()) {
        fail(error, m_file);
        return false;
    }
    // The timer starts only for a committed record and only when idle, so lines written within 50
    // ms share one fdatasync.
    if (!m_pendingCommit && !m_syncTimer.isActive()) m_syncTimer.start();
    return true;
}

bool BroadcastRunLog::sync() {
    // Stopping the timer here keeps an explicit sync from being followed by a redundant one.
    m_syncTimer.stop();
    return m_file.isOpen() && ::fdatasync(m_file.handle()) == 0;
}

void BroadcastRunLog::close() {
    // The file is synced before closing; an uncommitted .new file is deleted so the old record
    // stays as it was. The lock goes last, once the file is closed.
    if (m_file.isOpen()) {
        sync();
        m_file.close();
        if (m_pendingCommit) QFile::remove(m_path + u".new"_qs);
    }
    m_pendingCommit = false;
    m_lock.reset();
    m_path.clear();
}

}  // namespace trelvax
