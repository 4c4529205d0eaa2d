#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

namespace trelvax {

// The one way the programs write a file: the new content goes to a temporary file beside the
// target, every write is checked, and only a complete file replaces the target, in one rename.
// Whatever fails (a full disk, a removed folder, a cut network drive), the old file stays as it
// was, the temporary file is removed and the reason is kept in errorString(). A target that is
// not a regular file (a folder, a pipe, a device) is refused rather than replaced.
//
//   SafeFile f(path);
//   if (!f.open() || f.write(bytes) != bytes.size() || !f.commit()) report(f.errorString());
//   // or, for bytes at hand:  SafeFile::save(path, bytes, &error)
//
// Writes go straight to the file descriptor; nothing is buffered that a later flush could lose.
class SafeFile : public QIODevice {
public:
    enum class Durability {
        Normal,  // replaced in one step; the data reaches the disk when the system writes it
        Synced,  // the file and its folder are forced to disk before the call returns: for work
                 // that is lost with the file (documents, backups, settings)
    };

    explicit SafeFile(QString path, Durability durability = Durability::Normal);
    // An uncommitted file is discarded.
    ~SafeFile() override;

    const QString& path() const { return m_target; }

    // Creates the temporary file; false (with errorString()) when the target cannot be replaced.
    // The device is write-only.
    bool open() { return open(QIODevice::WriteOnly); }
    bool open(OpenMode mode) override;
    // Finishes the file and puts it in place of the target. False, leaving the target untouched,
    // when any write failed or the file cannot be completed.
    bool commit();
    // Drops what was written; the target stays as it was. Closing without a commit does the same.
    void cancel();
    void close() override { cancel(); }

    // Where a library that writes by file name may put the content between open() and commit().
    QString temporaryPath() const { return m_temp; }

    bool isSequential() const override { return true; }

    // The whole file in one call.
    static bool save(const QString& path, QByteArrayView bytes, QString* error,
                     Durability durability = Durability::Normal);
    // Puts a finished file that someone else wrote (the store's own backup, a server dump) in
    // place of the target the same way: synced, checked, one rename. The written file is removed
    // when it cannot be put in place.
    static bool replaceWith(const QString& written, const QString& target, QString* error);
    // Empty when the target may be written: it is missing or a regular file (or a link to one).
    // Otherwise the reason, in the user's words, to follow the file's name ("it is a pipe, ...").
    static QString checkTarget(const QString& path);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool fail(const QString& reason);
    void discard();

    QString m_target;  // the file to replace, symbolic links resolved
    QString m_temp;
    Durability m_durability;
    int m_fd = -1;
    bool m_failed = false;
};

}  // namespace trelvax
