#pragma once

// The state of an open .docx document and the operations on it, shared by the engine's files.

#include <QSet>
#include <QString>
#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "docxdocument.h"
#include "docxpackage.h"
#include "docxxml.h"

namespace trelvax {

struct DocxDocument::Impl {
    using xml_node = pugi::xml_node;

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
    bool load(const QString& path);
    xml_node findOverride(const QString& part);

    // ---- structure helpers ----------------------------------------------------------------------
    xml_node paragraphOf(xml_node n) const;
    bool isMarker(xml_node n) const;
    static bool isProperties(xml_node n);
    // Whether the node shows anything: text, tabs, breaks, pictures, fields.
    bool hasContent(xml_node n) const;
    // The largest nodes lying wholly between the markers s and e, in document order; empty when e
    // does not follow s inside the body.
    std::vector<xml_node> between(xml_node s, xml_node e, bool* found = nullptr) const;
    xml_node findBookmark(const QString& name) const;
    xml_node findBookmarkEnd(xml_node start) const;

    // ---- insertion point ------------------------------------------------------------------------
    void setRunProps(xml_node rPr);
    // New text takes the formatting of the bookmark's first run; failing that (an empty bookmark),
    // of the run before the bookmark, the run after it, or the paragraph mark.
    void captureRunProps(xml_node s, xml_node e, const std::vector<xml_node>& inside, xml_node ps,
                         xml_node pe);
    void clearContent(xml_node n);
    // Deletes the selected bookmark with its content and leaves the insertion point where it was.
    void replaceSelection();
    bool collapse();
    xml_node newRun();
    // Splits the paragraph at the insertion point; the insertion point moves to the start of the
    // new second half.
    void splitAtCursor();

    // ---- pictures -------------------------------------------------------------------------------
    struct Area {
        qint64 widthEmu;
        qint64 heightEmu;
    };
    Area textArea() const;
    bool ensureRootNamespace(const char* prefix, const char* ns);
    QString newRelationship(const char* type, const QString& target);
    void ensureDefaultType(const char* ext, const char* type);
    int takeDocPrId();
    bool insertPicture(const QString& path);

    // ---- copy and paste -------------------------------------------------------------------------
    // Removes everything before (or after) `marker` inside `root`, keeping property elements.
    void trim(xml_node root, xml_node marker, bool before);
    xml_node findById(xml_node root, std::string_view local, const std::string& id) const;
    bool contentBefore(xml_node p, xml_node marker) const;
    bool copy();
    // Gives the pasted copy fresh identities: bookmarks whose names are taken already, or that
    // lost their other half, are dropped; ids are renumbered; paragraph ids are removed.
    void fixPasted(const std::vector<xml_node>& pasted, const QSet<QString>& existingNames, int maxId);
    bool paste();

    // ---- settings -------------------------------------------------------------------------------
    xml_node ensureSettings();
    void updateFields();
    void unprotect();
    bool saveAs(const QString& path);
    // Writes the edited parts back into the package.
    void storeParts();
};

}  // namespace trelvax
