/*
 * Runs Schemora without a window, doing one of update, repair, copy-staff or salvage as named by
 * the single argument, with progress printed as text. salvage works from the connection settings
 * alone. The other commands first open a SchemoraSession, and update follows the structure change
 * with a repair pass and a hint when the staff copy is due. Results go to standard output and
 * errors to standard error; exit code 2 is a usage error and 1 a failed step.
 */
#include "schemoracli.h"

#include <unistd.h>
#include <QTextStream>

#include "catalogue.h"
#include "databasesalvage.h"
#include "maintenanceprogress.h"
#include "schemorasession.h"
#include "staffcopy.h"
#include "structureupdate.h"
#include "tablerepair.h"

namespace trelvax {

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

// One line per table and status; percentages only where a terminal can redraw them.
class TextProgress : public MaintenanceProgress {
public:
    // Percentages are drawn only when standard output is a terminal, because the carriage-return
    // redraw would litter a file.
    TextProgress() : m_tty(isatty(STDOUT_FILENO)) {}

    void overall(int position, int maximum) override {
        m_position = position;
        m_maximum = maximum;
        // A table label shows a count only after a nonzero overall position has been reported.
        m_counted = position > 0;
    }
    void tableLabel(const QString& text) override {
        endPercent();
        // The closing label is printed on its own, without the Table prefix or a count.
        if (text == u"Restructure done.")
            out() << text << Qt::endl;
        else if (m_counted)
            out() << "Table : " << text << "  (" << m_position << "/" << m_maximum << ")" << Qt::endl;
        else
            out() << "Table : " << text << Qt::endl;
        m_counted = false;  // tables beyond the counted ones are shown without a count
    }
    void tablePercent(int percent) override { showPercent(percent); }
    void status(const QString& text) override {
        endPercent();
        if (!text.isEmpty()) out() << text << Qt::endl;
    }
    void gauge(int percent) override {
        // A negative percent clears the gauge line instead of drawing it.
        if (percent < 0)
            endPercent();
        else
            showPercent(percent);
    }

private:
    void showPercent(int percent) {
        if (!m_tty) return;
        out() << "\r  " << percent << "%" << Qt::flush;
        m_percentShown = true;
    }
    void endPercent() {
        // Returning the carriage lets the next printed line write over the percentage.
        if (m_percentShown) out() << "\r" << Qt::flush;
        m_percentShown = false;
    }

    bool m_tty;
    bool m_percentShown = false;
    bool m_counted = false;
    int m_position = 0;
    int m_maximum = 0;
};

bool repairPass(SchemoraSession& session, TextProgress& progress) {
    // A failure prints its summary and, where advised, the salvage command. A success prints the
    // summary only when problems were found.
    const RepairResult r = TableRepair(session.db(), session.dialect()).run(&progress);
    if (!r.ok()) {
        err() << "Error: " << r.summary() << Qt::endl;
        if (r.salvageAdvised())
            err() << "schemora --cli salvage recovers the rows that can still be read." << Qt::endl;
        return false;
    }
    out() << (r.problemsFound() ? r.summary() : u"Every table is sound."_qs) << Qt::endl;
    return true;
}

}  // namespace

int runSchemoraCli(const Home& home, const QStringList& args) {
    const QStringList commands{u"update"_qs, u"repair"_qs, u"copy-staff"_qs, u"salvage"_qs};
    // Exactly one argument, and it must be one of the four command words; anything else is a usage
    // error (2).
    if (args.size() != 1 || !commands.contains(args.first())) {
        err() << "Usage: schemora --cli update|repair|copy-staff|salvage [--home DIR]" << Qt::endl;
        return 2;
    }
    TextProgress progress;
    const QString& command = args.first();
    if (command == u"salvage") {
        // A database too damaged to open is what the salvage is for: it works on the file.
        const SalvageResult r = DatabaseSalvage(ConnectionSettings::forHome(home)).run(&progress);
        if (!r.ok) {
            err() << "Error: " << r.error << Qt::endl;
            return 1;
        }
        out() << r.summary() << Qt::endl;
        return 0;
    }
    SchemoraSession session(home);
    QString error;
    if (!session.open(&error)) {
        err() << "Error: " << error << Qt::endl;
        if (session.damaged())
            err() << "schemora --cli salvage recovers the rows that can still be read." << Qt::endl;
        return 1;
    }

    if (command == u"update") {
        const StructureUpdateResult r = StructureUpdate(session.db(), session.dialect()).run(&progress);
        if (!r.ok) {
            const TableDef* t = findTable(r.failedTable);
            // A failed table is named by its catalogue file name when findTable knows it, else by
            // its raw name. If there is no name at all, only the error is printed.
            const QString where = t ? t->fileName() : r.failedTable;
            err() << "Error: " << (where.isEmpty() ? QString() : where + u": "_qs) << r.error << Qt::endl;
            return 1;
        }
        if (r.nothingToDo()) {
            out() << "The database already has the current layout." << Qt::endl;
        } else {
            // Only tables whose action is not Current are listed.
            for (const TableUpdate& t : r.tables)
                if (t.action != TableUpdate::Current)
                    out() << "  " << t.table << ": " << t.describe() << Qt::endl;
            if (r.passwordsHashed > 0)
                out() << "  " << r.passwordsHashed << " passwords stored as hashes" << Qt::endl;
            if (r.staffPasswordsCleared > 0)
                out() << "  " << r.staffPasswordsCleared << " passwords of the old Staff table cleared"
                      << Qt::endl;
        }
        // Update always ends with a repair pass, and a failed pass makes the whole update return
        // 1.
        if (!repairPass(session, progress)) return 1;
        if (session.copyNeeded())
            out() << "The sales persons of the Staff table can now be copied: schemora --cli copy-staff"
                  << Qt::endl;
        return 0;
    }
    if (command == u"repair") return repairPass(session, progress) ? 0 : 1;

    // copyNeeded returning false is an error only when it set the message. Otherwise there is
    // nothing to copy, and the run succeeds.
    if (!session.copyNeeded(&error)) {
        if (!error.isEmpty()) {
            err() << "Error: " << error << Qt::endl;
            return 1;
        }
        out() << "Nothing to copy: the sales persons are already in place, or there are none." << Qt::endl;
        return 0;
    }
    const StaffCopyResult r = StaffCopy(session.db(), session.dialect()).run(&progress);
    // The tally is printed even when the copy partly failed. Row errors and any overall error
    // follow on standard error, and r.ok() decides the exit code.
    out() << "Copied " << r.copied << " sales persons; the last number is " << r.lastResourceId << "."
          << Qt::endl;
    for (const QString& e : r.rowErrors) err() << "Error: " << e << Qt::endl;
    if (!r.error.isEmpty()) err() << "Error: " << r.error << Qt::endl;
    return r.ok() ? 0 : 1;
}

}  // namespace trelvax
