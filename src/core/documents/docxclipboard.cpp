// Copying the Body bookmark's content of a .docx document and pasting it at End.

#include <QSet>

#include <algorithm>
#include <vector>

#include "docxdocumentimpl.h"

namespace trelvax {

using namespace docxxml;

// Walks up from marker to root and, at each level, removes every sibling on the chosen side except
// properties elements. Applied to a copied block, this keeps only what lies after the start
// marker, or before the end marker, while the enclosing elements and their properties remain.
void DocxDocument::Impl::trim(xml_node root, xml_node marker, bool before) {
    for (xml_node x = marker; x && x != root; x = x.parent()) {
        for (xml_node c = before ? x.previous_sibling() : x.next_sibling(); c;) {
            xml_node next = before ? c.previous_sibling() : c.next_sibling();
            if (!(c.type() == pugi::node_element && isProperties(c))) c.parent().remove_child(c);
            c = next;
        }
    }
}

xml_node DocxDocument::Impl::findById(xml_node root, std::string_view local, const std::string& id) const {
    // Searches root's subtree in document order and compares the id as exact text; returns an
    // empty node when nothing matches.
    for (xml_node n = root; n; n = nextInOrder(n, root))
        if (is(n, local) && id == attr(n, "id")) return n;
    return {};
}

// Checks the marker's earlier siblings at every level up to p, so content anywhere before the
// marker inside p counts.
bool DocxDocument::Impl::contentBefore(xml_node p, xml_node marker) const {
    for (xml_node x = marker; x && x != p; x = x.parent())
        for (xml_node c = x.previous_sibling(); c; c = c.previous_sibling())
            if (hasContent(c)) return true;
    return false;
}

bool DocxDocument::Impl::copy() {
    if (!selStart) return fail(u"Nothing is selected to copy: go to a bookmark first."_qs);
    // A copy always replaces the clipboard, and hasClip is set even when nothing ends up copied.
    clip.reset();
    hasClip = true;
    clipBlock = false;
    const xml_node s = selStart, e = selEnd;
    // With no selection end, the clipboard stays empty but paste still accepts it.
    if (!e) return true;
    const xml_node ps = paragraphOf(s), pe = paragraphOf(e);
    // When start and end share a paragraph, only the inline nodes between them are copied, and
    // paste inserts them inline.
    if (ps && ps == pe) {
        for (xml_node n : between(s, e)) clip.append_copy(n);
        return true;
    }
    // Otherwise the clipboard holds sibling blocks of one container: the container of the start's
    // paragraph, or of the start itself when it sits between blocks.
    clipBlock = true;
    const xml_node container = ps ? ps.parent() : s.parent();
    xml_node first = ps;
    // A start outside any paragraph begins the copy at the next paragraph or table after it.
    if (!first)
        for (first = s.next_sibling(); first && !(is(first, "p") || is(first, "tbl"));
             first = first.next_sibling()) {
        }
    xml_node last;
    // last is the end's ancestor that is a direct child of container; if the end lies in another
    // container, nothing is copied.
    for (xml_node n = e; n; n = n.parent())
        if (n.parent() == container) {
            last = n;
            break;
        }
    if (!last) return true;
    // The end's block is dropped when the end is itself that block, or when it sits in a paragraph
    // before any content. This way an end at the very start of a paragraph does not pull that
    // paragraph into the copy.
    if (last == e || (is(last, "p") && !contentBefore(last, e))) last = last.previous_sibling();
    if (!first) return true;
    const std::string id = attr(s, "id");
    for (xml_node n = first; n; n = n.next_sibling()) {
        xml_node c = clip.append_copy(n);
        // The first paragraph is trimmed to what follows the bookmark start only when content
        // precedes the start. The end's paragraph is trimmed only if it survived as last.
        if (n == ps && contentBefore(ps, s)) trim(c, findById(c, "bookmarkStart", id), true);
        if (n == pe && n == last) trim(c, findById(c, "bookmarkEnd", id), false);
        if (n == last) break;
    }
    return true;
}

// The pasted drawings get new docPr ids from takeDocPrId, and paraId and textId attributes are
// stripped. A bookmark is kept only when its start has a matching end and its lower-cased name is
// neither in the document nor earlier in the paste.
void DocxDocument::Impl::fixPasted(const std::vector<xml_node>& pasted, const QSet<QString>& existingNames,
                                   int maxId) {
    std::vector<xml_node> starts, ends;
    for (xml_node top : pasted)
        for (xml_node n = top; n; n = nextInOrder(n, top)) {
            if (is(n, "bookmarkStart")) starts.push_back(n);
            if (is(n, "bookmarkEnd")) ends.push_back(n);
            if (localName(n) == "docPr") n.attribute("id").set_value(takeDocPrId());
            for (pugi::xml_attribute a = n.first_attribute(); a;) {
                pugi::xml_attribute next = a.next_attribute();
                const std::string_view an = a.name();
                // The attribute is removed whatever its namespace prefix, as long as the name ends
                // in ":paraId" or ":textId".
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
    // Ends that are unmatched, or whose start was dropped, are removed as well.
    for (xml_node e : ends) {
        const bool kept = std::any_of(keep.begin(), keep.end(), [e](const auto& k) { return k.second == e; });
        if (!kept) e.parent().remove_child(e);
    }
    // Kept pairs are renumbered above maxId: with maxId 7 and two pairs, they get 8 and 9 on both
    // start and end.
    for (auto& [s, e] : keep) {
        ++maxId;
        s.attribute(W("id").c_str()).set_value(maxId);
        e.attribute(W("id").c_str()).set_value(maxId);
    }
}

bool DocxDocument::Impl::paste() {
    if (!hasClip) return fail(u"There is nothing to paste: copy a bookmark first."_qs);
    if (!selStart && !hasCursor) return fail(u"There is no place to paste at: go to a bookmark first."_qs);
    QSet<QString> names;
    int maxId = 0;
    // atoi yields 0 for a non-numeric id, so such ids never raise maxId.
    for (xml_node n = body.first_child(); n; n = nextInOrder(n, body)) {
        if (is(n, "bookmarkStart")) names.insert(QString::fromUtf8(attr(n, "name")).toLower());
        if (is(n, "bookmarkStart") || is(n, "bookmarkEnd")) maxId = std::max(maxId, std::atoi(attr(n, "id")));
    }
    std::vector<xml_node> pasted;
    if (!clipBlock) {
        xml_node parent, after;
        if (selStart) {
            parent = selStart.parent();
            // A selection start outside any paragraph gets a new empty paragraph in front of it,
            // and the inline copy goes at that paragraph's front.
            if (!paragraphOf(selStart)) {
                parent = parent.insert_child_before(W("p").c_str(), selStart);
                after = xml_node();
            } else {
                // Otherwise the copy goes after the node that precedes the selection start, or at
                // the front of the parent when there is no such node.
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
        // With only a cursor, the cursor moves past the pasted nodes, so a second paste follows
        // the first.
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
                // The new first half keeps the paragraph properties without the section break,
                // which stays with the second half.
                if (xml_node ppr = ps.child(W("pPr").c_str()))
                    p1.append_copy(ppr).remove_child(W("sectPr").c_str());
                // At every level up to the paragraph, the nodes before the bookmark move, in their
                // order, into the new paragraph; properties elements stay behind.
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
            // splitAtCursor runs first, and the blocks go in front of the paragraph that holds
            // curParent afterwards.
            splitAtCursor();
            before = paragraphOf(curParent);
            hasCursor = true;
        }
        // Every block is inserted before the same anchor, so the blocks keep their clipboard
        // order.
        for (xml_node c : clip.children()) pasted.push_back(before.parent().insert_copy_before(c, before));
    }
    // Both paths are checked against the names and the highest id taken before pasting.
    fixPasted(pasted, names, maxId);
    return true;
}

}  // namespace trelvax
