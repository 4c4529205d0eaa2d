/*
 * Fills a Word package in place. load() unpacks it and parses the main part, its relationships,
 * the content types and any settings part into pugixml trees held by Impl; the public methods edit
 * those trees, and storeParts() writes them back. Editing has two steps: goToBookmark() records a
 * selection (selStart, selEnd), then the first insert calls collapse(). That deletes the bookmark
 * and its content and leaves an insertion point (curParent, curAfter) carrying the bookmark's run
 * formatting. Later inserts add runs after curAfter and advance it, so they come out in order.
 * Most public calls check body before touching the trees.
 */
#include "docxdocument.h"

#include <QFileInfo>
#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "docxdocumentimpl.h"

namespace trelvax {

using namespace docxxml;

// Checks the package step by step and stops at the first problem, with a message naming the file.
// The order is needed: the main part's name comes from the package relationships, its content type
// from the types part, and its relationships and settings from files beside it.
bool DocxDocument::Impl::load(const QString& path) {
    label = QFileInfo(path).fileName();
    if (!pkg.load(path)) return fail(pkg.errorString());

    pugi::xml_document pkgRels;
    if (!parseXml(pkgRels, pkg.entry(u"_rels/.rels"_qs)))
        return fail(
            u"%1 is not a Word document or template: its package relationships are missing."_qs.arg(label));
    // When several relationships have the office-document type, the last one wins; its target is
    // resolved against the package root (empty base).
    for (xml_node r : pkgRels.document_element().children())
        if (std::strcmp(r.attribute("Type").value(), kRelOfficeDocument) == 0)
            mainPart = resolveTarget(QString(), QString::fromUtf8(r.attribute("Target").value()));
    if (mainPart.isEmpty() || !pkg.contains(mainPart))
        return fail(u"%1 is not a Word document or template: it has no main document."_qs.arg(label));
    relsPart = relsPartOf(mainPart);

    if (!parseXml(types, pkg.entry(u"[Content_Types].xml"_qs)))
        return fail(u"%1 is damaged: its list of content types cannot be read."_qs.arg(label));
    // A part without an Override yields a null node; its attribute value is then empty, so the
    // type checks below fail the load.
    xml_node override = findOverride(mainPart);
    const std::string type = override.attribute("ContentType").value();
    if (type.find("macroEnabled") != std::string::npos)
        return fail(u"%1 holds macros. Save it as a Word template without macros (.dotx)."_qs.arg(label));
    // A template becomes a document by rewriting its content type in the types tree, which
    // storeParts() writes back.
    if (type == kTypeTemplate)
        override.attribute("ContentType").set_value(kTypeDocument);
    else if (type != kTypeDocument)
        return fail(u"%1 is not a Word document or template."_qs.arg(label));

    if (!parseXml(doc, pkg.entry(mainPart)))
        return fail(u"%1 is damaged: its text cannot be read."_qs.arg(label));
    // The prefix is whatever the root declares for kNsW, kept with its colon so W() and is() can
    // compare qualified names; a document using another prefix still matches.
    const auto prefix = prefixOf(doc.document_element(), kNsW);
    if (!prefix || localName(doc.document_element()) != "document")
        return fail(
            u"%1 is in a form of Word document this program cannot fill. Save it as a Word template (.dotx)."_qs
                .arg(label));
    w = *prefix;
    body = doc.document_element().child(W("body").c_str());
    if (!body) return fail(u"%1 is damaged: it has no body."_qs.arg(label));

    // A main part without a relationships part gets an empty Relationships root, so
    // newRelationship() can add to it and storeParts() always has something to write.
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
    // A settings target that is not in the package counts as no settings part; clearing the name
    // lets ensureSettings() create one later.
    if (!settingsPart.isEmpty() && pkg.contains(settingsPart)) {
        if (!parseXml(settings, pkg.entry(settingsPart)))
            return fail(u"%1 is damaged: its settings cannot be read."_qs.arg(label));
        // Falls back to "w:" when the settings root does not declare the namespace.
        sw = prefixOf(settings.document_element(), kNsW).value_or(std::string("w:"));
    } else {
        settingsPart.clear();
    }
    return true;
}

// Part names in the types list start with a slash and match without regard to case; for example
// "word/document.xml" matches PartName "/WORD/document.xml".
xml_node DocxDocument::Impl::findOverride(const QString& part) {
    const QString name = u'/' + part;
    for (xml_node o : types.document_element().children("Override"))
        if (QString::fromUtf8(o.attribute("PartName").value()).compare(name, Qt::CaseInsensitive) == 0)
            return o;
    return {};
}

// Returns n itself or its nearest w:p ancestor. The walk stops at body, so a node lying directly
// in the body, such as a bookmark between paragraphs, yields null.
xml_node DocxDocument::Impl::paragraphOf(xml_node n) const {
    for (; n && n != body; n = n.parent())
        if (is(n, "p")) return n;
    return {};
}

// Markers are zero-width: clearing and the content tests pass over them.
bool DocxDocument::Impl::isMarker(xml_node n) const {
    static constexpr std::string_view markers[] = {
        "bookmarkStart", "bookmarkEnd",       "proofErr",        "permStart",
        "permEnd",       "commentRangeStart", "commentRangeEnd", "lastRenderedPageBreak"};
    const std::string_view local = localName(n);
    return std::find(std::begin(markers), std::end(markers), local) != std::end(markers);
}

// Any element whose local name ends in "Pr" (pPr, rPr, tcPr, sectPr) counts; tblGrid and tblPrEx
// are named because they do not end that way.
bool DocxDocument::Impl::isProperties(xml_node n) {
    const std::string_view local = localName(n);
    return endsWith(local, "Pr") || local == "tblGrid" || local == "tblPrEx";
}

// Non-element nodes never count. A run counts once it has any element child other than rPr. An
// empty element such as a tab or break counts, and a non-empty element counts when any descendant
// does.
bool DocxDocument::Impl::hasContent(xml_node n) const {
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

// Walks forward in document order from s. It climbs out of finished parents and steps down into
// any sibling that contains e, so each collected node lies wholly between the markers. For
// example, with s in paragraph A and e in paragraph C, it collects the nodes after s in A, then
// all of B, then the nodes before e in C. Reaching the end of body first reports not found.
std::vector<xml_node> DocxDocument::Impl::between(xml_node s, xml_node e, bool* found) const {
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

// The first bookmarkStart in document order whose name matches without regard to case wins.
xml_node DocxDocument::Impl::findBookmark(const QString& name) const {
    for (xml_node n = body.first_child(); n; n = nextInOrder(n, body))
        if (is(n, "bookmarkStart") &&
            QString::fromUtf8(attr(n, "name")).compare(name, Qt::CaseInsensitive) == 0)
            return n;
    return {};
}

// The end is matched by id and searched only after start, so an end lying before its start is not
// found.
xml_node DocxDocument::Impl::findBookmarkEnd(xml_node start) const {
    const std::string id = attr(start, "id");
    for (xml_node n = nextInOrder(start, body); n; n = nextInOrder(n, body))
        if (is(n, "bookmarkEnd") && id == attr(n, "id")) return n;
    return {};
}

// Keeps a copy in runProps' own document, so deleting the source run later leaves it intact. An
// rPr holding only revision marks ends up empty and is dropped, so new runs get no formatting.
void DocxDocument::Impl::setRunProps(xml_node rPr) {
    runProps.reset();
    if (!rPr) return;
    xml_node copy = runProps.append_copy(rPr);
    // Paragraph-mark revision marks and revision history are not run formatting.
    for (const char* drop : {"ins", "del", "moveFrom", "moveTo", "rPrChange"})
        while (xml_node x = copy.child(W(drop).c_str())) copy.remove_child(x);
    if (!copy.first_child()) runProps.reset();
}

void DocxDocument::Impl::captureRunProps(xml_node s, xml_node e, const std::vector<xml_node>& inside,
                                         xml_node ps, xml_node pe) {
    // A run inside the bookmark, even an empty one, is the bookmark's run.
    for (xml_node top : inside)
        for (xml_node n = top; n; n = nextInOrder(n, top))
            if (is(n, "r")) return setRunProps(n.child(W("rPr").c_str()));
    // For an empty bookmark: the nearest visible run before it, within its paragraph.
    if (ps) {
        for (xml_node n = prevInOrder(s, ps); n; n = prevInOrder(n, ps))
            if (is(n, "r") && hasContent(n)) return setRunProps(n.child(W("rPr").c_str()));
    }
    // Next comes the first visible run after the bookmark (after e, or after s when there is no
    // end), then the paragraph mark's rPr.
    xml_node after = e ? e : s;
    xml_node para = pe ? pe : ps;
    if (para) {
        for (xml_node n = nextInOrder(after, para); n; n = nextInOrder(n, para))
            if (is(n, "r") && hasContent(n)) return setRunProps(n.child(W("rPr").c_str()));
        return setRunProps(para.child(W("pPr").c_str()).child(W("rPr").c_str()));
    }
    // A bookmark outside any paragraph leaves new runs unformatted.
    runProps.reset();
}

void DocxDocument::Impl::clearContent(xml_node n) {
    // Markers and property elements among the selected nodes are kept, so section and paragraph
    // properties survive the deletion.
    if (n.type() == pugi::node_element && (isMarker(n) || isProperties(n))) return;
    if (is(n, "tc")) {  // a cell stays, emptied: a row must keep its cells
        for (xml_node c = n.first_child(); c;) {
            xml_node next = c.next_sibling();
            if (!isProperties(c)) n.remove_child(c);
            c = next;
        }
        // The emptied cell gets a fresh paragraph, since a table cell must end with one.
        n.append_child(W("p").c_str());
        return;
    }
    n.parent().remove_child(n);
}

void DocxDocument::Impl::replaceSelection() {
    xml_node s = selStart, e = selEnd;
    xml_node ps = paragraphOf(s);
    xml_node pe = e ? paragraphOf(e) : ps;
    const std::vector<xml_node> inside = e ? between(s, e) : std::vector<xml_node>();
    // Formatting and the first paragraph's pPr are captured before clearContent() deletes the
    // nodes they come from.
    captureRunProps(s, e, inside, ps, pe);

    // Used only when the insertion point needs a paragraph of its own; it then takes the
    // properties of the first paragraph the selection held.
    pugi::xml_document firstPPr;
    for (xml_node top : inside) {
        xml_node p = is(top, "p") ? top : top.find_node([this](xml_node x) { return is(x, "p"); });
        if (p) {
            if (xml_node ppr = p.child(W("pPr").c_str())) firstPPr.append_copy(ppr);
            break;
        }
    }
    for (xml_node n : inside) clearContent(n);

    // A bookmark spanning sibling paragraphs joins them, as typing over such a selection does. The
    // end paragraph's remaining content moves into the start paragraph; its pPr is dropped with
    // it.
    if (ps && pe && ps != pe && ps.parent() == pe.parent()) {
        for (xml_node c = pe.first_child(); c;) {
            xml_node next = c.next_sibling();
            if (!is(c, "pPr")) ps.append_move(c);
            c = next;
        }
        pe.parent().remove_child(pe);
    }

    // The insertion point takes s's place (or e's when s is outside a paragraph). It is recorded
    // as the sibling before the marker, which stays valid when the marker is removed below; a null
    // sibling means the start of the parent.
    if (ps) {
        curParent = s.parent();
        curAfter = s.previous_sibling();
    } else if (pe && e) {
        curParent = e.parent();
        curAfter = e.previous_sibling();
    } else {
        // Neither marker is in a paragraph, so a new paragraph after s holds the insertion point.
        // Its copied pPr loses any sectPr, so the section break stays with its own paragraph.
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

// Turns a pending selection into an insertion point. With neither a selection nor a point, the
// insert is refused.
bool DocxDocument::Impl::collapse() {
    if (selStart) {
        replaceSelection();
        return true;
    }
    if (hasCursor) return true;
    return fail(u"There is no place to insert at: go to a bookmark first."_qs);
}

xml_node DocxDocument::Impl::newRun() {
    // At the start of a paragraph the run goes after pPr, which must stay first.
    if (!curAfter && is(curParent.first_child(), "pPr")) curAfter = curParent.first_child();
    xml_node r = curAfter ? curParent.insert_child_after(W("r").c_str(), curAfter)
                          : curParent.prepend_child(W("r").c_str());
    // Each new run copies the captured rPr and becomes curAfter, so successive inserts stay in
    // order.
    if (runProps.first_child()) r.append_copy(runProps.first_child());
    curAfter = r;
    return r;
}

// The new paragraph goes right after p and takes a copy of its pPr.
void DocxDocument::Impl::splitAtCursor() {
    const xml_node p = paragraphOf(curParent);
    xml_node p2 = p.parent().insert_child_after(W("p").c_str(), p);
    if (xml_node ppr = p.child(W("pPr").c_str())) {
        p2.append_copy(ppr);
        // A section break belongs to the last paragraph of its section.
        ppr.remove_child(W("sectPr").c_str());
    }
    std::vector<xml_node> chain;  // from the paragraph down to the insertion point's parent
    for (xml_node n = curParent; n != p; n = n.parent()) chain.insert(chain.begin(), n);

    // Each level between the paragraph and curParent, such as a hyperlink around the insertion
    // point, is cloned in the new half with its attributes and properties. Its following siblings
    // move after the clone, which keeps the tail in document order.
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
    // When the point is at the very start, the innermost level's own properties stay behind,
    // because the clone already holds copies.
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

// Creates a settings part beside the main part, with its relationship and content-type override,
// so it is written out and found on reopening. Later calls return the existing root.
xml_node DocxDocument::Impl::ensureSettings() {
    if (!settingsPart.isEmpty()) return settings.document_element();
    // With no slash, lastIndexOf gives -1 and left(0) is empty, so the part lands at the package
    // root; "word/document.xml" gives "word/settings.xml".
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

// Marks each simple field and each complex field's begin character dirty, then sets updateFields
// in the settings.
void DocxDocument::Impl::updateFields() {
    bool any = false;
    for (xml_node n = body.first_child(); n; n = nextInOrder(n, body)) {
        if (is(n, "fldSimple") || (is(n, "fldChar") && std::strcmp(attr(n, "fldCharType"), "begin") == 0)) {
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
    // Any earlier updateFields element is removed first, so exactly one remains.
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
    // The new element goes before the first existing sibling that the schema places after it, or
    // at the end when there is none.
    xml_node before;
    for (xml_node c : root.children())
        if (c.type() == pugi::node_element &&
            std::find(std::begin(later), std::end(later), localName(c)) != std::end(later)) {
            before = c;
            break;
        }
    xml_node u = before ? root.insert_child_before(name.c_str(), before) : root.append_child(name.c_str());
    u.append_attribute((sw + "val").c_str()) = "true";
}

void DocxDocument::Impl::unprotect() {
    // Removes every protection element of both kinds; a document without a settings part is left
    // as it is.
    if (settingsPart.isEmpty()) return;
    xml_node root = settings.document_element();
    for (const char* n : {"documentProtection", "writeProtection"})
        while (root.remove_child((sw + n).c_str())) {
        }
}

// The relationships part is always written, including the empty one load() may have made.
void DocxDocument::Impl::storeParts() {
    pkg.setEntry(mainPart, serialize(doc));
    pkg.setEntry(relsPart, serialize(rels));
    pkg.setEntry(u"[Content_Types].xml"_qs, serialize(types));
    if (!settingsPart.isEmpty()) pkg.setEntry(settingsPart, serialize(settings));
}

bool DocxDocument::Impl::saveAs(const QString& path) {
    storeParts();
    if (!pkg.save(path)) return fail(pkg.errorString());
    return true;
}

DocxDocument::DocxDocument() : d(std::make_unique<Impl>()) {}
DocxDocument::~DocxDocument() = default;

bool DocxDocument::createFromTemplate(const QString& path) {
    // A fresh Impl, so no selection, clipboard or picture id from an earlier document carries
    // over, even when loading fails.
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

// An end that is missing, or that does not follow its start, leaves selEnd null; the selection is
// then the start marker alone.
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

// Empty text still replaces the selection, deleting the bookmark's content. For example,
// "a\tb\r\nc" becomes one run: t "a", tab, t "b", br, t "c". CR LF makes one break.
bool DocxDocument::insertText(const QString& text) {
    const QString clean = xmlSafe(text);
    if (!d->collapse()) return false;
    if (clean.isEmpty()) return true;
    xml_node r = d->newRun();
    QString piece;
    auto flush = [&]() {
        if (piece.isEmpty()) return;
        xml_node t = r.append_child(d->W("t").c_str());
        // Keeps leading, trailing and repeated spaces, which XML would otherwise allow a reader to
        // drop.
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

// Same parts as saveAs(), but the zip stays in memory and no file is written.
QByteArray DocxDocument::toBytes() {
    if (!d->body) {
        d->fail(u"No document is open."_qs);
        return {};
    }
    d->storeParts();
    const QByteArray bytes = d->pkg.toZip();
    if (bytes.isEmpty()) d->fail(d->pkg.errorString());
    return bytes;
}

const QString& DocxDocument::errorString() const {
    return d->error;
}

}  // namespace trelvax
