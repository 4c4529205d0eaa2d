#pragma once

#include <QString>

namespace trelvax {

// Names the user gives an export file. The file always goes into the data folder, so a name
// must be a plain file name: no folder part, no "..".
class ExportFileName {
public:
    static bool isPlain(const QString& name);
    // The message that refuses a name.
    static QString refusal(const QString& name);
    // The file's path in `dir`; empty, with *message set, when the name is refused.
    static QString resolve(const QString& dir, const QString& name, QString* message);
};

}  // namespace trelvax
