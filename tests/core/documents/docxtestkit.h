/*
 * Test helpers that build and inspect Word packages without going through the engine under test.
 * packageParts assembles the minimal parts of a document or template around a body fragment, which
 * bm, run and para help write. writeZip stores those parts as a ZIP file, and readZip reads every
 * entry of a package back into a map by name. DocText::read walks a document.xml and collects
 * paragraph text, bookmarks, picture relationships, bold runs and drawing ids for assertions,
 * while wellFormed only checks that XML parses. writeJpeg supplies a picture file for fixtures.
 */
#pragma once
// Reading and writing Word packages in the tests without the engine under test: libzip for the
// container, QXmlStreamReader for the XML.

#include <zip.h>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

namespace trelvax::test {

// zip_source_buffer gets freep 0, so each source points into the caller's QByteArray without
// copying it. libzip reads the data at zip_close, while entries is still alive. A later entry with
// the same name replaces an earlier one (ZIP_FL_OVERWRITE).
inline bool writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& entries) {
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) return false;
    for (const auto& [name, data] : entries) {
        zip_source_t* src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        if (zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE) < 0) {
            // A failed add leaves the source unowned by the archive, so it is freed here, and
            // zip_discard abandons the archive without writing it.
            zip_source_free(src);
            zip_discard(za);
            return false;
        }
    }
    // Nothing is written until zip_close, and a nonzero result there means the write failed.
    return zip_close(za) == 0;
}

inline QMap<QString, QByteArray> readZip(const QString& path) {
    QMap<QString, QByteArray> out;
    int err = 0;
    // ZIP_CHECKCONS adds consistency checks on open. A file that fails them or cannot be opened
    // yields an empty map.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) return out;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
        // An entry is kept only when its full stated size is read. Entries that fail to open or
        // read short are left out silently, so callers see them as missing.
        if (f && zip_fread(f, data.data(), st.size) == zip_int64_t(st.size))
            out.insert(QString::fromUtf8(st.name), data);
        if (f) zip_fclose(f);
    }
    // The archive was opened read-only, so it is discarded rather than closed.
    zip_discard(za);
    return out;
}

// Reads to the end. The error text is written only when a pointer is given; the return value alone
// says whether the XML parsed.
inline bool wellFormed(const QByteArray& xml, QString* error = nullptr) {
    QXmlStreamReader r(xml);
    while (!r.atEnd()) r.readNext();
    if (r.hasError() && error) *error = r.errorString();
    return !r.hasError();
}

// The text of a document's body, one string per paragraph: tabs as \t, line breaks as \n, page
// breaks as \f, pictures as "[picture rIdN]", hidden text left out when `withHidden` is false.
struct DocText {
    QStringList paragraphs;
    QStringList bookmarks;   // names in document order
    QList<int> bookmarkIds;  // ids of bookmark starts
    // The r:embed id of each picture in document order, also shown inline in the paragraph text.
    QStringList pictureRels;
    QStringList boldTexts;  // text of runs formatted bold
    // The id attribute of each drawing's docPr, kept as text in document order.
    QStringList docPrIds;

    // Makes one pass, tracking the current run's bold and hidden flags. Elements before w:body are
    // skipped, so header parts of the XML add nothing.
    static DocText read(const QByteArray& xml) {
        DocText d;
        QXmlStreamReader r(xml);
        QString para;
        bool inPara = false, inBody = false, bold = false, hidden = false;
        // Counts open w:p elements. A paragraph nested inside another adds its text to the outer
        // one, and only the outermost paragraph is emitted when it closes.
        int depth = 0;
        while (!r.atEnd()) {
            r.readNext();
            const QStringView n = r.name();
            if (r.isStartElement()) {
                if (n == u"body") inBody = true;
                if (!inBody) continue;
                // Only a p in the WordprocessingML namespace counts, so a DrawingML a:p opens no
                // paragraph.
                if (n == u"p" && r.namespaceUri().endsWith(u"wordprocessingml/2006/main")) {
                    if (depth++ == 0) {
                        inPara = true;
                        para.clear();
                    }
                } else if (n == u"r") {
                    // Formatting is per run: both flags reset at each run start, before that run's
                    // properties set them again.
                    bold = hidden = false;
                } else if (n == u"b" && r.attributes().value(u"w:val"_qs) != u"0") {
                    bold = true;
                } else if (n == u"vanish") {
                    hidden = true;
                } else if (n == u"t" && inPara) {
                    // readElementText consumes the element up to its end tag. Bold text is
                    // recorded even when the run is hidden.
                    const QString t = r.readElementText();
                    if (!hidden) para += t;
                    if (bold) d.boldTexts << t;
                } else if (n == u"tab" && inPara && r.attributes().hasAttribute(u"w:val"_qs) == false) {
                    para += u'\t';
                } else if (n == u"br") {
                    // Only type "page" becomes \f; a plain w:br and any other break type become
                    // \n.
                    para += r.attributes().value(u"w:type"_qs) == u"page" ? u'\f' : u'\n';
                } else if (n == u"blip") {
                    const QString rel = r.attributes().value(u"r:embed"_qs).toString();
                    d.pictureRels << rel;
                    para += u"[picture "_qs + rel + u']';
                } else if (n == u"docPr") {
                    d.docPrIds << r.attributes().value(u"id"_qs).toString();
                } else if (n == u"bookmarkStart") {
                    d.bookmarks << r.attributes().value(u"w:name"_qs).toString();
                    d.bookmarkIds << r.attributes().value(u"w:id"_qs).toInt();
                }
            } else if (r.isEndElement() && n == u"p" && inBody &&
                       r.namespaceUri().endsWith(u"wordprocessingml/2006/main")) {
                // For <w:p><w:r><w:t>a</w:t></w:r><w:r><w:tab/></w:r></w:p>, the emitted string is
                // "a\t".
                if (--depth == 0) {
                    d.paragraphs << para;
                    inPara = false;
                }
            }
        }
        return d;
    }
};

// A small Word package around `body` (the inside of w:body).
inline QList<std::pair<QString, QByteArray>> packageParts(const QString& body, bool isTemplate = true,
                                                          const QString& settings = {}) {
    // Prefix declarations shared by document.xml and settings.xml, so fragments in body and
    // settings can use w: and r:.
    const QString w =
        u"xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""_qs;
    // Only the main part's content type differs between a template and a document; every other
    // part is the same.
    const QString main = isTemplate ? u"template.main+xml"_qs : u"document.main+xml"_qs;
    // The section sets a letter-size page of 12240 by 15840 twips (8.5 by 11 inches at 1440 twips
    // per inch) with one-inch margins.
    QList<std::pair<QString, QByteArray>> parts = {
        {u"[Content_Types].xml"_qs,
         (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
          u"xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml."_qs +
          main + u"\"/>"_qs +
          (settings.isEmpty()
               ? QString()
               : u"<Override PartName=\"/word/settings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"_qs) +
          u"</Types>"_qs)
             .toUtf8()},
        {u"_rels/.rels"_qs,
         QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "<Relationship Id=\"rId1\" "
                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                    "officeDocument\" Target=\"word/document.xml\"/>"
                    "</Relationships>")},
        {u"word/document.xml"_qs,
         (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "_qs + w + u"><w:body>"_qs + body +
          u"<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\"/></w:sectPr></w:body></w:document>"_qs)
             .toUtf8()},
    };
    // Settings get their own relationship from document.xml. With empty settings, no
    // word/_rels/document.xml.rels part is written at all.
    if (!settings.isEmpty()) {
        parts.append({u"word/_rels/document.xml.rels"_qs,
                      QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                                 "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                 "<Relationship Id=\"rId1\" "
                                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                                 "settings\" Target=\"settings.xml\"/>"
                                 "</Relationships>")});
        parts.append({u"word/settings.xml"_qs, (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:settings "_qs +
                                                w + u">"_qs + settings + u"</w:settings>"_qs)
                                                   .toUtf8()});
    }
    return parts;
}

// Bookmark markup for fixtures: an empty bookmark holding one run with the given formatting.
inline QString bm(int id, const QString& name, const QString& rPr = {}) {
    // %1 appears twice, so start and end share an id. The second arg call fills %2 and %3 in one
    // pass, so a % sequence inside name is not substituted again. bm(3, "B", "<w:b/>") gives a
    // start with id 3, a run holding only <w:rPr><w:b/></w:rPr>, and an end with id 3.
    return u"<w:bookmarkStart w:id=\"%1\" w:name=\"%2\"/><w:r>%3</w:r><w:bookmarkEnd w:id=\"%1\"/>"_qs.arg(id)
        .arg(name, rPr.isEmpty() ? QString() : u"<w:rPr>"_qs + rPr + u"</w:rPr>"_qs);
}
inline QString run(const QString& text) {
    // xml:space="preserve" keeps leading and trailing spaces. The text is inserted as markup, not
    // escaped.
    return u"<w:r><w:t xml:space=\"preserve\">"_qs + text + u"</w:t></w:r>"_qs;
}
inline QString para(const QString& inner) {
    return u"<w:p>"_qs + inner + u"</w:p>"_qs;
}

inline bool writeJpeg(const QString& path, int w, int h) {
    // Fills the image with one solid colour and saves it as JPEG at quality 80; returns false if
    // the save fails.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(40, 90, 160));
    return img.save(path, "JPEG", 80);
}

}  // namespace trelvax::test
