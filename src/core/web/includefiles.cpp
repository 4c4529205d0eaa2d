/*
 * Reads an include file on its first request and caches its lines; a name with no readable file is
 * remembered in m_missing, so later lookups skip the disk.
 */
#include "includefiles.h"

#include <QFile>

namespace trelvax {

const QList<QByteArray>* IncludeFiles::lines(const QString& name) {
    const auto hit = m_cache.constFind(name);
    if (hit != m_cache.constEnd()) return &hit.value();
    if (m_missing.contains(name)) return nullptr;
    const QString path = m_index.path(name);
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        m_missing.insert(name, true);
        return nullptr;
    }
    QList<QByteArray> lines;
    const QByteArray all = f.readAll();
    qsizetype start = 0;
    // Splits on "\n", "\r" or "\r\n": "a\r\nb\n" gives "a" and "b" with no empty line after the
    // final break, while "a\n\nb" keeps the empty middle line. An empty file gives an empty list,
    // which still counts as existing.
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != '\n' && all[end] != '\r') ++end;
        lines.append(all.mid(start, end - start));
        if (end < all.size() && all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return &m_cache.insert(name, lines).value();
}

}  // namespace trelvax
