/*
 * Finds the file to use for a classic template name in the data folder. If the name as written is
 * a ZIP package, that file is used. Otherwise the same stem with ".dotx" is tried, then with
 * ".docx". existing() looks up one file name: it tries the exact path first, then scans the folder
 * without regard to case, and it rejects empty files. find() turns a leftover legacy binary into a
 * message asking for a resave, and anything else into a missing-template message. present() only
 * checks the three names.
 */
#include "templatelocator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "docxpackage.h"

namespace trelvax {

namespace {
// Example: "QUOTE.DOT" gives "QUOTE". A name with no dot, or whose only dot is its first character
// such as ".dot", is kept whole, because dot <= 0.
QString stem(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 ? name : name.left(dot);
}

// Only the first 8 bytes are read and classified. A file that cannot be opened counts as Other, so
// find() moves on to the other names.
DocxPackage::FileKind kindOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return DocxPackage::FileKind::Other;
    return DocxPackage::sniff(f.read(8));
}
}  // namespace

QString TemplateLocator::modernName(const QString& name) {
    return stem(name) + u".dotx"_qs;
}

QString TemplateLocator::existing(const QString& dataDir, const QString& fileName) {
    // An empty file (left by a full disk) is no template: it counts as missing and is installed again.
    auto usable = [](const QString& path) {
        const QFileInfo fi(path);
        return fi.isFile() && fi.size() > 0;
    };
    const QDir dir(dataDir);
    // The exact path is tried first, so the folder is listed only when the case on disk differs.
    if (usable(dir.filePath(fileName))) return dir.filePath(fileName);
    // Hidden files are included. The list is sorted by name, so among entries that differ only by
    // case, the first one in that order wins.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& e : entries)
        if (e.compare(fileName, Qt::CaseInsensitive) == 0 && usable(dir.filePath(e))) return dir.filePath(e);
    return {};
}

bool TemplateLocator::present(const QString& dataDir, const QString& name) {
    return !existing(dataDir, name).isEmpty() || !existing(dataDir, stem(name) + u".dotx"_qs).isEmpty() ||
           !existing(dataDir, stem(name) + u".docx"_qs).isEmpty();
}

TemplateLocator::Result TemplateLocator::find(const QString& dataDir, const QString& name) {
    const QString asWritten = existing(dataDir, name);
    // The name as written is used only when it is a package. A "QUOTE.DOT" in the old binary form
    // falls through to "QUOTE.dotx" and "QUOTE.docx".
    if (!asWritten.isEmpty() && kindOf(asWritten) == DocxPackage::FileKind::Zip) return {asWritten, {}};
    for (const QString& ext : {u".dotx"_qs, u".docx"_qs}) {
        const QString p = existing(dataDir, stem(name) + ext);
        if (!p.isEmpty()) return {p, {}};
    }
    // Reached only when neither modern name exists, so a resaved copy beside the old file is
    // always preferred over this message.
    if (!asWritten.isEmpty() && kindOf(asWritten) == DocxPackage::FileKind::LegacyBinary)
        return {
            {},
            u"%1 is a Word 97-2003 template, which cannot be filled. Open it in your word processor and save "
            "it as %2 in the data folder."_qs.arg(QFileInfo(asWritten).fileName(), modernName(name))};
    return {{}, u"The template %1 is missing from the data folder."_qs.arg(modernName(name))};
}

}  // namespace trelvax
