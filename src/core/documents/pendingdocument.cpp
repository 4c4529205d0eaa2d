/*
 * Implements the claim, write and commit steps of a document file that database rows will refer
 * to. reserve comes first and fixes name and path; write hands the bytes to a synced SafeFile for
 * that path; commit puts them in place. discard, or destruction without keep(), removes whatever
 * exists at the path.
 */
#include "pendingdocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "safefile.h"

namespace trelvax {

PendingDocument::PendingDocument() = default;

PendingDocument::~PendingDocument() {
    if (!m_kept) discard();
}

bool PendingDocument::reserve(const QString& folder, const QString& wanted, const NameTaken& taken,
                              QString* error) {
    // Any earlier claim is released first, so one object holds at most one name.
    discard();
    m_kept = false;
    const QFileInfo w(wanted);
    // Example: "Q12.docx" gives stem "Q12" and suffix ".docx", so later tries are "Q12-2.docx",
    // "Q12-3.docx"; a name without suffix gets none.
    const QString stem = w.completeBaseName(), suffix = w.suffix().isEmpty() ? QString() : u'.' + w.suffix();
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? wanted : stem + u'-' + QString::number(n) + suffix;
        if (taken && taken(name)) continue;
        const QString path = QDir(folder).filePath(name);
        QFile claim(path);
        // NewOnly fails when the file exists, so testing for the name and creating it are one step
        // on the file system.
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_name = name;
            m_path = path;
            return true;
        }
        // A failure with no file there is no name clash but an unwritable folder, so trying
        // further names would not help.
        if (!QFileInfo::exists(path)) {
            if (error)
                *error =
                    u"%1 cannot be written: %2"_qs.arg(QDir::toNativeSeparators(path), claim.errorString());
            return false;
        }
    }
    if (error) *error = u"No free document name like %1 is left."_qs.arg(wanted);
    return false;
}

bool PendingDocument::write(const QByteArray& bytes, QString* error) {
    // A document is the user's work: on the disk before it is reported written.
    m_file = std::make_unique<SafeFile>(m_path, SafeFile::Durability::Synced);
    if (m_file->open() && m_file->write(bytes) == bytes.size()) return true;
    if (error) *error = u"%1 cannot be written: %2"_qs.arg(m_name, m_file->errorString());
    // The claim stays on failure; discard() or the destructor removes it.
    m_file.reset();
    return false;
}

bool PendingDocument::commit(QString* error) {
    // Without a successful write before, there is nothing to commit.
    if (!m_file || !m_file->commit()) {
        if (error)
            *error = u"%1 cannot be written: %2"_qs.arg(m_name, m_file ? m_file->errorString() : QString());
        return false;
    }
    m_file.reset();
    return true;
}

void PendingDocument::discard() {
    m_file.reset();  // drops the temporary file
    // This also removes a committed document, so keep() must follow a commit whose document is to
    // stay.
    if (!m_path.isEmpty()) QFile::remove(m_path);
    m_path.clear();
    m_name.clear();
}

bool PendingDocument::save(const QString& folder, const QString& wanted, const QByteArray& bytes,
                           QString* error) {
    // Any failing step removes the claim and anything written; on success keep() stops the
    // destructor from deleting the saved file.
    if (!reserve(folder, wanted, {}, error) || !write(bytes, error) || !commit(error)) {
        discard();
        return false;
    }
    keep();
    return true;
}

}  // namespace trelvax
