/*
 * Finds the user guide folder by checking, in order, "help" beside the executable,
 * "../share/trelvax/help" relative to it, and then a build-time source folder when one is defined.
 * The first folder that holds index.html is used, and the page functions append their file name to
 * it.
 */
#include "helpfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace trelvax {

QString userGuideDir() {
    const QDir app(QCoreApplication::applicationDirPath());
    QStringList candidates = {app.filePath(u"help"_qs), app.filePath(u"../share/trelvax/help"_qs)};
#ifdef TRELVAX_SOURCE_HELP_DIR
    candidates << QStringLiteral(TRELVAX_SOURCE_HELP_DIR);
#endif
    for (const QString& candidate : std::as_const(candidates))
        if (QFileInfo::exists(candidate + u"/index.html"_qs)) return QDir::cleanPath(candidate);
    return {};
}

QString userGuideIndex() {
    const QString dir = userGuideDir();
    return dir.isEmpty() ? QString() : dir + u"/index.html"_qs;
}

QString termsOfUsePage() {
    const QString dir = userGuideDir();
    return dir.isEmpty() ? QString() : dir + u"/terms-of-use.html"_qs;
}

}  // namespace trelvax
