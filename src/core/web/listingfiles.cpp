#include "listingfiles.h"

#include <QDir>
#include <QSaveFile>

#include "ui.h"

namespace trelvax {

bool ListingFiles::ensureDir(Ui& ui, const QString& dir, const QString& announcement) {
    if (QDir(dir).exists()) return true;
    if (!QDir().mkpath(dir)) return false;
    ui.appMessage(announcement, MsgKind::Information);
    return true;
}

bool ListingFiles::save(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

QString ListingFiles::createdText(const QString& dir) { return QDir::toNativeSeparators(dir) + u" directory created"_qs; }

}  // namespace trelvax
