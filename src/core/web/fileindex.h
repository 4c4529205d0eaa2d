#pragma once

#include <QHash>
#include <QString>

namespace trelvax {

// The file names of one directory, read once and matched without regard to case, as the
// dealer's site was prepared on a case-blind file system. Files the caller makes later are added
// with add(), so a run never lists a directory twice.
class FileIndex {
public:
    FileIndex() = default;
    explicit FileIndex(const QString& dir) { reset(dir); }

    // Lists dir (a missing directory lists as empty).
    void reset(const QString& dir);
    const QString& dir() const { return m_dir; }

    // The stored name of the file matching name, or an empty string.
    QString find(const QString& name) const;
    bool contains(const QString& name) const { return !find(name).isEmpty(); }
    // Full path of the matching file, or an empty string.
    QString path(const QString& name) const;
    // Full path to write name to: the existing file's when one matches, else dir/name.
    QString targetPath(const QString& name) const;

    void add(const QString& name);
    void remove(const QString& name);
    qsizetype size() const { return m_names.size(); }

private:
    static QString key(const QString& name) { return name.toCaseFolded(); }

    QString m_dir;
    QHash<QString, QString> m_names;  // folded name -> name on disk
};

}  // namespace trelvax
