/*
 * Directory steps for the listing generators; the announcement appears only when ensureDir
 * actually creates the directory.
 */
#include "listingfiles.h"

#include <QDir>

#include "ui.h"

namespace trelvax {

bool ListingFiles::ensureDir(Ui& ui, const QString& dir, const QString& announcement) {
    if (QDir(dir).exists()) return true;
    if (!QDir().mkpath(dir)) return false;
    ui.appMessage(announcement, MsgKind::Information);
    return true;
}

QString ListingFiles::createdText(const QString& dir) {
    // On Windows, "web/mirror" becomes "web\mirror directory created".
    return QDir::toNativeSeparators(dir) + u" directory created"_qs;
}

}  // namespace trelvax
