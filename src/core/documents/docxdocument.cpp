#include "docxdocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "docxpackage.h"

namespace trelvax {

namespace {

using pugi::xml_node;

constexpr const char* kNsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kNsWp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
constexpr const char* kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
constexpr const char* kNsPic = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr const char* kNsRels = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kRelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kRelSettings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
constexpr const char* kRelImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr const char* kTypeTemplate =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
constexpr const char* kTypeDocument =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
constexpr const char* kTypeSettings =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";

// Whitespace-only text is kept when it is an element's only content: a run's " " must survive.
constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
};

QByteArray serialize(const pugi::xml_document& doc) {
    ByteWriter w;
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return w.out;
}

bool parseXml(pugi::xml_document& doc, const QByteArray& data) {
    return bool(doc.load_buffer(data.constData(), size_t(data.size()), kParseFlags, pugi::encoding_auto));
}

std::string utf8(const QString& s) {
    return s.toUtf8().toStdString();
}

// Keeps only what XML 1.0 can carry; a stray control character would make the document unreadable.
QString xmlSafe(const QString& in) {
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate()) {
            if (i + 1 < in.size() && in[i + 1].isLowSurrogate()) {
                out += c;
                out += in[++i];
            }
            continue;
        }
        if (c.isLowSurrogate()) continue;
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') continue;
        if (u == 0xFFFE || u == 0xFFFF) continue;
        out += c;
    }
    return out;
}

// The prefix ("w:" or "") under which `root` binds `ns`, or nullopt.
std::optional<std::string> prefixOf(xml_node root, const char* ns) {
    const std::string_view name = root.name();
    const size_t colon = name.find(':');
    const std::string prefix =
        colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon));
    const std::string attr = prefix.empty() ? std::string("xmlns") : "xmlns:" + prefix;
    if (std::strcmp(root.attribute(attr.c_str()).value(), ns) != 0) return std::nullopt;
    return prefix.empty() ? std::string() : prefix + ':';
}

std::string_view localName(xml_node n) {
    const std::string_view name = n.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool isAncestor(xml_node a, xml_node b) {
    for (xml_node n = b.parent(); n; n = n.parent())
        if (n == a) return true;
    return false;
}

xml_node nextInOrder(xml_node n, xml_node root) {
    if (n.first_child()) return n.first_child();
    while (n && n != root) {
        if (n.next_sibling()) return n.next_sibling();
        n = n.parent();
    }
    return {};
}

xml_node prevInOrder(xml_node n, xml_node root) {
    if (n == root) return {};
    if (xml_node p = n.previous_sibling()) {
        while (p.last_child()) p = p.last_child();
        return p;
    }
    xml_node up = n.parent();
    return up == root ? xml_node() : up;
}

// Part names relative to the package root.
QString resolveTarget(const QString& sourcePart, const QString& target) {
    if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    const QString dir = slash < 0 ? QString() : sourcePart.left(slash + 1);
    return QDir::cleanPath(dir + target);
}

QString relsPartOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + u"_rels/"_qs + part.mid(slash + 1) + u".rels"_qs;
}

}  // namespace

struct DocxDocument::Impl {
    DocxPackage pkg;
    QString label;
    QString error;
    QString mainPart, relsPart, settingsPart;
    pugi::xml_document doc, rels, types, settings;
    std::string w;   // WordprocessingML prefix of the main part, with its colon
    std::string sw;  // the same in the settings part
    xml_node body;

    xml_node selStart, selEnd;     // the selected bookmark
    xml_node curParent, curAfter;  // the insertion point: after curAfter (null: at the start)
    bool hasCursor = false;
    pugi::xml_document runProps;  // rPr for new runs (first child), if any
    pugi::xml_document clip;
    bool hasClip = false;
    bool clipBlock = false;
    int nextDocPr = 0;

    bool fail(const QString& why) {
        error = why;
        return false;
    }

    std::string W(std::string_view local) const { return w + std::string(local); }
    bool is(xml_node n, std::string_view local) const {
        if (n.type() != pugi::node_element) return false;
        const std::string_view name = n.name();
        return name.size() == w.size() + local.size() && name.substr(0, w.size()) == w &&
               name.substr(w.size()) == local;
    }
    const char* attr(xml_node n, std::string_view local) const {
        return n.attribute(W(local).c_str()).value();
    }

    // ---- loading --------------------------------------------------------------------------------

    bool load(const QString& path) {
        label = QFileInfo(path).fileName();
        if (!pkg.load(path)) return fail(pkg.errorString());

        pugi::xml_document pkgRels;
        if (!parseXml(pkgRels, pkg.entry(u"_rels/.rels"_qs)))
            return fail(
                u"%1 is not a Word document or template: its package relationships are missing."_qs.arg(
                    label));
        for (xml_node r : pkgRels.document_element().children())
            if (std::strcmp(r.attribute("Type").value(), kRelOfficeDocument) == 0)
                mainPart = resolveTarget(QString(), QString::fromUtf8(r.attribute("Target").value()));
        if (mainPart.isEmpty() || !pkg.contains(mainPart))
            return fail(u"%1 is not a Word document or template: it has no main document."_qs.arg(label));
        relsPart = relsPartOf(mainPart);

        if (!parseXml(types, pkg.entry(u"[Content_Types].xml"_qs)))
            return fail(u"%1 is damaged: its list of content types cannot be read."_qs.arg(label));
        xml_node override = findOverride(mainPart);
        const std::string type = override.attribute("ContentType").value();
        if (type.find("macroEnabled") != std::string::npos)
            return fail(u"%1 holds macros. Save it as a Word template without macros (.dotx)."_qs.arg(label));
        if (type == kTypeTemplate)
            override.attribute("ContentType").set_value(kTypeDocument);
        else if (type != kTypeDocument)
            return fail(u"%1 is not a Word document or template."_qs.arg(label));

        if (!parseXml(doc, pkg.entry(mainPart)))
            return fail(u"%1 is damaged: its text cannot be read."_qs.arg(label));
        const auto prefix = prefixOf(doc.document_element(), kNsW);
        if (!prefix || localName(doc.document_element()) != "document")
            return fail(
                u"%1 is in a form of Word document this program cannot fill. Save it as a Word template (.dotx)."_qs
                    .arg(label));
        w = *prefix;
        body = doc.document_element().child(W("body").c_str());
        if (!body) return fail(u"%1 is damaged: it has no body."_qs.arg(label));

        if (pkg.contains(relsPart)) {
            if (!parseXml(rels, pkg.entry(relsPart)))
                return fail(u"%1 is damaged: its relationships cannot be read."_qs.arg(label));
        } else {
            xml_node root = rels.append_child("Relationships");
            root.append_attribute("xmlns") = kNsRels;
        }
        for (xml_node r : rels.document_element().children())
            if (std::strcmp(r.attribute("Type").value(), kRelSettings) == 0)
                settingsPart = resolveTarget(mainPart, QString::fromUtf8(r.attribute("Target").value()));
        if (!settingsPart.isEmpty() && pkg.contains(settingsPart)) {
            if (!parseXml(settings, pkg.entry(settingsPart)))
                return fail(u"%1 is damaged: its settings cannot be read."_qs.arg(label));
            sw = prefixOf(settings.document_element(), kNsW).value_or(std::string("w:"));
        } else {
            settingsPart.clear();
        }
        return true;
    }

    xml_node findOverride(const QString& part) {
        const QString name = u'/' + part;
        for (xml_node o : types.document_element().children("Override"))
            if (QString::fromUtf8(o.attribute("PartName").value()).compare(name, Qt::CaseInsensitive) == 0)
                return o;
        return {};
    }

    // ---- structure helpers ----------------------------------------------------------------------

    xml_node paragraphOf(xml_node n) const {
        for (; n && n != body; n = n.parent())
            if (is(n, "p")) return n;
        return {};
    }

    bool isMarker(xml_node n) const {
        static constexpr std::string_view markers[] = {
            "bookmarkStart", "bookmarkEnd",       "proofErr",        "permStart",
            "permEnd",       "commentRangeStart", "commentRangeEnd", "lastRenderedPageBreak"};
        const std::string_view local = localName(n);
        return std::find(std::begin(markers), std::end(markers), local) != std::end(markers);
    }
    static bool isProperties(xml_node n) {
        const std::string_view local = localName(n);
        return endsWith(local, "Pr") || local == "tblGrid" || local == "tblPrEx";
    }

    // Whether the node shows anything: text, tabs, breaks, pictures, fields.
    bool hasContent(xml_node n) const {
        if (n.type() != pugi::node_element) return false;
        if (isMarker(n) || isProperties(n)) return false;
        if (is(n, "r")) {
            for (xml_node c : n.children())
                if (c.type() == pugi::node_element && !is(c, "rPr")) return true;
            return false;
        }
        if (!n.first_child()) return true;
        for (xml_node c : n.children())
            if (hasContent(c)) return true;
        return false;
    }

    // The largest nodes lying wholly between the markers s and e, in document order; empty when e
    // does not follow s inside the body.
    std::vector<xml_node> between(xml_node s, xml_node e, bool* found = nullptr) const {
        std::vector<xml_node> out;
        xml_node n = s;
        for (;;) {
            while (!n.next_sibling()) {
                n = n.parent();
                if (!n || n == body) {
                    if (found) *found = false;
                    return {};
                }
            }
            n = n.next_sibling();
            while (n != e && isAncestor(n, e)) n = n.first_child();
            if (n == e) {
                if (found) *found = true;
                return out;
            }
            out.push_back(n);
        }
    }

    xml_node findBookmark(const QString& name) const {
        for (xml_node n = body.first_child(); n; n = nextInOrder(n, body))
            if (is(n, "bookmarkStart") &&
                QString::fromUtf8(attr(n, "name")).compare(name, Qt::CaseInsensitive) == 0)
                return n;
        return {};
    }

    xml_node findBookmarkEnd(xml_node start) const {
        const std::string id = attr(start, "id");
        for (xml_node n = nextInOrder(start, body); n; n = nextInOrder(n, body))
            if (is(n, "bookmarkEnd") && id == attr(n, "id")) return n;
        return {};
    }

    // ---- insertion point ------------------------------------------------------------------------

    void setRunProps(xml_node rPr) {
        runProps.reset();
        if (!rPr) return;
        xml_node copy = runProps.append_copy(rPr);
        // Paragraph-mark revision marks and revision history are not run formatting.
        for (const char* drop : {"ins", "del", "moveFrom", "moveTo", "rPrChange"})
            while (xml_node x = copy.child(W(drop).c_str())) copy.remove_child(x);
        if (!copy.first_child()) runProps.reset();
    }

    // New text takes the formatting of the bookmark's first run; failing that (an empty bookmark),
    // of the run before the bookmark, the run after it, or the paragraph mark.
    void captureRunProps(xml_node s, xml_node e, const std::vector<xml_node>& inside, xml_node ps,
                         xml_node pe) {
        // A run inside the bookmark, even an empty one, is the bookmark's run.
        for (xml_node top : inside)
            for (xml_node n = top; n; n = nextInOrder(n, top))
                if (is(n, "r")) return setRunProps(n.child(W("rPr").c_str()));
        if (ps) {
            for (xml_node n = prevInOrder(s, ps); n; n = prevInOrder(n, ps))
                if (is(n, "r") && hasContent(n)) return setRunProps(n.child(W("rPr").c_str()));
        }
        xml_node after = e ? e : s;
        xml_node para = pe ? pe : ps;
        if (para) {
            for (xml_node n = nextInOrder(after, para); n; n = nextInOrder(n, para))
                if (is(n, "r") && hasContent(n)) return setRunProps(n.child(W("rPr").c_str()));
            return setRunProps(para.child(W("pPr").c_str()).child(W("rPr").c_str()));
        }
        runProps.reset();
    }

    void clearContent(xml_node n) {
        if (n.type() == pugi::node_element && (isMarker(n) || isProperties(n))) return;
        if (is(n, "tc")) {  // a cell stays, emptied: a row must keep its cells
            for (xml_node c = n.first_child(); c;) {
                xml_node next = c.next_sibling();
                if (!isProperties(c)) n.remove_child(c);
                c = next;
            }
            n.append_child(W("p").c_str());
            return;
        }
        n.parent().remove_child(n);
    }

    // Deletes the selected bookmark with its content and leaves the insertion point where it was.
    void replaceSelection() {
        xml_node s = selStart, e = selEnd;
        xml_node ps = paragraphOf(s);
        xml_node pe = e ? paragraphOf(e) : ps;
        const std::vector<xml_node> inside = e ? between(s, e) : std::vector<xml_node>();
        captureRunProps(s, e, inside, ps, pe);

        pugi::xml_document firstPPr;
        for (xml_node top : inside) {
            xml_node p = is(top, "p") ? top : top.find_node([this](xml_node x) { return is(x, "p"); });
            if (p) {
                if (xml_node ppr = p.child(W("pPr").c_str())) firstPPr.append_copy(ppr);
                break;
            }
        }
        for (xml_node n : inside) clearContent(n);

        if (ps && pe && ps != pe && ps.parent() == pe.parent()) {
            for (xml_node c = pe.first_child(); c;) {
                xml_node next = c.next_sibling();
                if (!is(c, "pPr")) ps.append_move(c);
                c = next;
            }
            pe.parent().remove_child(pe);
        }

        if (ps) {
            curParent = s.parent();
            curAfter = s.previous_sibling();
        } else if (pe && e) {
            curParent = e.parent();
            curAfter = e.previous_sibling();
        } else {
            xml_node p = s.parent().insert_child_after(W("p").c_str(), s);
            xml_node ppr = firstPPr.first_child() ? p.append_copy(firstPPr.first_child()) : xml_node();
            if (ppr) ppr.remove_child(W("sectPr").c_str());
            curParent = p;
            curAfter = ppr;
        }
        s.parent().remove_child(s);
        if (e) e.parent().remove_child(e);
        selStart = selEnd = xml_node();
        hasCursor = true;
    }

    bool collapse() {
        if (selStart) {
            replaceSelection();
            return true;
        }
        if (hasCursor) return true;
        return fail(u"There is no place to insert at: go to a bookmark first."_qs);
    }

    xml_node newRun() {
        if (!curAfter && is(curParent.first_child(), "pPr")) curAfter = curParent.first_child();
        xml_node r = curAfter ? curParent.insert_child_after(W("r").c_str(), curAfter)
                              : curParent.prepend_child(W("r").c_str());
        if (runProps.first_child()) r.append_copy(runProps.first_child());
        curAfter = r;
        return r;
    }

    // Splits the paragraph at the insertion point; the insertion point moves to the start of the
    // new second half.
    void splitAtCursor() {
        const xml_node p = paragraphOf(curParent);
        xml_node p2 = p.parent().insert_child_after(W("p").c_str(), p);
        if (xml_node ppr = p.child(W("pPr").c_str())) {
            p2.append_copy(ppr);
            // A section break belongs to the last paragraph of its section.
            ppr.remove_child(W("sectPr").c_str());
        }
        std::vector<xml_node> chain;  // from the paragraph down to the insertion point's parent
        for (xml_node n = curParent; n != p; n = n.parent()) chain.insert(chain.begin(), n);

        xml_node src = p, dest = p2;
        for (xml_node level : chain) {
            xml_node clone = dest.append_child(level.name());
            for (pugi::xml_attribute a : level.attributes()) clone.append_attribute(a.name()) = a.value();
            for (xml_node c : level.children())
                if (c.type() == pugi::node_element && isProperties(c)) clone.append_copy(c);
            // What follows this level in its parent moves after the clone.
            for (xml_node c = level.next_sibling(); c;) {
                xml_node next = c.next_sibling();
                dest.append_move(c);
                c = next;
            }
            src = level;
            dest = clone;
        }
        // The tail of the innermost level.
        xml_node start = curAfter ? curAfter.next_sibling() : src.first_child();
        for (xml_node c = start; c;) {
            xml_node next = c.next_sibling();
            if (!(c.type() == pugi::node_element && isProperties(c) && c.parent() == src && !curAfter))
                dest.append_move(c);
            c = next;
        }
        // Property elements come first in the new half; the insertion point follows them.
        curParent = dest;
        curAfter = xml_node();
        for (xml_node c = dest.first_child(); c && c.type() == pugi::node_element && isProperties(c);
             c = c.next_sibling())
            curAfter = c;
    }

    // ---- pictures -------------------------------------------------------------------------------

    struct Area {
        qint64 widthEmu;
        qint64 heightEmu;
    };

    Area textArea() const {
        constexpr qint64 kEmuPerTwip = 635;
        xml_node top = curParent;
        while (top && top.parent() != body) top = top.parent();
        xml_node sect;
        for (xml_node n = top; n && !sect; n = n.next_sibling())
            if (is(n, "p")) sect = n.child(W("pPr").c_str()).child(W("sectPr").c_str());
        if (!sect) sect = body.child(W("sectPr").c_str());
        const xml_node sz = sect.child(W("pgSz").c_str());
        const xml_node mar = sect.child(W("pgMar").c_str());
        auto num = [this](xml_node n, const char* a, qint64 def) {
            const char* v = attr(n, a);
            return *v ? std::llabs(std::atoll(v)) : def;
        };
        qint64 width = num(sz, "w", 12240) - num(mar, "left", 1440) - num(mar, "right", 1440);
        qint64 height = num(sz, "h", 15840) - num(mar, "top", 1440) - num(mar, "bottom", 1440);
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
        width = std::max<qint64>(width, 1440);
        height = std::max<qint64>(height * 9 / 10, 1440);  // leave room for a caption line
        return {width * kEmuPerTwip, height * kEmuPerTwip};
    }

    bool ensureRootNamespace(const char* prefix, const char* ns) {
        xml_node root = doc.document_element();
        const std::string a = std::string("xmlns:") + prefix;
        pugi::xml_attribute at = root.attribute(a.c_str());
        if (!at) {
            root.append_attribute(a.c_str()) = ns;
            return true;
        }
        return std::strcmp(at.value(), ns) == 0;
    }

    QString newRelationship(const char* type, const QString& target) {
        QSet<QString> ids;
        xml_node root = rels.document_element();
        for (xml_node r : root.children("Relationship"))
            ids.insert(QString::fromUtf8(r.attribute("Id").value()));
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

    void ensureDefaultType(const char* ext, const char* type) {
        xml_node root = types.document_element();
        for (xml_node d : root.children("Default"))
            if (QString::fromUtf8(d.attribute("Extension").value())
                    .compare(QString::fromLatin1(ext), Qt::CaseInsensitive) == 0)
                return;
        xml_node d = root.prepend_child("Default");
        d.append_attribute("Extension") = ext;
        d.append_attribute("ContentType") = type;
    }

    int takeDocPrId() {
        if (nextDocPr == 0) {
            int maxId = 0;
            for (xml_node n = doc.document_element(); n; n = nextInOrder(n, doc.document_element()))
                if (localName(n) == "docPr") maxId = std::max(maxId, n.attribute("id").as_int());
            nextDocPr = maxId + 1;
        }
        return nextDocPr++;
    }

    bool insertPicture(const QString& path) {
        QImageReader reader(path);
        const QByteArray format = reader.format();
        QSize size = reader.size();
        if (format != "jpeg" && format != "png")
            return fail(u"%1 is not a JPEG or PNG picture."_qs.arg(QFileInfo(path).fileName()));
        if (!size.isValid()) size = reader.read().size();
        if (!size.isValid() || size.isEmpty())
            return fail(u"%1 cannot be read as a picture."_qs.arg(QFileInfo(path).fileName()));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return fail(u"%1 cannot be read: %2"_qs.arg(QFileInfo(path).fileName(), f.errorString()));
        const QByteArray bytes = f.readAll();
        if (!ensureRootNamespace("wp", kNsWp) || !ensureRootNamespace("a", kNsA) ||
            !ensureRootNamespace("pic", kNsPic) || !ensureRootNamespace("r", kNsR))
            return fail(
                u"%1 uses its own names for drawing parts; the picture cannot be inserted."_qs.arg(label));
        if (!collapse()) return false;

        // Natural size at 96 dots per inch, scaled down to the room there is.
        const Area area = textArea();
        double cx = double(size.width()) * 9525.0, cy = double(size.height()) * 9525.0;
        const double scale = std::min({1.0, double(area.widthEmu) / cx, double(area.heightEmu) / cy});
        cx *= scale;
        cy *= scale;

        const bool jpeg = format == "jpeg";
        const qsizetype slash = mainPart.lastIndexOf(u'/');
        const QString mainDir = mainPart.left(slash + 1);
        const QString media = pkg.freeName(mainDir + u"media/image"_qs, jpeg ? u".jpeg"_qs : u".png"_qs);
        pkg.setEntry(media, bytes);
        ensureDefaultType(jpeg ? "jpeg" : "png", jpeg ? "image/jpeg" : "image/png");
        const QString relId = newRelationship(kRelImage, media.mid(mainDir.size()));

        const int id = takeDocPrId();
        const std::string ext =
            "cx=\"" + std::to_string(std::llround(cx)) + "\" cy=\"" + std::to_string(std::llround(cy)) + "\"";
        const std::string name = "Picture " + std::to_string(id);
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
        xml_node inlineNode =
            newRun().append_child(W("drawing").c_str()).append_copy(frag.document_element());
        // The document element declares these names now.
        for (const char* ns : {"xmlns:wp", "xmlns:a", "xmlns:pic", "xmlns:r"})
            inlineNode.remove_attribute(ns);
        return true;
    }

    // ---- copy and paste -------------------------------------------------------------------------

    // Removes everything before (or after) `marker` inside `root`, keeping property elements.
    void trim(xml_node root, xml_node marker, bool before) {
        for (xml_node x = marker; x && x != root; x = x.parent()) {
            for (xml_node c = before ? x.previous_sibling() : x.next_sibling(); c;) {
                xml_node next = before ? c.previous_sibling() : c.next_sibling();
                if (!(c.type() == pugi::node_element && isProperties(c))) c.parent().remove_child(c);
                c = next;
            }
        }
    }

    xml_node findById(xml_node root, std::string_view local, const std::string& id) const {
        for (xml_node n = root; n; n = nextInOrder(n, root))
            if (is(n, local) && id == attr(n, "id")) return n;
        return {};
    }

    bool contentBefore(xml_node p, xml_node marker) const {
        for (xml_node x = marker; x && x != p; x = x.parent())
            for (xml_node c = x.previous_sibling(); c; c = c.previous_sibling())
                if (hasContent(c)) return true;
        return false;
    }

    bool copy() {
        if (!selStart) return fail(u"Nothing is selected to copy: go to a bookmark first."_qs);
        clip.reset();
        hasClip = true;
        clipBlock = false;
        const xml_node s = selStart, e = selEnd;
        if (!e) return true;
        const xml_node ps = paragraphOf(s), pe = paragraphOf(e);
        if (ps && ps == pe) {
            for (xml_node n : between(s, e)) clip.append_copy(n);
            return true;
        }
        clipBlock = true;
        const xml_node container = ps ? ps.parent() : s.parent();
        xml_node first = ps;
        if (!first)
            for (first = s.next_sibling(); first && !(is(first, "p") || is(first, "tbl"));
                 first = first.next_sibling()) {
            }
        xml_node last;
        for (xml_node n = e; n; n = n.parent())
            if (n.parent() == container) {
                last = n;
                break;
            }
        if (!last) return true;
        if (last == e || (is(last, "p") && !contentBefore(last, e))) last = last.previous_sibling();
        if (!first) return true;
        const std::string id = attr(s, "id");
        for (xml_node n = first; n; n = n.next_sibling()) {
            xml_node c = clip.append_copy(n);
            if (n == ps && contentBefore(ps, s)) trim(c, findById(c, "bookmarkStart", id), true);
            if (n == pe && n == last) trim(c, findById(c, "bookmarkEnd", id), false);
            if (n == last) break;
        }
        return true;
    }

    // Gives the pasted copy fresh identities: bookmarks whose names are taken already, or that
    // lost their other half, are dropped; ids are renumbered; paragraph ids are removed.
    void fixPasted(const std::vector<xml_node>& pasted, const QSet<QString>& existingNames, int maxId) {
        std::vector<xml_node> starts, ends;
        for (xml_node top : pasted)
            for (xml_node n = top; n; n = nextInOrder(n, top)) {
                if (is(n, "bookmarkStart")) starts.push_back(n);
                if (is(n, "bookmarkEnd")) ends.push_back(n);
                if (localName(n) == "docPr") n.attribute("id").set_value(takeDocPrId());
                for (pugi::xml_attribute a = n.first_attribute(); a;) {
                    pugi::xml_attribute next = a.next_attribute();
                    const std::string_view an = a.name();
                    if (endsWith(an, ":paraId") || endsWith(an, ":textId")) n.remove_attribute(a);
                    a = next;
                }
            }
        QSet<QString> seen = existingNames;
        std::vector<std::pair<xml_node, xml_node>> keep;
        for (xml_node s : starts) {
            const QString name = QString::fromUtf8(attr(s, "name")).toLower();
            xml_node e;
            for (xml_node x : ends)
                if (x && std::strcmp(attr(x, "id"), attr(s, "id")) == 0) e = x;
            if (e && !seen.contains(name)) {
                seen.insert(name);
                keep.emplace_back(s, e);
            } else {
                s.parent().remove_child(s);
            }
        }
        for (xml_node e : ends) {
            const bool kept =
                std::any_of(keep.begin(), keep.end(), [e](const auto& k) { return k.second == e; });
            if (!kept) e.parent().remove_child(e);
        }
        for (auto& [s, e] : keep) {
            ++maxId;
            s.attribute(W("id").c_str()).set_value(maxId);
            e.attribute(W("id").c_str()).set_value(maxId);
        }
    }

    bool paste() {
        if (!hasClip) return fail(u"There is nothing to paste: copy a bookmark first."_qs);
        if (!selStart && !hasCursor)
            return fail(u"There is no place to paste at: go to a bookmark first."_qs);
        QSet<QString> names;
        int maxId = 0;
        for (xml_node n = body.first_child(); n; n = nextInOrder(n, body)) {
            if (is(n, "bookmarkStart")) names.insert(QString::fromUtf8(attr(n, "name")).toLower());
            if (is(n, "bookmarkStart") || is(n, "bookmarkEnd"))
                maxId = std::max(maxId, std::atoi(attr(n, "id")));
        }
        std::vector<xml_node> pasted;
        if (!clipBlock) {
            xml_node parent, after;
            if (selStart) {
                parent = selStart.parent();
                if (!paragraphOf(selStart)) {
                    parent = parent.insert_child_before(W("p").c_str(), selStart);
                    after = xml_node();
                } else {
                    after = selStart.previous_sibling();
                }
            } else {
                parent = curParent;
                after = curAfter;
            }
            for (xml_node c : clip.children()) {
                xml_node n = after ? parent.insert_copy_after(c, after) : parent.prepend_copy(c);
                pasted.push_back(n);
                after = n;
            }
            if (!selStart) curAfter = after;
        } else {
            xml_node before;  // the block the copy goes in front of
            if (selStart) {
                const xml_node ps = paragraphOf(selStart);
                if (!ps) {
                    before = selStart;
                } else if (!contentBefore(ps, selStart)) {
                    before = ps;
                } else {
                    // Split the paragraph in front of the bookmark.
                    xml_node p1 = ps.parent().insert_child_before(W("p").c_str(), ps);
                    if (xml_node ppr = ps.child(W("pPr").c_str()))
                        p1.append_copy(ppr).remove_child(W("sectPr").c_str());
                    for (xml_node x = selStart; x != ps; x = x.parent()) {
                        std::vector<xml_node> prev;
                        for (xml_node c = x.previous_sibling(); c; c = c.previous_sibling())
                            if (!(c.type() == pugi::node_element && isProperties(c)))
                                prev.insert(prev.begin(), c);
                        for (xml_node c : prev) p1.append_move(c);
                    }
                    before = ps;
                }
            } else {
                splitAtCursor();
                before = paragraphOf(curParent);
                hasCursor = true;
            }
            for (xml_node c : clip.children())
                pasted.push_back(before.parent().insert_copy_before(c, before));
        }
        fixPasted(pasted, names, maxId);
        return true;
    }

    // ---- settings -------------------------------------------------------------------------------

    xml_node ensureSettings() {
        if (!settingsPart.isEmpty()) return settings.document_element();
        const qsizetype slash = mainPart.lastIndexOf(u'/');
        settingsPart = mainPart.left(slash + 1) + u"settings.xml"_qs;
        settings.reset();
        xml_node decl = settings.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        decl.append_attribute("standalone") = "yes";
        xml_node root = settings.append_child("w:settings");
        root.append_attribute("xmlns:w") = kNsW;
        sw = "w:";
        newRelationship(kRelSettings, u"settings.xml"_qs);
        xml_node o = types.document_element().append_child("Override");
        o.append_attribute("PartName") = utf8(u'/' + settingsPart).c_str();
        o.append_attribute("ContentType") = kTypeSettings;
        return root;
    }

    void updateFields() {
        bool any = false;
        for (xml_node n = body.first_child(); n; n = nextInOrder(n, body)) {
            if (is(n, "fldSimple") ||
                (is(n, "fldChar") && std::strcmp(attr(n, "fldCharType"), "begin") == 0)) {
                any = true;
                const std::string dirty = W("dirty");
                if (!n.attribute(dirty.c_str())) n.append_attribute(dirty.c_str());
                n.attribute(dirty.c_str()).set_value("true");
            }
        }
        // Without fields the request would only make the word processor ask a needless question.
        if (!any) return;
        xml_node root = ensureSettings();
        const std::string name = sw + "updateFields";
        root.remove_child(name.c_str());
        // The settings schema fixes the order of its elements.
        static constexpr std::string_view later[] = {"hdrShapeDefaults",
                                                     "footnotePr",
                                                     "endnotePr",
                                                     "compat",
                                                     "docVars",
                                                     "rsids",
                                                     "mathPr",
                                                     "attachedSchema",
                                                     "themeFontLang",
                                                     "clrSchemeMapping",
                                                     "doNotIncludeSubdocsInStats",
                                                     "doNotAutoCompressPictures",
                                                     "forceUpgrade",
                                                     "captions",
                                                     "readModeInkLockDown",
                                                     "smartTagType",
                                                     "schemaLibrary",
                                                     "shapeDefaults",
                                                     "doNotEmbedSmartTags",
                                                     "decimalSymbol",
                                                     "listSeparator"};
        xml_node before;
        for (xml_node c : root.children())
            if (c.type() == pugi::node_element &&
                std::find(std::begin(later), std::end(later), localName(c)) != std::end(later)) {
                before = c;
                break;
            }
        xml_node u =
            before ? root.insert_child_before(name.c_str(), before) : root.append_child(name.c_str());
        u.append_attribute((sw + "val").c_str()) = "true";
    }

    void unprotect() {
        if (settingsPart.isEmpty()) return;
        xml_node root = settings.document_element();
        for (const char* n : {"documentProtection", "writeProtection"})
            while (root.remove_child((sw + n).c_str())) {
            }
    }

    bool saveAs(const QString& path) {
        pkg.setEntry(mainPart, serialize(doc));
        pkg.setEntry(relsPart, serialize(rels));
        pkg.setEntry(u"[Content_Types].xml"_qs, serialize(types));
        if (!settingsPart.isEmpty()) pkg.setEntry(settingsPart, serialize(settings));
        if (!pkg.save(path)) return fail(pkg.errorString());
        return true;
    }
};

DocxDocument::DocxDocument() : d(std::make_unique<Impl>()) {}
DocxDocument::~DocxDocument() = default;

bool DocxDocument::createFromTemplate(const QString& path) {
    d = std::make_unique<Impl>();
    return d->load(path);
}

void DocxDocument::unprotect() {
    d->unprotect();
}

bool DocxDocument::hasBookmark(const QString& name) const {
    return d->body && d->findBookmark(name);
}

QStringList DocxDocument::bookmarkNames() const {
    QStringList out;
    if (!d->body) return out;
    for (xml_node n = d->body.first_child(); n; n = nextInOrder(n, d->body))
        if (d->is(n, "bookmarkStart")) out << QString::fromUtf8(d->attr(n, "name"));
    return out;
}

bool DocxDocument::goToBookmark(const QString& name) {
    if (!d->body) return d->fail(u"No document is open."_qs);
    const xml_node s = d->findBookmark(name);
    if (!s) return d->fail(u"The document has no bookmark \"%1\"."_qs.arg(name));
    d->selStart = s;
    d->selEnd = d->findBookmarkEnd(s);
    bool ordered = true;
    if (d->selEnd) d->between(s, d->selEnd, &ordered);
    if (!ordered) d->selEnd = xml_node();
    d->hasCursor = false;
    return true;
}

bool DocxDocument::insertText(const QString& text) {
    const QString clean = xmlSafe(text);
    if (!d->collapse()) return false;
    if (clean.isEmpty()) return true;
    xml_node r = d->newRun();
    QString piece;
    auto flush = [&]() {
        if (piece.isEmpty()) return;
        xml_node t = r.append_child(d->W("t").c_str());
        t.append_attribute("xml:space") = "preserve";
        t.text().set(utf8(piece).c_str());
        piece.clear();
    };
    for (qsizetype i = 0; i < clean.size(); ++i) {
        const QChar c = clean[i];
        if (c == u'\t') {
            flush();
            r.append_child(d->W("tab").c_str());
        } else if (c == u'\r' || c == u'\n') {
            flush();
            if (c == u'\r' && i + 1 < clean.size() && clean[i + 1] == u'\n') ++i;
            r.append_child(d->W("br").c_str());
        } else {
            piece += c;
        }
    }
    flush();
    return true;
}

bool DocxDocument::insertTab() {
    if (!d->collapse()) return false;
    d->newRun().append_child(d->W("tab").c_str());
    return true;
}

bool DocxDocument::insertParagraph() {
    if (!d->collapse()) return false;
    d->splitAtCursor();
    return true;
}

bool DocxDocument::insertPicture(const QString& path) {
    return d->body ? d->insertPicture(path) : d->fail(u"No document is open."_qs);
}

bool DocxDocument::copy() {
    return d->copy();
}

bool DocxDocument::paste() {
    return d->paste();
}

void DocxDocument::updateFields() {
    if (d->body) d->updateFields();
}

bool DocxDocument::saveAs(const QString& path) {
    if (!d->body) return d->fail(u"No document is open."_qs);
    return d->saveAs(path);
}

const QString& DocxDocument::errorString() const {
    return d->error;
}

}  // namespace trelvax
