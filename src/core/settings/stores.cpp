/*
 * Opens the current user's store, creating its folder first so writes succeed.
 */
#include "stores.h"

#include <QDir>
#include <QFileInfo>

namespace trelvax {

IniFile userStore() {
    const QString path = Home::userStorePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return IniFile(path);
}

}  // namespace trelvax
