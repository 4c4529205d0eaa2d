#pragma once

#include <QString>
#include <QTemporaryDir>

namespace trelvax::test {

// A folder on a file system of its own, a few hundred kilobytes large, for writes that meet a full
// disk. It is a tmpfs mounted for the test, which needs root and a sandbox that allows mounts;
// available() says whether it could be made, and why not.
class SmallFileSystem {
public:
    explicit SmallFileSystem(int kilobytes = 512);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool available() const { return m_mounted; }
    const QString& whyNot() const { return m_whyNot; }
    QString path() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.path() + u'/' + relative; }

    // Takes every free block with a filler file; false when the disk could not be filled.
    bool fill();
    // Frees the filler's blocks again.
    void release();
    // Mounts the file system read-only, or writable again.
    bool setReadOnly(bool on);

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_whyNot;
};

// Makes every file this process writes stop growing at `bytes`: a write beyond fails with "File
// too large", as a full disk fails one. For the writers' own tests where no small file system can
// be mounted.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_old = 0;
    bool m_set = false;
};

}  // namespace trelvax::test

// Skips the test unless a small file system could be mounted.
#define TRELVAX_SMALL_FS(var, ...)                                \
    trelvax::test::SmallFileSystem var __VA_OPT__({__VA_ARGS__}); \
    if (!var.available()) QSKIP(qPrintable(u"No small file system: "_qs + var.whyNot()))
