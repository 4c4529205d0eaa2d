#pragma once

#include <QByteArray>
#include <QString>

namespace trelvax {

class Ui;

// Small file steps the listing generators share.
class ListingFiles {
public:
    // Creates dir when missing and shows the announcement (information); false when it could
    // not be made.
    static bool ensureDir(Ui& ui, const QString& dir, const QString& announcement);
    // Replaces the file with the bytes; false with the system's reason.
    static bool save(const QString& path, const QByteArray& bytes, QString* error);
    // "<dir> directory created" with the path written the platform's way.
    static QString createdText(const QString& dir);
};

}  // namespace trelvax
