#include "exportfilename.h"

#include <QDir>

namespace trelvax {

bool ExportFileName::isPlain(const QString& name) {
    const QString n = name.trimmed();
    // Both separators: a name typed as on the dealer's old systems ("..\\x.csv") is refused too.
    return !n.isEmpty() && n != u"." && n != u".." && !n.contains(u'/') && !n.contains(u'\\');
}

QString ExportFileName::refusal(const QString& name) {
    return u"\""_qs + name +
           u"\" is not a plain file name. The file is written into the data folder; "
           u"enter a name without a folder, for example Contacts.csv."_qs;
}

QString ExportFileName::resolve(const QString& dir, const QString& name, QString* message) {
    if (!isPlain(name)) {
        if (message) *message = refusal(name);
        return {};
    }
    return QDir(dir).filePath(name.trimmed());
}

}  // namespace trelvax
