// trelvax-cli report: any printed report of the program written to a PDF file.
#include <QDate>
#include <QDir>
#include <QTextStream>

#include "clicommand.h"
#include "clidatamodule.h"
#include "consoleui.h"
#include "reportcatalog.h"
#include "reportpainter.h"

namespace trelvax {
namespace {

// One stderr stream is kept for the whole run, so every message in this command shares the same
// buffer.
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

// When the option was not given, *out is left untouched and the result is true. Otherwise only
// integers above zero pass; "0", "-3" or "abc" print an error and return false.
bool number(const std::optional<QString>& text, const char* name, qint64* out) {
    if (!text) return true;
    bool ok = false;
    const qint64 n = text->toLongLong(&ok);
    if (!ok || n <= 0) {
        err() << "--" << name << " needs a positive number, not \"" << *text << "\"" << Qt::endl;
        return false;
    }
    *out = n;
    return true;
}

void printList() {
    QTextStream out(stdout);
    for (const ReportCommand& c : ReportCatalog::commands()) {
        QString caption = c.caption;
        // Captions mark accelerators with & and a literal ampersand with &&. The && pair is parked
        // as \x1f, single & signs are removed, and the pair is restored, so "Sales && &Stock"
        // prints as "Sales & Stock".
        caption.replace(u"&&"_qs, u"\x1f"_qs).remove(u'&').replace(u'\x1f', u'&');
        // The id is padded to 30 columns, left-aligned; the width is set back to 0 so the heading
        // and what follows are not padded.
        out << qSetFieldWidth(30) << Qt::left << c.id << qSetFieldWidth(0) << c.heading;
        // The caption is added only where it differs from the heading.
        if (caption != c.heading) out << " (" << caption << ")";
        if (!c.options.isEmpty()) out << "  " << c.options;
        out << "\n";
    }
    out.flush();
}

int runReport(CliContext& ctx) {
    // --list ignores the report options but still refuses unknown ones.
    if (ctx.flag(u"--list"_qs)) {
        if (!ctx.noUnknownOptions()) return 2;
        printList();
        return 0;
    }
    // -o is read first; --output is looked at only when -o is absent.
    std::optional<QString> output = ctx.option(u"-o"_qs);
    if (!output) output = ctx.option(u"--output"_qs);
    const std::optional<QString> from = ctx.option(u"--from"_qs);
    const std::optional<QString> to = ctx.option(u"--to"_qs);
    const std::optional<QString> pub = ctx.option(u"--pub"_qs);
    const std::optional<QString> invoice = ctx.option(u"--invoice"_qs);
    const std::optional<QString> po = ctx.option(u"--po"_qs);
    const std::optional<QString> sr = ctx.option(u"--sr"_qs);
    const std::optional<QString> stock = ctx.option(u"--stock"_qs);
    const std::optional<QString> contact = ctx.option(u"--contact"_qs);
    if (!ctx.noUnknownOptions()) return 2;
    const QStringList args = ctx.positional();
    if (args.size() != 1) {
        err() << "Give the report's name (trelvax-cli report --list names them) and -o FILE.pdf" << Qt::endl;
        return 2;
    }
    const ReportCommand* command = ReportCatalog::find(args[0]);
    if (!command) {
        err() << "Unknown report: " << args[0] << " (trelvax-cli report --list names them)" << Qt::endl;
        return 2;
    }
    if (!output || output->isEmpty()) {
        err() << "Give the PDF file to write with -o FILE.pdf" << Qt::endl;
        return 2;
    }

    ReportOptions options;
    // Both dates go through the same parser. target points into options, so a valid date
    // overwrites its field and an absent option leaves it as it was.
    for (const auto& [text, target, name] :
         {std::tuple{from, &options.from, "from"}, std::tuple{to, &options.to, "to"}}) {
        if (!text) continue;
        const std::optional<QDate> d = parseCliDate(*text);
        if (!d) {
            err() << "--" << name << " is a date such as 2024-05-14 or 05/14/2024, not \"" << *text << "\""
                  << Qt::endl;
            return 2;
        }
        *target = *d;
    }
    // n is reset to 0 before each call because number leaves it untouched when the option is
    // absent; without the reset, a missing --po would inherit the invoice number.
    qint64 n = 0;
    if (!number(invoice, "invoice", &n)) return 2;
    options.invoice = int(n);
    n = 0;
    if (!number(po, "po", &n)) return 2;
    options.po = int(n);
    n = 0;
    if (!number(sr, "sr", &n)) return 2;
    options.sr = int(n);
    // contact is written straight into options.contact, which keeps its own value when --contact
    // is absent.
    if (!number(contact, "contact", &options.contact)) return 2;
    options.pub = pub.value_or(QString());
    options.stock = stock.value_or(QString());
    // Which options a report requires comes from its catalogue entry: a date-range report given
    // only --from stops here with 2.
    if (command->needsDateRange && (!options.from.isValid() || !options.to.isValid())) {
        err() << "The report " << command->id << " needs --from DATE and --to DATE" << Qt::endl;
        return 2;
    }
    if (command->needsAdvertiser && options.pub.isEmpty()) {
        err() << "The report " << command->id << " needs the publication: --pub CODE" << Qt::endl;
        return 2;
    }
    // The activities report is checked for both dates by its id as well, whatever its
    // needsDateRange says.
    if (command->id == u"activities" && (!options.from.isValid() || !options.to.isValid())) {
        err() << "The activities list needs --from DATE and --to DATE" << Qt::endl;
        return 2;
    }

    // The database is opened only after every argument check, so a usage error (2) never touches
    // it; a failed open gives 1.
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    // A relative -o is resolved against the current directory, so the printed path is absolute.
    const QString path = QDir::current().absoluteFilePath(*output);
    bool written = false;
    const bool shown =
        trelvax::runReport(command->id, options, *dm, ctx.ui(), [&](const ReportDocument& doc) {
            QString error;
            written = ReportPainter::writePdf(doc, path, &error, &ctx.ui());
            if (written)
                QTextStream(stdout) << QDir::toNativeSeparators(path) << " (" << doc.pageCount()
                                    << (doc.pageCount() == 1 ? " page)" : " pages)") << Qt::endl;
            else
                ctx.ui().appMessage(error, MsgKind::Error);
        });
    return shown && written ? 0 : 1;
}

[[maybe_unused]] const bool registered = registerCliCommand(
    {u"report"_qs,
     u"NAME -o FILE.pdf [--from DATE --to DATE] [--pub CODE] [--invoice N] [--po N] [--sr N] [--stock S] "
     "[--contact ID] | --list"_qs,
     u"Write a printed report, list, catalogue, label sheet or form to a PDF file."_qs, runReport});

}  // namespace
}  // namespace trelvax
