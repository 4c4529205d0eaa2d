#pragma once

#include <QList>
#include <QString>

#include "bookmarkswitches.h"

namespace trelvax {

class DocxDocument;
class Ui;

// A piece of what a merge writes at a bookmark: text, a tab, a new paragraph or a picture file.
struct DocPiece {
    enum Kind { Text, Tab, Paragraph, Picture } kind = Text;
    QString value;

    static DocPiece text(const QString& t) { return {Text, t}; }
    static DocPiece tab() { return {Tab, {}}; }
    static DocPiece paragraph() { return {Paragraph, {}}; }
    static DocPiece picture(const QString& path) { return {Picture, path}; }
    bool operator==(const DocPiece&) const = default;
};
using DocPieces = QList<DocPiece>;

// Fills bookmarks the way every merge does: a switched-off bookmark is left alone; an empty value
// becomes a single blank; a bookmark the template lacks, or that cannot be written, shows its
// warning and the merge goes on.
class MergeWriter {
public:
    MergeWriter(DocxDocument& doc, Ui& ui) : m_doc(doc), m_ui(ui) {}

    bool fill(const BookmarkDef& def, const BookmarkSwitches& switches, const QString& value);
    // Writes the pieces at the bookmark (nothing when there are none).
    bool fill(const BookmarkDef& def, const BookmarkSwitches& switches, const DocPieces& pieces);
    // Goes to a structural bookmark ("Body", "End") without a switch; warns when it is absent.
    bool goTo(const QString& bookmark);

    // Writes the pieces at the insertion point.
    static bool write(DocxDocument& doc, const DocPieces& pieces);

private:
    DocxDocument& m_doc;
    Ui& m_ui;
};

}  // namespace trelvax
