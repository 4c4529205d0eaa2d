/*
 * Exports data views to comma-separated or spreadsheet files in the data folder. Each command
 * picks a view and asks for a file name when none is given. It then calls write(), which checks
 * the name, opens the view if needed, suspends its displays, writes through DataViewRowSource and
 * shows the outcome. Detached and ShownForExport change a view in their constructors and undo the
 * change in their destructors. They must be created before write() and live until it returns.
 */
#include "exportcommands.h"

#include <QDir>

#include "csvwriter.h"
#include "dataviewrowsource.h"
#include "exportfilename.h"
#include "spreadsheetwriter.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {
// A detail view shows every row of its table while an export reads it.
class Detached {
public:
    // Only a view with a master is changed. The links are copied before the master is removed so
    // the destructor can restore both.
    explicit Detached(DataView& view) : m_view(view), m_master(view.master()) {
        if (m_master) {
            m_links = view.masterLinks();
            m_view.setMaster(nullptr, {});
        }
    }
    ~Detached() {
        if (m_master) m_view.setMaster(m_master, m_links);
    }

private:
    DataView& m_view;
    DataView* m_master;
    QList<QPair<QString, QString>> m_links;
};

// Columns shown only while a spreadsheet is written.
class ShownForExport {
public:
    ShownForExport(DataView& view, const QStringList& columns) : m_view(view) {
        for (const QString& c : columns)
            if (const ViewColumn* col = view.column(c)) {
                m_saved.append({c, col->visible});
                view.column(c)->visible = true;
            }
    }
    ~ShownForExport() {
        for (const auto& [c, visible] : m_saved) m_view.column(c)->visible = visible;
    }

private:
    DataView& m_view;
    QList<QPair<QString, bool>> m_saved;
};
}  // namespace

QString ExportCommands::dataDir() const {
    return m_dm.home().dataDir();
}

QString ExportCommands::createdMessage(const QString& name) const {
    // The message names the DATA folder under the home directory, in the platform's separators.
    return name + u" has been created in "_qs + QDir::toNativeSeparators(m_dm.home().dir() + u'/') +
           u"DATA"_qs;
}

// A given name is used without asking. Otherwise the input box's answer is returned, and every
// caller stops with false when it is empty.
std::optional<QString> ExportCommands::askName(std::optional<QString> given, const QString& caption,
                                               const QString& proposal) {
    if (given) return given;
    return m_dm.ui().inputBox(caption, u"File name:"_qs, proposal);
}

bool ExportCommands::write(DataView& view, Format format, const QString& fileName,
                           const QString& doneMessage) {
    Ui& ui = m_dm.ui();
    QString refusal;
    // An empty path means the name was refused: the reason is shown as a warning and nothing is
    // written.
    const QString path = ExportFileName::resolve(dataDir(), fileName, &refusal);
    if (path.isEmpty()) {
        ui.appMessage(refusal, MsgKind::Warning);
        return false;
    }
    // The folder is created because the file is written into it.
    QDir().mkpath(dataDir());
    BusyCursor busy(ui);
    const bool wasOpen = view.isOpen();
    // A closed view is opened only for the export and closed again afterwards.
    if (!wasOpen) view.open();
    view.checkBrowseMode();
    view.disableDisplays();
    DataViewRowSource rows(view);
    QString error;
    bool ok;
    if (format == Format::Csv) {
        CsvWriter w;
        ok = w.writeFile(rows, path, &ui);
        error = w.error();
    } else {
        SpreadsheetWriter w;
        ok = w.writeFile(rows, path, &ui);
        error = w.error();
    }
    // Displays are re-enabled and a view opened here is closed before either message, on success
    // and failure alike.
    view.enableDisplays();
    if (!wasOpen) view.close();
    if (!ok) {
        ui.appMessage(error, MsgKind::Error);
        return false;
    }
    ui.appMessage(doneMessage, MsgKind::Information);
    return true;
}

bool ExportCommands::contacts(Format format, std::optional<QString> name) {
    const bool csv = format == Format::Csv;
    const auto n = askName(name, csv ? u"Export Contacts"_qs : u"Export Contacts to Excel"_qs,
                           csv ? u"Contacts.csv"_qs : u"Contacts.xlsx"_qs);
    if (!n) return false;
    return write(m_dm.CustTB(), format, *n, createdMessage(*n));
}

bool ExportCommands::categories() {
    Detached all(m_dm.SubCatsTB());
    // The file name is fixed. The detached view yields every category row, not only the current
    // master's.
    return write(m_dm.SubCatsTB(), Format::Csv, u"Categories.csv"_qs, createdMessage(u"CATEGORIES.CSV"_qs));
}

bool ExportCommands::equipment(Format format, std::optional<QString> name) {
    const bool csv = format == Format::Csv;
    const auto n = askName(name, csv ? u"Export Equipment"_qs : u"Export Equipment to Excel"_qs,
                           csv ? u"Equipment.csv"_qs : u"Equipment.xlsx"_qs);
    if (!n) return false;
    // The CSV keeps the columns' current visibility. Only the spreadsheet shows MachID and AdLine
    // for the write.
    if (csv) return write(m_dm.MachTB(), format, *n, createdMessage(*n));
    ShownForExport shown(m_dm.MachTB(), {u"MachID"_qs, u"AdLine"_qs});
    return write(m_dm.MachTB(), format, *n, createdMessage(*n));
}

bool ExportCommands::specifications(Format format, std::optional<QString> name) {
    Detached all(m_dm.SpecsTB());
    if (format == Format::Csv)
        return write(m_dm.SpecsTB(), format, u"Specs.csv"_qs, createdMessage(u"SPECS.CSV"_qs));
    const auto n = askName(name, u"Export Specifications to Excel"_qs, u"Specs.xlsx"_qs);
    if (!n) return false;
    ShownForExport shown(m_dm.SpecsTB(), {u"MachID"_qs});
    return write(m_dm.SpecsTB(), format, *n, createdMessage(*n));
}

bool ExportCommands::jobCosts(Format format, std::optional<QString> name) {
    if (format == Format::Csv) {
        // The detachment is scoped to the CSV branch, so only that file holds every cost row.
        Detached all(m_dm.CostsTB());
        return write(m_dm.CostsTB(), format, u"Costs.csv"_qs, createdMessage(u"COSTS.CSV"_qs));
    }
    // The spreadsheet holds the current equipment's costs only.
    const auto n = askName(name, u"Export Job Costs to Excel"_qs, u"Costs.xlsx"_qs);
    if (!n) return false;
    return write(m_dm.CostsTB(), format, *n, createdMessage(*n));
}

bool ExportCommands::wanteds(Format format, std::optional<QString> name) {
    if (format == Format::Csv)
        return write(m_dm.WantedTB(), format, u"Wanted.csv"_qs, createdMessage(u"WANTED.CSV"_qs));
    const auto n = askName(name, u"Export Wanteds to Excel"_qs, u"Wanteds.xlsx"_qs);
    if (!n) return false;
    return write(m_dm.WantedTB(), format, *n, createdMessage(*n));
}

bool ExportCommands::quoted() {
    // Without a detail view the command returns false and shows nothing.
    DataView* quotes = m_dm.detailView();
    if (!quotes) return false;
    return write(*quotes, Format::Csv, u"Quoted.csv"_qs, createdMessage(u"QUOTED.CSV"_qs));
}

bool ExportCommands::companies() {
    return write(m_dm.CompsTB(), Format::Csv, u"Company.csv"_qs, createdMessage(u"COMPANY.CSV"_qs));
}

bool ExportCommands::oneClickWebsite(std::optional<QString> equipmentName) {
    // Runs the three CSV exports in order and stops at the first that returns false. Only the
    // equipment export takes the given name.
    return categories() && equipment(Format::Csv, equipmentName) && specifications(Format::Csv);
}

}  // namespace trelvax
