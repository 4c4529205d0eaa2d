// Pictures in a .docx document: the image part, its relationship and the inline drawing.

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

#include "docxdocumentimpl.h"

namespace trelvax {

using namespace docxxml;

// Works in twips and returns EMU. With the defaults, 12240 - 1440 - 1440 = 9360 twips wide and
// (15840 - 2880) * 9/10 = 11664 twips high, that is 5,943,600 by 7,406,640 EMU.
DocxDocument::Impl::Area DocxDocument::Impl::textArea() const {
    constexpr qint64 kEmuPerTwip = 635;
    // Climb from the insertion point to the child of the body that holds it; if the insertion
    // point is not under the body, `top` ends null and the body's own section is used.
    xml_node top = curParent;
    while (top && top.parent() != body) top = top.parent();
    xml_node sect;
    // A section's properties sit on the last paragraph of that section, so the first paragraph
    // from here onwards that carries a sectPr describes the current section.
    for (xml_node n = top; n && !sect; n = n.next_sibling())
        if (is(n, "p")) sect = n.child(W("pPr").c_str()).child(W("sectPr").c_str());
    if (!sect) sect = body.child(W("sectPr").c_str());
    const xml_node sz = sect.child(W("pgSz").c_str());
    const xml_node mar = sect.child(W("pgMar").c_str());
    auto num = [this](xml_node n, const char* a, qint64 def) {
        const char* v = attr(n, a);
        // An empty or missing attribute gives the default; a value is taken as its absolute value.
        return *v ? std::llabs(std::atoll(v)) : def;
    };
    qint64 width = num(sz, "w", 12240) - num(mar, "left", 1440) - num(mar, "right", 1440);
    qint64 height = num(sz, "h", 15840) - num(mar, "top", 1440) - num(mar, "bottom", 1440);
    // Only the innermost table cell counts, hence the break; its width limits the picture only
    // when given in twips (type "dxa") and still positive after the margins are taken off.
    for (xml_node n = curParent; n && n != body; n = n.parent()) {
        if (is(n, "tc")) {
            const xml_node tcw = n.child(W("tcPr").c_str()).child(W("tcW").c_str());
            if (std::strcmp(attr(tcw, "type"), "dxa") == 0) {
                const qint64 cell = num(tcw, "w", 0) - 216;  // less the default cell margins
                if (cell > 0) width = std::min(width, cell);
            }
            break;
        }
    }
    // Both sides are kept at 1440 twips or more, so a tiny or broken layout still gives a usable
    // area.
    width = std::max<qint64>(width, 1440);
    height = std::max<qint64>(height * 9 / 10, 1440);  // leave room for a caption line
    return {width * kEmuPerTwip, height * kEmuPerTwip};
}

// True when the root now binds `prefix` to `ns`, either because it already did or because the
// binding was just added; false when the prefix is taken by another URI.
bool DocxDocument::Impl::ensureRootNamespace(const char* prefix, const char* ns) {
    xml_node root = doc.document_element();
    const std::string a = std::string("xmlns:") + prefix;
    pugi::xml_attribute at = root.attribute(a.c_str());
    if (!at) {
        root.append_attribute(a.c_str()) = ns;
        return true;
    }
    return std::strcmp(at.value(), ns) == 0;
}

// Numbering starts at the number of existing ids plus one and moves up until one is free: with
// rId1, rId2 and rId5 the scan starts at 4 and returns "rId4".
QString DocxDocument::Impl::newRelationship(const char* type, const QString& target) {
    QSet<QString> ids;
    xml_node root = rels.document_element();
    for (xml_node r : root.children("Relationship")) ids.insert(QString::fromUtf8(r.attribute("Id").value()));
    QString id;
    for (int n = int(ids.size()) + 1;; ++n) {
        id = u"rId"_qs + QString::number(n);
        if (!ids.contains(id)) break;
    }
    xml_node r = root.append_child("Relationship");
    r.append_attribute("Id") = utf8(id).c_str();
    r.append_attribute("Type") = type;
    r.append_attribute("Target") = utf8(target).c_str();
    return id;
}

// The extension is compared case-insensitively, so an existing "JPEG" entry counts for "jpeg"; a
// missing entry is put first among the root's children.
void DocxDocument::Impl::ensureDefaultType(const char* ext, const char* type) {
    xml_node root = types.document_element();
    for (xml_node d : root.children("Default"))
        if (QString::fromUtf8(d.attribute("Extension").value())
                .compare(QString::fromLatin1(ext), Qt::CaseInsensitive) == 0)
            return;
    xml_node d = root.prepend_child("Default");
    d.append_attribute("Extension") = ext;
    d.append_attribute("ContentType") = type;
}

// nextDocPr of 0 means not yet scanned: the first call walks the whole document once for the
// highest docPr id, and later calls just count up from the cached value, so ids stay unique within
// one editing session.
int DocxDocument::Impl::takeDocPrId() {
    if (nextDocPr == 0) {
        int maxId = 0;
        for (xml_node n = doc.document_element(); n; n = nextInOrder(n, doc.document_element()))
            if (localName(n) == "docPr") maxId = std::max(maxId, n.attribute("id").as_int());
        nextDocPr = maxId + 1;
    }
    return nextDocPr++;
}

bool DocxDocument::Impl::insertPicture(const QString& path) {
    QImageReader reader(path);
    const QByteArray format = reader.format();
    QSize size = reader.size();
    // The format is checked from the header first, and the image is decoded in full only when the
    // header gives no size.
    if (format != "jpeg" && format != "png")
        return fail(u"%1 is not a JPEG or PNG picture."_qs.arg(QFileInfo(path).fileName()));
    if (!size.isValid()) size = reader.read().size();
    if (!size.isValid() || size.isEmpty())
        return fail(u"%1 cannot be read as a picture."_qs.arg(QFileInfo(path).fileName()));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(u"%1 cannot be read: %2"_qs.arg(QFileInfo(path).fileName(), f.errorString()));
    const QByteArray bytes = f.readAll();
    // All four prefixes must be bound on the document element to the expected URIs, because the
    // inserted fragment drops its own declarations and depends on the root's.
    if (!ensureRootNamespace("wp", kNsWp) || !ensureRootNamespace("a", kNsA) ||
        !ensureRootNamespace("pic", kNsPic) || !ensureRootNamespace("r", kNsR))
        return fail(
            u"%1 uses its own names for drawing parts; the picture cannot be inserted."_qs.arg(label));
    // Nothing is added to the package before this point, so a failure up to here leaves the
    // document unchanged.
    if (!collapse()) return false;

    // Natural size at 96 dots per inch, scaled down to the room there is.
    const Area area = textArea();
    // 9525 EMU per pixel at 96 dpi. A 1200 by 800 picture is 11,430,000 by 7,620,000 EMU; in the
    // default area the width ratio 0.52 is the smallest, giving 5,943,600 by 3,962,400 EMU with
    // the proportions kept.
    double cx = double(size.width()) * 9525.0, cy = double(size.height()) * 9525.0;
    // The 1.0 in the minimum means pictures are only ever shrunk, never enlarged.
    const double scale = std::min({1.0, double(area.widthEmu) / cx, double(area.heightEmu) / cy});
    cx *= scale;
    cy *= scale;

    const bool jpeg = format == "jpeg";
    const qsizetype slash = mainPart.lastIndexOf(u'/');
    // For "word/document.xml" this is "word/", so the media name starts with "word/media/image".
    const QString mainDir = mainPart.left(slash + 1);
    const QString media = pkg.freeName(mainDir + u"media/image"_qs, jpeg ? u".jpeg"_qs : u".png"_qs);
    pkg.setEntry(media, bytes);
    ensureDefaultType(jpeg ? "jpeg" : "png", jpeg ? "image/jpeg" : "image/png");
    // The relationship target is relative to the main part's folder, such as "media/…", matching
    // how resolveTarget reads it back.
    const QString relId = newRelationship(kRelImage, media.mid(mainDir.size()));

    const int id = takeDocPrId();
    const std::string ext =
        "cx=\"" + std::to_string(std::llround(cx)) + "\" cy=\"" + std::to_string(std::llround(cy)) + "\"";
    const std::string name = "Picture " + std::to_string(id);
    // The fragment declares its own namespaces so it can be parsed on its own.
    const std::string xml =
        "<wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" xmlns:wp=\"" + std::string(kNsWp) +
        "\" xmlns:a=\"" + kNsA + "\" xmlns:pic=\"" + kNsPic + "\" xmlns:r=\"" + kNsR + "\"><wp:extent " +
        ext + "/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"" + std::to_string(id) +
        "\" name=\"" + name +
        "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"0\" name=\"" +
        name +
        "\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"" +
        utf8(relId) +
        "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
        "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext " +
        ext +
        "/></a:xfrm>"
        "<a:prstGeom "
        "prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic></"
        "wp:inline>";
    pugi::xml_document frag;
    frag.load_string(xml.c_str(), kParseFlags);
    xml_node inlineNode = newRun().append_child(W("drawing").c_str()).append_copy(frag.document_element());
    // The document element declares these names now.
    for (const char* ns : {"xmlns:wp", "xmlns:a", "xmlns:pic", "xmlns:r"}) inlineNode.remove_attribute(ns);
    return true;
}

}  // namespace trelvax
