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
    // "<dir> directory created" with the path written the platform's way.
    static QString createdText(const QString& dir);
};

}  // namespace trelvax
