#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include "fileindex.h"

namespace trelvax {

// The dealer's include files ("css_i.txt", "header_d.txt", "javascript.txt", ...), looked up by
// bare name in one directory without regard to case and read once per run. Their lines are kept
// as bytes and copied into pages unchanged.
class IncludeFiles {
public:
    explicit IncludeFiles(const QString& dir) : m_index(dir) {}

    // The file's lines, or nullptr when there is no such file.
    const QList<QByteArray>* lines(const QString& name);
    bool exists(const QString& name) { return lines(name) != nullptr; }

private:
    FileIndex m_index;
    QHash<QString, QList<QByteArray>> m_cache;
    QHash<QString, bool> m_missing;
};

}  // namespace trelvax
