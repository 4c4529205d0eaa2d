#include "fileindex.h"

#include <QDirIterator>

namespace trelvax {

void FileIndex::reset(const QString& dir) {
    m_dir = dir;
    m_names.clear();
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        add(it.fileName());
    }
}

QString FileIndex::find(const QString& name) const {
    const auto it = m_names.constFind(key(name));
    return it == m_names.constEnd() ? QString() : it.value();
}

QString FileIndex::path(const QString& name) const {
    const QString found = find(name);
    return found.isEmpty() ? QString() : m_dir + u'/' + found;
}

QString FileIndex::targetPath(const QString& name) const {
    const QString found = find(name);
    return m_dir + u'/' + (found.isEmpty() ? name : found);
}

void FileIndex::add(const QString& name) {
    // Of names that differ only in case keep the one sorting first, so that the choice does not
    // depend on the order the directory lists them in.
    const QString k = key(name);
    auto it = m_names.find(k);
    if (it == m_names.end()) {
        m_names.insert(k, name);
    } else if (name < it.value()) {
        it.value() = name;
    }
}

void FileIndex::remove(const QString& name) {
    m_names.remove(key(name));
}

}  // namespace trelvax
