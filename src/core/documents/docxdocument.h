#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace trelvax {

// A Word document built from a template, driven like a word processor: go to a bookmark, type
// over it, add tabs, paragraphs and pictures, copy one section and paste it at another bookmark,
// save. Works on the OOXML package directly; nothing else needs to be installed.
//
// The insertion model: goToBookmark() selects the bookmark; the next insert replaces the
// bookmark's content (and the bookmark itself, as a word processor does when its whole range is
// typed over) and leaves the insertion point after what was inserted, so that further inserts
// follow it. New text takes the formatting of the bookmark's run. paste() at a bookmark puts the
// copy in front of the bookmark and keeps the bookmark, so repeated pastes come out in order.
class DocxDocument {
public:
    DocxDocument();
    ~DocxDocument();
    DocxDocument(const DocxDocument&) = delete;
    DocxDocument& operator=(const DocxDocument&) = delete;

    // Loads a .dotx or .docx package as a new document (a template's content type becomes a
    // document's). False with errorString() for anything that is not a usable package.
    bool createFromTemplate(const QString& path);

    // Removes editing and modify protection.
    void unprotect();

    bool hasBookmark(const QString& name) const;
    QStringList bookmarkNames() const;

    // Selects the bookmark; false (with errorString()) when the document has none of that name.
    bool goToBookmark(const QString& name);

    // Replaces the selection, or inserts at the insertion point. Line breaks become line breaks,
    // tabs become tabs; characters XML cannot carry are dropped.
    bool insertText(const QString& text);
    bool insertTab();
    bool insertParagraph();
    // A JPEG or PNG picture, scaled down to fit the width (and height) of the text area or table
    // cell it lands in.
    bool insertPicture(const QString& path);

    // Copies the selected bookmark's content; paste() inserts the copy at the selected bookmark
    // (before it) or at the insertion point.
    bool copy();
    bool paste();

    // Asks the word processor to recalculate the document's fields when it is opened.
    void updateFields();

    // Writes the document atomically.
    bool saveAs(const QString& path);
    // The document as a package, for a caller that decides when it goes to the disk; empty with
    // errorString() on failure.
    QByteArray toBytes();

    const QString& errorString() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace trelvax
