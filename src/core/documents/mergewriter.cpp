/*
 * Writes DocPiece lists into a DocxDocument at its insertion point and fills bookmarks through
 * that, reporting problems through Ui. The bookmark methods move the insertion point first, so the
 * pieces land at the bookmark.
 */
#include "mergewriter.h"

#include "docxdocument.h"
#include "ui.h"

namespace trelvax {

bool MergeWriter::write(DocxDocument& doc, const DocPieces& pieces) {
    for (const DocPiece& p : pieces) {
        bool ok = true;
        switch (p.kind) {
            case DocPiece::Text:
                ok = doc.insertText(p.value);
                break;
            case DocPiece::Tab:
                ok = doc.insertTab();
                break;
            case DocPiece::Paragraph:
                ok = doc.insertParagraph();
                break;
            case DocPiece::Picture:
                ok = doc.insertPicture(p.value);
                break;
        }
        // The first failing piece stops the write; pieces before it stay in the document.
        if (!ok) return false;
    }
    return true;
}

bool MergeWriter::fill(const BookmarkDef& def, const BookmarkSwitches& switches, const QString& value) {
    return fill(def, switches, DocPieces{DocPiece::text(value.isEmpty() ? u" "_qs : value)});
}

bool MergeWriter::fill(const BookmarkDef& def, const BookmarkSwitches& switches, const DocPieces& pieces) {
    // A switched-off bookmark counts as success and leaves the document untouched.
    if (!switches.isOn(def.name)) return true;
    if (m_doc.goToBookmark(def.name) && write(m_doc, pieces)) return true;
    // A missing bookmark and a failed write both show the bookmark's own warning.
    m_ui.appMessage(def.warning, MsgKind::Warning);
    return false;
}

bool MergeWriter::goTo(const QString& bookmark) {
    if (m_doc.goToBookmark(bookmark)) return true;
    m_ui.appMessage(bookmark + u" bookmark is missing."_qs, MsgKind::Warning);
    return false;
}

}  // namespace trelvax
