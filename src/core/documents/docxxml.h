/*
 * Shared helpers for the .docx engine: namespace URIs, relationship and content-type strings, the
 * pugixml parse flags, and small functions over nodes, text and part names. Parts are read with
 * parseXml and written back with serialize, both using the same flags. nextInOrder and prevInOrder
 * walk a subtree in document order without leaving the given root. resolveTarget and relsPartOf
 * turn relationship targets and part names into names relative to the package root.
 */
#pragma once

// What the .docx engine's files share: the namespaces and types of WordprocessingML and small
// helpers over pugixml nodes.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <pugixml.hpp>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace trelvax::docxxml {

using pugi::xml_node;

inline constexpr const char* kNsW = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr const char* kNsR = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kNsWp = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr const char* kNsA = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr const char* kNsPic = "http://schemas.openxmlformats.org/drawingml/2006/picture";
inline constexpr const char* kNsRels = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr const char* kRelOfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr const char* kRelSettings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
inline constexpr const char* kRelImage =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr const char* kTypeTemplate =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
inline constexpr const char* kTypeDocument =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
inline constexpr const char* kTypeSettings =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml";

// Whitespace-only text is kept when it is an element's only content: a run's " " must survive.
inline constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

// Collects pugixml's output in memory so a part can go back into the package as bytes.
struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
};

// format_raw writes no indentation or line breaks, so the whitespace of text runs is not changed
// on output.
inline QByteArray serialize(const pugi::xml_document& doc) {
    ByteWriter w;
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return w.out;
}

// encoding_auto lets pugixml detect the encoding from a byte-order mark or the declaration; the
// result is true only when the parse succeeded.
inline bool parseXml(pugi::xml_document& doc, const QByteArray& data) {
    return bool(doc.load_buffer(data.constData(), size_t(data.size()), kParseFlags, pugi::encoding_auto));
}

inline std::string utf8(const QString& s) {
    return s.toUtf8().toStdString();
}

// Keeps only what XML 1.0 can carry; a stray control character would make the document unreadable.
inline QString xmlSafe(const QString& in) {
    // Code unit by code unit: "a\x01b" becomes "ab", while tab, line feed and carriage return
    // stay.
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in[i];
        const char16_t u = c.unicode();
        // A high surrogate is kept only with the low surrogate that follows it, and both are
        // consumed together; a lone one is dropped.
        if (c.isHighSurrogate()) {
            if (i + 1 < in.size() && in[i + 1].isLowSurrogate()) {
                out += c;
                out += in[++i];
            }
            continue;
        }
        // Any low surrogate reached here had no high surrogate before it, so it is dropped.
        if (c.isLowSurrogate()) continue;
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') continue;
        if (u == 0xFFFE || u == 0xFFFF) continue;
        out += c;
    }
    return out;
}

// The prefix ("w:" or "") under which `root` binds `ns`, or nullopt.
inline std::optional<std::string> prefixOf(xml_node root, const char* ns) {
    // The prefix comes from the root's own name: for "w:document" the check is xmlns:w equal to
    // `ns`, giving "w:"; an unprefixed root is checked against plain xmlns and gives "".
    const std::string_view name = root.name();
    const size_t colon = name.find(':');
    const std::string prefix =
        colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon));
    const std::string attr = prefix.empty() ? std::string("xmlns") : "xmlns:" + prefix;
    if (std::strcmp(root.attribute(attr.c_str()).value(), ns) != 0) return std::nullopt;
    return prefix.empty() ? std::string() : prefix + ':';
}

// "w:p" gives "p"; a name with no colon is returned as it is.
inline std::string_view localName(xml_node n) {
    const std::string_view name = n.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

inline bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

inline bool isAncestor(xml_node a, xml_node b) {
    for (xml_node n = b.parent(); n; n = n.parent())
        if (n == a) return true;
    return false;
}

// Pre-order step: first child, else the next sibling of the node or of the nearest ancestor below
// `root`; null once the subtree is done, and also when `root` itself has no children.
inline xml_node nextInOrder(xml_node n, xml_node root) {
    if (n.first_child()) return n.first_child();
    while (n && n != root) {
        if (n.next_sibling()) return n.next_sibling();
        n = n.parent();
    }
    return {};
}

// Reverse of nextInOrder: the deepest last descendant of the previous sibling, else the parent;
// `root` itself is never returned.
inline xml_node prevInOrder(xml_node n, xml_node root) {
    if (n == root) return {};
    if (xml_node p = n.previous_sibling()) {
        while (p.last_child()) p = p.last_child();
        return p;
    }
    xml_node up = n.parent();
    return up == root ? xml_node() : up;
}

// Part names relative to the package root.
inline QString resolveTarget(const QString& sourcePart, const QString& target) {
    // A leading slash means the target is already relative to the package root; otherwise it is
    // relative to the source part's folder, and cleanPath removes "..": "word/document.xml" with
    // "../customXml/item1.xml" gives "customXml/item1.xml".
    if (target.startsWith(u'/')) return QDir::cleanPath(target.mid(1));
    const qsizetype slash = sourcePart.lastIndexOf(u'/');
    const QString dir = slash < 0 ? QString() : sourcePart.left(slash + 1);
    return QDir::cleanPath(dir + target);
}

inline QString relsPartOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    // "word/document.xml" gives "word/_rels/document.xml.rels"; a name with no slash gives
    // "_rels/<name>.rels" because slash + 1 is 0.
    return part.left(slash + 1) + u"_rels/"_qs + part.mid(slash + 1) + u".rels"_qs;
}

}  // namespace trelvax::docxxml
