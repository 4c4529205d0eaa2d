/*
 * Keeps a Word package as an in-memory list of named entries. load() and loadData() fill it from a
 * zip read with libzip, and toZip() and save() write it back. Loading checks the file kind, then
 * refuses packages that are too large, have too many entries, hold encrypted entries or names that
 * escape the package, repeat a name, or contain XML parts with document-type or entity
 * declarations; any refusal clears what was read. Lookups go through m_index, which maps each
 * lower-cased name to its position in m_entries. Names therefore match without regard to case, and
 * the index must change whenever positions shift.
 */
#include "docxpackage.h"

#include <zip.h>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <memory>

#include "safefile.h"

namespace trelvax {

namespace {

// zip_discard closes the archive without writing anything, which suits a read-only open and error
// paths alike.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// An entry name that stays inside the package: relative, no "..", no drive letter.
bool isSafeEntryName(const QString& name) {
    // For example, "/x", "C:x" and "word/../../x" are refused and "word/document.xml" passes;
    // backslashes count as separators.
    if (name.isEmpty() || name.startsWith(u'/') || name.startsWith(u'\\')) return false;
    if (name.size() >= 2 && name[1] == u':' && name[0].isLetter()) return false;
    const QStringList parts = QString(name).replace(u'\\', u'/').split(u'/');
    for (const QString& p : parts)
        if (p == u"..") return false;
    return true;
}

bool isXmlPart(const QString& name) {
    return name.endsWith(u".xml", Qt::CaseInsensitive) || name.endsWith(u".rels", Qt::CaseInsensitive);
}

// Whole megabytes, rounded down: 1572864 bytes gives "1".
QString megabytes(qint64 bytes) {
    return QString::number(bytes / (1024 * 1024));
}

}  // namespace

DocxPackage::FileKind DocxPackage::sniff(const QByteArray& head) {
    // Zip local-file header, or end-of-central-directory for an empty archive. The compound-file
    // signature of Word 97-2003 files is reported separately so the user gets a specific message.
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06")) return FileKind::Zip;
    if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))) return FileKind::LegacyBinary;
    return FileKind::Other;
}

// Leaves no partly loaded entries behind, so a failed load never looks usable.
bool DocxPackage::refuse(const QString& reason) {
    m_error = reason;
    m_entries.clear();
    m_index.clear();
    return false;
}

bool DocxPackage::load(const QString& path) {
    const QString label = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_label = label;
        return refuse(u"%1 cannot be read: %2"_qs.arg(label, f.errorString()));
    }
    // The raw file size is checked against the unpacked limit before the whole file is read into
    // memory.
    if (f.size() > kMaxUnpackedBytes) {
        m_label = label;
        return refuse(u"%1 is larger than %2 MB and is not used as a template."_qs.arg(
            label, megabytes(kMaxUnpackedBytes)));
    }
    return loadData(f.readAll(), label);
}

bool DocxPackage::loadData(const QByteArray& zip, const QString& label) {
    m_label = label;
    m_entries.clear();
    m_index.clear();
    m_error.clear();

    switch (sniff(zip.left(8))) {
        case FileKind::LegacyBinary:
            return refuse(
                u"%1 is a Word 97-2003 file, which cannot be filled. Open it in your word processor "
                "and save it as a Word template (.dotx) in the data folder."_qs.arg(label));
        case FileKind::Other:
            return refuse(u"%1 is not a Word document or template."_qs.arg(label));
        case FileKind::Zip:
            break;
    }

    zip_error_t err;
    zip_error_init(&err);
    // The buffer source reads zip's bytes without copying them; zip stays alive for the whole
    // call.
    zip_source_t* src = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &err);
    if (!src) {
        const QString why = QString::fromUtf8(zip_error_strerror(&err));
        zip_error_fini(&err);
        return refuse(u"%1 cannot be opened: %2"_qs.arg(label, why));
    }
    // On success the archive owns src. On failure src still belongs to the caller and is freed
    // below.
    std::unique_ptr<zip_t, ZipCloser> za(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err));
    if (!za) {
        zip_source_free(src);
        const QString why = QString::fromUtf8(zip_error_strerror(&err));
        zip_error_fini(&err);
        return refuse(u"%1 is damaged: %2"_qs.arg(label, why));
    }
    zip_error_fini(&err);

    const zip_int64_t count = zip_get_num_entries(za.get(), 0);
    if (count > kMaxEntries)
        return refuse(
            u"%1 is not a safe template: it holds more than %2 entries."_qs.arg(label).arg(kMaxEntries));

    // Declared sizes first, so a bomb is refused before anything is unpacked.
    qint64 declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return refuse(u"%1 is damaged: entry %2 cannot be read."_qs.arg(label).arg(i));
        const QString name = QString::fromUtf8(st.name);
        if (!isSafeEntryName(name))
            return refuse(u"%1 is not a safe template: its entry \"%2\" points outside the document."_qs.arg(
                label, name));
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return refuse(u"%1 is encrypted and cannot be used as a template."_qs.arg(label));
        // Entries without a declared size add nothing here; the read loop counts them.
        if (st.valid & ZIP_STAT_SIZE) declared += qint64(st.size);
        if (declared > kMaxUnpackedBytes)
            return refuse(u"%1 is not a safe template: it unpacks to more than %2 MB."_qs.arg(
                label, megabytes(kMaxUnpackedBytes)));
    }

    qint64 total = 0;
    // Second pass, reading each entry; names, encryption and declared sizes were already checked
    // above.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(za.get(), zip_uint64_t(i), 0, &st);
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith(u'/')) continue;  // a folder entry carries nothing
        // Names compare case-insensitively, so "a.xml" followed by "A.XML" is refused as a repeat.
        if (indexOf(name) >= 0)
            return refuse(u"%1 is not a safe template: it holds the entry \"%2\" twice."_qs.arg(label, name));
        std::unique_ptr<zip_file_t, FileCloser> zf(zip_fopen_index(za.get(), zip_uint64_t(i), 0));
        if (!zf) return refuse(u"%1 is damaged: %2"_qs.arg(label, QString::fromUtf8(zip_strerror(za.get()))));
        QByteArray data;
        char buf[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(zf.get(), buf, sizeof buf);
            if (n < 0)
                return refuse(
                    u"%1 is damaged: %2"_qs.arg(label, QString::fromUtf8(zip_file_strerror(zf.get()))));
            if (n == 0) break;
            total += n;
            // The declared sizes may lie; count what really comes out.
            if (total > kMaxUnpackedBytes)
                return refuse(u"%1 is not a safe template: it unpacks to more than %2 MB."_qs.arg(
                    label, megabytes(kMaxUnpackedBytes)));
            data.append(buf, qsizetype(n));
        }
        // A plain byte search made after reading, so either text appearing anywhere in an XML or
        // rels part refuses the package.
        if (isXmlPart(name) && (data.contains("<!DOCTYPE") || data.contains("<!ENTITY")))
            return refuse(
                u"%1 is not a safe template: its part \"%2\" declares a document type or entities, "
                "which Word documents never use."_qs.arg(label, name));
        // The index gets the entry's future position before the entry is appended, so the two stay
        // in step.
        m_index.insert(name.toLower(), qsizetype(m_entries.size()));
        m_entries.emplace_back(name, std::move(data));
    }
    return true;
}

qsizetype DocxPackage::indexOf(const QString& name) const {
    return m_index.value(name.toLower(), -1);
}

bool DocxPackage::contains(const QString& name) const {
    return indexOf(name) >= 0;
}

// A missing name gives an empty array, which looks the same as an empty entry.
QByteArray DocxPackage::entry(const QString& name) const {
    const qsizetype i = indexOf(name);
    return i < 0 ? QByteArray() : m_entries[size_t(i)].second;
}

// Replacing keeps the entry's stored name and position; a new name is appended at the end.
void DocxPackage::setEntry(const QString& name, const QByteArray& data) {
    const qsizetype i = indexOf(name);
    if (i >= 0) {
        m_entries[size_t(i)].second = data;
        return;
    }
    m_index.insert(name.toLower(), qsizetype(m_entries.size()));
    m_entries.emplace_back(name, data);
}

// Erasing shifts every later position, so the index is rebuilt from scratch.
void DocxPackage::removeEntry(const QString& name) {
    const qsizetype i = indexOf(name);
    if (i < 0) return;
    m_entries.erase(m_entries.begin() + i);
    m_index.clear();
    for (size_t k = 0; k < m_entries.size(); ++k) m_index.insert(m_entries[k].first.toLower(), qsizetype(k));
}

QStringList DocxPackage::names() const {
    QStringList out;
    for (const auto& e : m_entries) out << e.first;
    return out;
}

// Tries stem1suffix, stem2suffix and so on, returning the first unused name; with "image1.png" and
// "image2.png" taken, "image" and ".png" give "image3.png".
QString DocxPackage::freeName(const QString& stem, const QString& suffix) const {
    for (int n = 1;; ++n) {
        const QString name = stem + QString::number(n) + suffix;
        if (!contains(name)) return name;
    }
}

QByteArray DocxPackage::toZip() {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!src) {
        m_error = u"The document cannot be written: %1"_qs.arg(QString::fromUtf8(zip_error_strerror(&err)));
        zip_error_fini(&err);
        return {};
    }
    // The extra reference keeps src alive through zip_close() or zip_discard(), so the written
    // bytes can be read back; each later error path drops it.
    zip_source_keep(src);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    if (!za) {
        m_error = u"The document cannot be written: %1"_qs.arg(QString::fromUtf8(zip_error_strerror(&err)));
        zip_error_fini(&err);
        zip_source_free(src);
        return {};
    }
    zip_error_fini(&err);

    // The content types part goes first, as readers of the format expect.
    std::vector<const std::pair<QString, QByteArray>*> order;
    for (const auto& e : m_entries)
        if (e.first == u"[Content_Types].xml") order.push_back(&e);
    for (const auto& e : m_entries)
        if (e.first != u"[Content_Types].xml") order.push_back(&e);

    // Every entry gets the same modification time, the moment of writing.
    const time_t now = time_t(QDateTime::currentSecsSinceEpoch());
    for (const auto* e : order) {
        // The data is not copied; m_entries must stay unchanged until zip_close() writes it.
        zip_source_t* data = zip_source_buffer(za, e->second.constData(), zip_uint64_t(e->second.size()), 0);
        const QByteArray name = e->first.toUtf8();
        const zip_int64_t idx = data ? zip_file_add(za, name.constData(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (data) zip_source_free(data);
            m_error = u"The document cannot be written: %1"_qs.arg(QString::fromUtf8(zip_strerror(za)));
            zip_discard(za);
            zip_source_free(src);
            return {};
        }
        // Pictures are compressed already.
        const bool packed = e->first.endsWith(u".jpeg", Qt::CaseInsensitive) ||
                            e->first.endsWith(u".jpg", Qt::CaseInsensitive) ||
                            e->first.endsWith(u".png", Qt::CaseInsensitive);
        // Already compressed pictures are stored as they are; everything else is deflated.
        zip_set_file_compression(za, zip_uint64_t(idx), packed ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        zip_file_set_mtime(za, zip_uint64_t(idx), now, 0);
    }
    // zip_close() writes the whole archive into src. If that fails, the archive is discarded.
    if (zip_close(za) != 0) {
        m_error = u"The document cannot be written: %1"_qs.arg(QString::fromUtf8(zip_strerror(za)));
        zip_discard(za);
        zip_source_free(src);
        return {};
    }

    QByteArray out;
    // Reads the finished archive back out of src into one array; a short read leaves it empty.
    if (zip_source_open(src) == 0) {
        zip_source_seek(src, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(src);
        zip_source_seek(src, 0, SEEK_SET);
        if (size > 0) {
            out.resize(qsizetype(size));
            if (zip_source_read(src, out.data(), zip_uint64_t(size)) != size) out.clear();
        }
        zip_source_close(src);
    }
    zip_source_free(src);
    // Every failure ends with an empty result and a message, which save() and its callers test.
    if (out.isEmpty()) m_error = u"The document cannot be written."_qs;
    return out;
}

// The zip is built in memory first, so nothing touches the disk when building fails.
bool DocxPackage::save(const QString& path) {
    const QByteArray bytes = toZip();
    if (bytes.isEmpty()) return false;
    // A document is the user's work: it is on the disk before it is reported written.
    QString why;
    if (SafeFile::save(path, bytes, &why, SafeFile::Durability::Synced)) return true;
    m_error = u"%1 cannot be written: %2"_qs.arg(QFileInfo(path).fileName(), why);
    return false;
}

}  // namespace trelvax
