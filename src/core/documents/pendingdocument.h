#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace trelvax {

class SafeFile;
class Ui;

// A generated document that belongs to database rows (a quote, a letter): it gets a name no other
// document has, its content is written in full before the rows are stored, and it is put in place
// only when they are. Whatever fails on the way, no half-written or orphaned file is left behind
// and no other document is ever overwritten.
//
//   PendingDocument doc;
//   doc.reserve(folder, wantedName, taken);  // the name goes into the document and the rows
//   doc.write(bytes);                        // full disk and the like show here
//   ...store the rows, in a transaction...
//   doc.commit();                            // then commit the transaction, or discard()
class PendingDocument {
public:
    using NameTaken = std::function<bool(const QString& name)>;

    PendingDocument();
    // An uncommitted document is discarded.
    ~PendingDocument();
    PendingDocument(const PendingDocument&) = delete;
    PendingDocument& operator=(const PendingDocument&) = delete;

    // Claims `wanted` in the folder, or, when a file of that name exists or `taken` says a record
    // refers to it, the first free "{stem}-2{suffix}", "{stem}-3{suffix}", ... The claim is an
    // empty file made only if no file of that name exists, so two workstations never get the same.
    bool reserve(const QString& folder, const QString& wanted, const NameTaken& taken, QString* error);
    const QString& name() const { return m_name; }
    const QString& path() const { return m_path; }

    // Writes the content beside the claimed name; the claim stays until commit().
    bool write(const QByteArray& bytes, QString* error);
    // Puts the content in place of the claim.
    bool commit(QString* error);
    // Removes what was claimed or written, and the document itself when it was committed already
    // (the rows that were to refer to it could not be stored).
    void discard();
    // The document stays where it is from now on.
    void keep() { m_kept = true; }

    // reserve, write and commit in one, for a document no record waits for.
    bool save(const QString& folder, const QString& wanted, const QByteArray& bytes, QString* error);

private:
    QString m_name;
    QString m_path;
    std::unique_ptr<SafeFile> m_file;
    bool m_kept = false;
};

}  // namespace trelvax
