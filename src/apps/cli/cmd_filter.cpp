// trelvax-cli filter / prospect: a saved filter or a prospect run headless, its rows written as
// comma-separated text (or the contact IDs alone, for "send --to-selected --contacts").
#include <QFile>
#include <QTextStream>

#include "clicommand.h"
#include "clidatamodule.h"
#include "consoleui.h"
#include "csvwriter.h"
#include "dataviewrowsource.h"
#include "filterkinds.h"
#include "pagesetup.h"
#include "prospecting.h"
#include "savedfilters.h"
#include "stores.h"

namespace trelvax {
namespace {

struct Output {
    std::optional<QString> path;  // none or "-": standard output
    bool ids = false;
};

Output takeOutput(CliContext& ctx) {
    Output o;
    o.path = ctx.option(u"--out"_qs);
    o.ids = ctx.flag(u"--ids"_qs);
    return o;
}

int writeRows(DataView& view, const Output& o) {
    QTextStream err(stderr);
    if (o.ids) {
        QStringList ids;
        for (int r = 0; r < view.recordCount(); ++r) ids << view.valueAt(r, u"CustID"_qs).toString();
        QTextStream(stdout) << ids.join(u',') << Qt::endl;
        return 0;
    }
    DataViewRowSource rows(view);
    CsvWriter w;
    bool ok;
    if (o.path && *o.path != u"-") {
        ok = w.writeFile(rows, *o.path);
    } else {
        QFile out;
        ok = out.open(stdout, QIODevice::WriteOnly) && w.write(rows, out);
    }
    if (!ok) {
        err << "Error: " << w.error() << Qt::endl;
        return 1;
    }
    if (o.path && *o.path != u"-") err << w.rowsWritten() << " rows written to " << *o.path << Qt::endl;
    return 0;
}

int runFilter(CliContext& ctx) {
    QTextStream err(stderr);
    const std::optional<QString> file = ctx.option(u"--file"_qs);
    const std::optional<QString> folder = ctx.option(u"--folder"_qs);
    const bool history = ctx.flag(u"--history"_qs);
    const Output out = takeOutput(ctx);
    if (!ctx.noUnknownOptions()) return 2;
    const QStringList args = ctx.positional();
    const QString list = args.value(0).toLower();
    if (args.size() != 2 || (list != u"contacts" && list != u"equipment")) {
        err << "Error: give the list (contacts or equipment) and the name of the saved filter." << Qt::endl;
        return 2;
    }
    if (out.ids && list != u"contacts") {
        err << "Error: --ids lists contacts only." << Qt::endl;
        return 2;
    }
    const bool contacts = list == u"contacts";
    const MainPage page = contacts ? MainPage::Contacts : MainPage::Equipment;
    const QString path = file.value_or(
        filterFolder(folder.value_or(userStore().readString(u"Filters"_qs, u"Location"_qs, u"C:"_qs)),
                     ctx.home()) +
        u'/' + pageSetup(page, true, false).filterFile);
    SavedFilterFile saved(path);
    if (!saved.read()) {
        err << "Error: " << saved.error() << Qt::endl;
        return 1;
    }
    if (!saved.contains(args[1])) {
        err << "Error: there is no saved filter \"" << args[1] << "\" in " << path << Qt::endl;
        return 2;
    }
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    if (history) dm->setHistoryShown(true);
    QStringList problems, dropped;
    const FilterKind kind = contacts ? FilterKind::Contacts : FilterKind::Equipment;
    const FilterCriteria criteria =
        offeredCriteria(saved.criteria(args[1], &problems), filterFields(kind, *dm), &dropped);
    for (const QString& p : problems) err << "Warning: left out " << p << Qt::endl;
    for (const QString& d : dropped)
        err << "Warning: left out the criterion on " << d << ", not a field of the list" << Qt::endl;
    FilterCriteriaStore store;
    store.apply(kind, criteria, *dm);
    DataView& view = contacts ? dm->CustTB() : dm->MachTB();
    if (!view.isOpen() && !view.open()) {
        err << "Error: " << view.lastError().message << Qt::endl;
        return 1;
    }
    return writeRows(view, out);
}

int runProspectCommand(CliContext& ctx) {
    QTextStream err(stderr);
    const Output out = takeOutput(ctx);
    if (!ctx.noUnknownOptions()) return 2;
    const QStringList a = ctx.positional();
    const QString what = a.value(0).toLower();
    ProspectRequest r;
    int expected = 3;
    if (what == u"sic" || what == u"mused") {
        r.kind = what == u"sic" ? ProspectKind::SicCode : ProspectKind::MachineryUsedCode;
        r.code = a.value(1);
        expected = 2;
    } else if (what == u"quoted" || what == u"purchased") {
        r.kind = what == u"quoted" ? ProspectKind::TypesQuoted : ProspectKind::TypesPurchased;
        r.category = a.value(1);
        r.subcategory = a.value(2);
    } else if (what == u"wanted") {
        r.kind = ProspectKind::Wanted;
        r.since = QDate::fromString(a.value(1), Qt::ISODate);
        r.text = a.value(2);
    } else {
        expected = -1;
    }
    if (a.size() != expected) {
        err << "Error: give sic CODE, mused CODE, quoted CATEGORY SUBCATEGORY, purchased CATEGORY "
               "SUBCATEGORY or "
               "wanted YYYY-MM-DD TEXT."
            << Qt::endl;
        return 2;
    }
    const QString missing = prospectInputMessage(r);
    if (!missing.isEmpty()) {
        err << "Error: " << missing << Qt::endl;
        return 2;
    }
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    if (runProspect(*dm, r) < 0) return 1;
    return writeRows(dm->CustSQL(), out);
}

[[maybe_unused]] const bool registeredFilter = registerCliCommand(
    {u"filter"_qs,
     u"contacts|equipment NAME [--file PATH | --folder DIR] [--history] [--out FILE] [--ids]"_qs,
     u"Run a saved filter and write its rows as comma-separated text to standard output or FILE (--ids: the "
     "contact IDs, comma-separated). The file is the page's saved-filter file in the folder of the user's setting."_qs,
     runFilter});
[[maybe_unused]] const bool registeredProspect = registerCliCommand(
    {u"prospect"_qs,
     u"sic CODE | mused CODE | quoted CATEGORY SUBCATEGORY | purchased CATEGORY SUBCATEGORY | wanted "
     u"YYYY-MM-DD TEXT "
     "[--out FILE] [--ids]"_qs,
     u"List the contacts a prospect finds, once each, as comma-separated text (--ids: their IDs, comma-separated)."_qs,
     runProspectCommand});

}  // namespace
}  // namespace trelvax
