/*
 * Derives the names and folders of the generated documents. Quote and letter names combine ids
 * with a time stamp. Detail names come from the stock number once it passes the plain-file-name
 * check. ensureFolder creates the Docs or MachDocs folder under the data folder when it is missing
 * and announces the creation.
 */
#include "documentfiles.h"

#include <QDir>
#include <QFileInfo>

#include "ui.h"

namespace trelvax {

namespace {
// No part is zero-padded and seconds are dropped, so 7 March 2003 at 14:05 gives "732003_145".
QString stamp(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    return QString::number(d.month()) + QString::number(d.day()) + QString::number(d.year()) + u'_' +
           QString::number(t.hour()) + QString::number(t.minute());
}
}  // namespace

QString DocumentFiles::quoteName(int custId, int machId, const QDateTime& when) {
    return QString::number(custId) + u'Q' + QString::number(machId) + u'_' + stamp(when) + u".docx"_qs;
}

QString DocumentFiles::letterName(int custId, const QDateTime& when) {
    return QString::number(custId) + u'C' + stamp(when) + u".docx"_qs;
}

bool DocumentFiles::isPlainFileName(const QString& name) {
    // Blank names and "." are refused, and so is any name that contains ".." anywhere, such as
    // "a..b".
    if (name.trimmed().isEmpty() || name == u"." || name.contains(u"..")) return false;
    // Both slash kinds are refused on every platform, and so is any control character below 0x20.
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20) return false;
    return true;
}

QString DocumentFiles::detailName(const QString& stockNo, QString* error) {
    // Only an all-blank stock number fails here; leading or trailing spaces pass the checks and
    // stay in the file name.
    if (stockNo.trimmed().isEmpty()) {
        if (error) *error = u"The equipment has no stock number, so its document cannot be named."_qs;
        return {};
    }
    if (!isPlainFileName(stockNo)) {
        if (error)
            *error =
                u"The stock number \"%1\" cannot be used as a document name: it holds a path separator "
                "or \"..\"."_qs.arg(stockNo);
        return {};
    }
    return stockNo + u".docx"_qs;
}

QString DocumentFiles::folderPath(const QString& dataDir, Folder folder) {
    // Only Docs gets its own folder; every other value resolves to "MachDocs".
    return QDir(dataDir).filePath(folder == Folder::Docs ? u"Docs"_qs : u"MachDocs"_qs);
}

bool DocumentFiles::ensureFolder(const QString& dataDir, Folder folder, Ui& ui, QString* error) {
    const QString path = folderPath(dataDir, folder);
    // An existing directory returns true at once, with no message.
    if (QFileInfo(path).isDir()) return true;
    if (!QDir().mkpath(path)) {
        if (error) *error = u"The folder %1 cannot be created."_qs.arg(QDir::toNativeSeparators(path));
        return false;
    }
    // Each value has its own message, shown only after the folder was actually created, even where
    // two values share a path.
    switch (folder) {
        case Folder::Docs:
            ui.appMessage(u"Documents subdirectory created within data subdirectory"_qs,
                          MsgKind::Information);
            break;
        case Folder::EquipmentDocs:
            ui.appMessage(u"Equipment documents subdirectory created within data subdirectory"_qs,
                          MsgKind::Information);
            break;
        case Folder::MachineDocs:
            ui.appMessage(u"Machine documents subdirectory created within data subdirectory"_qs,
                          MsgKind::Information);
            break;
    }
    return true;
}

}  // namespace trelvax
