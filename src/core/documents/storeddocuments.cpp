/*
 * Resolves a stored document name to a file in the Docs folder and opens it through the UI.
 * existingPath is the one lookup used by every opener, and each opener shows its own message and
 * returns false when no file is found. openQuote and openLetter treat an empty name the same as a
 * missing file. openActivity and viewQuote report an empty name separately, as information.
 */
#include "storeddocuments.h"

#include <QDir>
#include <QFileInfo>

#include "documentfiles.h"
#include "ui.h"

namespace trelvax {

QString StoredDocuments::existingPath(const MergeContext& ctx, const QString& name) {
    // An empty name, or one DocumentFiles::isPlainFileName rejects, gives an empty path, the same
    // as a name whose file does not exist.
    if (name.isEmpty() || !DocumentFiles::isPlainFileName(name)) return {};
    const QString path =
        QDir(DocumentFiles::folderPath(ctx.dataDir(), DocumentFiles::Folder::Docs)).filePath(name);
    return QFileInfo(path).isFile() ? path : QString();
}

bool StoredDocuments::openQuote(const MergeContext& ctx, const QString& name) {
    const QString path = existingPath(ctx, name);
    if (path.isEmpty()) {
        // This only reports; the quote's DocFileName is cleared by the caller, as produceDocument
        // does.
        ctx.ui.appMessage(u"File is missing!  Clearing document name, please requote"_qs, MsgKind::Warning);
        return false;
    }
    ctx.ui.openDocument(path);
    return true;
}

bool StoredDocuments::openLetter(const MergeContext& ctx, const QString& name) {
    const QString path = existingPath(ctx, name);
    if (path.isEmpty()) {
        ctx.ui.appMessage(u"File is missing!  Clearing document name, please rewrite"_qs, MsgKind::Warning);
        return false;
    }
    ctx.ui.openDocument(path);
    return true;
}

bool StoredDocuments::openActivity(const MergeContext& ctx, const QString& name) {
    // An empty name is checked before the lookup, so it gets its own informational message instead
    // of the missing-file warning.
    if (name.isEmpty()) {
        ctx.ui.appMessage(u"There is no document identified"_qs, MsgKind::Information);
        return false;
    }
    const QString path = existingPath(ctx, name);
    if (path.isEmpty()) {
        ctx.ui.appMessage(u"File is missing!"_qs, MsgKind::Warning);
        return false;
    }
    ctx.ui.openDocument(path);
    return true;
}

bool StoredDocuments::viewQuote(const MergeContext& ctx, const QString& name) {
    if (name.isEmpty()) {
        ctx.ui.appMessage(u"Quote document is missing!"_qs, MsgKind::Information);
        return false;
    }
    const QString path = existingPath(ctx, name);
    if (path.isEmpty()) {
        ctx.ui.appMessage(u"Quote document is missing!"_qs, MsgKind::Warning);
        return false;
    }
    ctx.ui.openDocument(path);
    return true;
}

}  // namespace trelvax
