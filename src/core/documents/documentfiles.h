#pragma once

#include <QDateTime>
#include <QString>

namespace trelvax {

class Ui;

// Names and folders of the generated documents.
class DocumentFiles {
public:
    // "12Q345_732003_145.docx": contact, "Q", equipment, "_", month day year, "_", hour minute,
    // all without leading zeros.
    static QString quoteName(int custId, int machId, const QDateTime& when);
    // "12C732003_145.docx"
    static QString letterName(int custId, const QDateTime& when);
    // The stored detail document of a stock number, "{stock}.docx"; empty with `error` set when the
    // stock number cannot be a file name (empty, or holding a path separator or "..").
    static QString detailName(const QString& stockNo, QString* error);
    // Whether a value from the database can be used as a plain file name.
    static bool isPlainFileName(const QString& name);

    enum class Folder { Docs, EquipmentDocs, MachineDocs };
    // "{data}/Docs" or "{data}/MachDocs".
    static QString folderPath(const QString& dataDir, Folder folder);
    // Creates the folder when missing and says so with the folder's own message; a folder that is
    // there already is no news. False (with `error`) when it cannot be created.
    static bool ensureFolder(const QString& dataDir, Folder folder, Ui& ui, QString* error);
};

}  // namespace trelvax
