#pragma once

#include <QString>

namespace trelvax {

// Finds a Word template in the data folder. The names are the classic ones ("QUOTE.DOT",
// "machineA.dot"); the file used is that name when it is an OOXML package, otherwise the same
// name with ".dotx" or ".docx". Names match without regard to case, as they did where the
// templates come from.
class TemplateLocator {
public:
    struct Result {
        QString path;   // empty when no usable template was found
        QString error;  // why, in the user's words
        bool ok() const { return !path.isEmpty(); }
    };

    static Result find(const QString& dataDir, const QString& name);
    // Whether any file of the template's names is there (usable or not; an empty file is not).
    static bool present(const QString& dataDir, const QString& name);
    // "QUOTE.DOT" -> "QUOTE.dotx", the name the program installs and asks for.
    static QString modernName(const QString& name);

private:
    static QString existing(const QString& dataDir, const QString& fileName);
};

}  // namespace trelvax
