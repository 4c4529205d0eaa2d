/*
 * Resolves the program's home directory once, to an absolute, cleaned path, and builds every other
 * path by appending to it with '/'.
 */
#include "home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace trelvax {

Home::Home(const QString& dir) : m_dir(QDir::cleanPath(QFileInfo(dir).absoluteFilePath())) {}

// Index 0 is the program itself. Only the first --home is removed from args, and an empty value
// falls back to the executable's directory.
Home Home::fromArguments(QStringList& args) {
    QString dir;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == u"--home" && i + 1 < args.size()) {
            dir = args[i + 1];
            args.remove(i, 2);
            break;
        }
        if (args[i].startsWith(u"--home=")) {
            dir = args[i].mid(7);
            args.remove(i);
            break;
        }
    }
    if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath();
    return Home(dir);
}

QString Home::path(const QString& relative) const {
    return m_dir + u'/' + relative;
}

QString Home::userStorePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Trelvax/trelvaxone.ini");
}

// mkpath creates the home on the way to data, and it also succeeds when both already exist.
bool Home::ensureDirectories(QString* error) const {
    if (QDir().mkpath(dataDir())) return true;
    if (error) *error = QStringLiteral("Cannot create ") + QDir::toNativeSeparators(dataDir());
    return false;
}

}  // namespace trelvax
