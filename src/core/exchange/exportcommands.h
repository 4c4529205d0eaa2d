#pragma once

#include <QString>
#include <optional>

namespace trelvax {

class DataView;
class TTrelvaxDM;

// The File > Export commands: the lists of the program written as comma-separated files or
// spreadsheets into the data folder. A name the command asks for can be given beforehand (the
// command line does); otherwise it is asked through the Ui, and Cancel exports nothing.
class ExportCommands {
public:
    enum class Format { Csv, Spreadsheet };

    explicit ExportCommands(TTrelvaxDM& dm) : m_dm(dm) {}

    bool contacts(Format format, std::optional<QString> name = {});
    bool categories();
    bool equipment(Format format, std::optional<QString> name = {});
    bool specifications(Format format, std::optional<QString> name = {});
    bool jobCosts(Format format, std::optional<QString> name = {});
    bool wanteds(Format format, std::optional<QString> name = {});
    bool quoted();
    bool companies();
    // Categories, then equipment (its name asked), then specifications.
    bool oneClickWebsite(std::optional<QString> equipmentName = {});

    // The folder every export writes into.
    QString dataDir() const;

private:
    bool write(DataView& view, Format format, const QString& fileName, const QString& doneMessage);
    std::optional<QString> askName(std::optional<QString> given, const QString& caption,
                                   const QString& proposal);
    QString createdMessage(const QString& name) const;

    TTrelvaxDM& m_dm;
};

}  // namespace trelvax
