/*
 * Writes a file by way of a hidden temporary beside the target, and renames it over the target
 * only after every write, the optional sync and the close have succeeded. open() creates the
 * temporary exclusively, writeData() sends each block straight to the descriptor, commit()
 * finishes and renames, and discard() undoes whatever is open. The first failure sets m_failed;
 * after that, writes are refused and commit() removes the temporary.
 */
#include "safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

namespace trelvax {

namespace {

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Forces a finished file, or the folder entry that names it, to the disk.
bool syncPath(const QString& path, bool directory, QString* error) {
    const int fd =
        ::open(encoded(path).constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = reason(errno);
        return false;
    }
    // Some file systems refuse fsync on a folder with EINVAL, or on a read-only mount with EROFS;
    // both count as synced.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;  // a folder may not sync
    const int saved = errno;
    ::close(fd);
    if (!ok && error) *error = reason(saved);
    return ok;
}

bool renameOver(const QString& from, const QString& to, QString* error) {
    if (::rename(encoded(from).constData(), encoded(to).constData()) == 0) return true;
    if (error) *error = reason(errno);
    return false;
}

}  // namespace

SafeFile::SafeFile(QString path, Durability durability) : m_durability(durability) {
    // A link to a file is followed, so the file it points to gets the new content and the link
    // stays a link.
    const QFileInfo info(path);
    m_target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
}

SafeFile::~SafeFile() {
    discard();
}

// stat() follows links, so a link to a regular file passes; a missing target passes too, since the
// rename will create it.
QString SafeFile::checkTarget(const QString& path) {
    struct stat st {};
    if (::stat(encoded(path).constData(), &st) != 0) {
        if (errno == ENOENT) return {};
        return reason(errno);
    }
    if (S_ISREG(st.st_mode)) return {};
    const QString what = S_ISDIR(st.st_mode)    ? u"a folder"_qs
                         : S_ISFIFO(st.st_mode) ? u"a pipe"_qs
                         : S_ISSOCK(st.st_mode) ? u"a socket"_qs
                                                : u"a device"_qs;
    return u"it is "_qs + what + u", not a file; it was left as it is."_qs;
}

bool SafeFile::fail(const QString& why) {
    m_failed = true;
    setErrorString(why);
    return false;
}

// Each step checks its own state, so discard() may run any number of times, as it does from
// open(), commit(), cancel() and the destructor.
void SafeFile::discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_temp.isEmpty()) ::unlink(encoded(m_temp).constData());
    m_temp.clear();
    if (isOpen()) QIODevice::close();
}

bool SafeFile::open(OpenMode mode) {
    discard();
    m_failed = false;
    // ReadWrite includes ReadOnly, so only a plain write mode is accepted.
    if ((mode & ReadOnly) || !(mode & WriteOnly)) return fail(u"The file can only be written."_qs);
    const QString refusal = checkTarget(m_target);
    if (!refusal.isEmpty()) return fail(refusal);

    const QFileInfo target(m_target);
    struct stat st {};
    const bool exists = ::stat(encoded(m_target).constData(), &st) == 0;
    // The name is hidden and random in base 36, and O_EXCL never reuses an existing file. Only a
    // name clash (EEXIST) tries another name, up to 100 of them; any other error ends the loop.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = u'.' + target.fileName() + u'.' +
                             QString::number(QRandomGenerator::global()->generate(), 36) + u".tmp"_qs;
        m_temp = target.absolutePath() + u'/' + name;
        m_fd = ::open(encoded(m_temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0 || errno != EEXIST) break;
    }
    if (m_fd < 0) {
        const int saved = errno;
        m_temp.clear();
        return fail(reason(saved));
    }
    // The new file keeps the permissions of the one it replaces.
    if (exists) ::fchmod(m_fd, st.st_mode & 07777);
    // Unbuffered makes QIODevice hand each write to writeData() at once.
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 SafeFile::readData(char*, qint64) {
    return -1;
}

qint64 SafeFile::writeData(const char* data, qint64 size) {
    // After the first failure every write returns -1, so a later good write cannot leave an
    // unnoticed gap in the file.
    if (m_failed || m_fd < 0) return -1;
    qint64 done = 0;
    // write() may take only part of the block or be interrupted; the loop resumes from done until
    // all size bytes are out.
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(reason(errno));
            return -1;
        }
        done += n;
    }
    return done;
}

bool SafeFile::commit() {
    if (m_fd < 0) {
        if (errorString().isEmpty() || !m_failed) setErrorString(u"The file was not opened."_qs);
        return false;
    }
    if (m_failed) {
        const QString why = errorString();
        discard();
        setErrorString(why);
        return false;
    }
    if (m_durability == Durability::Synced && ::fsync(m_fd) != 0) fail(reason(errno));
    // Some file systems (network drives) report a failed write only when the file is closed.
    const int fd = m_fd;
    // m_fd is cleared before close() so discard() never closes the same descriptor twice.
    m_fd = -1;
    if (::close(fd) != 0 && !m_failed) fail(reason(errno));
    QString why;
    if (!m_failed) {
        // The target is checked again because it may have been replaced by a folder or pipe while
        // the file was being written.
        why = checkTarget(m_target);
        if (!why.isEmpty()) fail(why);
    }
    if (!m_failed && !renameOver(m_temp, m_target, &why)) fail(why);
    if (m_failed) {
        why = errorString();
        discard();
        setErrorString(why);
        return false;
    }
    // The temporary name no longer exists after the rename; clearing it keeps discard() from
    // acting on it.
    m_temp.clear();
    QIODevice::close();
    if (m_durability == Durability::Synced) syncPath(QFileInfo(m_target).absolutePath(), true, nullptr);
    return true;
}

void SafeFile::cancel() {
    discard();
}

bool SafeFile::save(const QString& path, QByteArrayView bytes, QString* error, Durability durability) {
    SafeFile f(path, durability);
    // Empty bytes skip the write, so an empty file replaces the target.
    if (f.open() && (bytes.isEmpty() || f.write(bytes.data(), bytes.size()) == bytes.size()) && f.commit())
        return true;
    if (error) *error = f.errorString();
    return false;
}

bool SafeFile::replaceWith(const QString& written, const QString& target, QString* error) {
    QString why = checkTarget(target);
    // The written file is synced before the rename, so the target never names content that is
    // still only in memory. The first failing step leaves its reason in why.
    if (why.isEmpty() && syncPath(written, false, &why) && renameOver(written, target, &why)) {
        syncPath(QFileInfo(target).absolutePath(), true, nullptr);
        return true;
    }
    ::unlink(encoded(written).constData());
    if (error) *error = why;
    return false;
}

}  // namespace trelvax
