#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace trelvax {

// The zip container of a Word document or template, held in memory. Loading refuses packages
// that could hurt the machine or the program: entries that climb out of the package or carry
// absolute names, too many entries, too much unpacked data, encrypted or duplicate entries, and
// XML parts with a document type declaration (entity tricks). Errors are in the user's words.
class DocxPackage {
public:
    static constexpr int kMaxEntries = 10000;
    static constexpr qint64 kMaxUnpackedBytes = 200LL * 1024 * 1024;

    // `label` names the file in messages (usually its file name).
    bool load(const QString& path);
    bool loadData(const QByteArray& zip, const QString& label);

    bool contains(const QString& name) const;
    QByteArray entry(const QString& name) const;
    void setEntry(const QString& name, const QByteArray& data);
    void removeEntry(const QString& name);
    QStringList names() const;
    // A name not yet used that starts with `stem` and ends with `suffix` ("word/media/image", ".jpeg").
    QString freeName(const QString& stem, const QString& suffix) const;

    // The zip bytes; empty with errorString() set on failure.
    QByteArray toZip();
    // Writes the package atomically: the old file stays intact until the new one is complete.
    bool save(const QString& path);

    const QString& errorString() const { return m_error; }

    // What kind of file `head` (its first bytes) starts: a zip package, a legacy binary Word file,
    // or something else.
    enum class FileKind { Zip, LegacyBinary, Other };
    static FileKind sniff(const QByteArray& head);

private:
    bool refuse(const QString& reason);
    qsizetype indexOf(const QString& name) const;

    QString m_label;
    QString m_error;
    std::vector<std::pair<QString, QByteArray>> m_entries;  // in package order
    QHash<QString, qsizetype> m_index;                      // lower-case name -> position
};

}  // namespace trelvax
