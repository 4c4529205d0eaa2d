// trelvax-cli send: the broadcast e-mail without the window, one result line per recipient.
#include <termios.h>
#include <unistd.h>
#include <QEventLoop>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "broadcastrun.h"
#include "clicommand.h"
#include "clidatamodule.h"
#include "consoleui.h"
#include "contactselection.h"
#include "mailrecipient.h"

namespace trelvax {
namespace {

// The relay password from the terminal without echo, or from the first line of standard input.
std::optional<QString> readPassword(bool fromStdin, const RelaySettings& relay) {
    QTextStream err(stderr);
    // Without --password-stdin the prompt needs a terminal on standard input, so piped input is
    // refused instead of being read as a password.
    if (!fromStdin && !isatty(STDIN_FILENO)) {
        err << "Error: the relay needs a password: type it at the prompt or give --password-stdin."
            << Qt::endl;
        return std::nullopt;
    }
    termios saved{};
    // tty is true only when prompting and the terminal settings could be read; only then is echo
    // turned off and later restored.
    const bool tty = !fromStdin && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (tty) {
        err << "Password of " << relay.user << " for the mail relay " << relay.host << ": " << Qt::flush;
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH discards input typed before the prompt, so it is not taken as the password.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    QString line;
    const bool ok = QTextStream(stdin).readLineInto(&line);
    // The saved settings are restored whether or not a line was read. A newline is written because
    // the user's Enter was not echoed.
    if (tty) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        err << Qt::endl;
    }
    // End of input gives nullopt, which the caller sees as no password.
    if (!ok) return std::nullopt;
    return line;
}

int runSend(CliContext& ctx) {
    QTextStream err(stderr);
    // Headless, the contact listing's selection is given as contact IDs.
    const bool toSelected = ctx.flag(u"--to-selected"_qs);
    const std::optional<QString> contactIds = ctx.option(u"--contacts"_qs);
    const std::optional<QString> doc = ctx.option(u"--doc"_qs);
    const std::optional<QString> list = ctx.option(u"--recipients"_qs);
    const std::optional<QString> subject = ctx.option(u"--subject"_qs);
    const std::optional<QString> type = ctx.option(u"--type"_qs);
    const std::optional<QString> fromName = ctx.option(u"--from-name"_qs);
    const std::optional<QString> fromEmail = ctx.option(u"--from-email"_qs);
    const std::optional<QString> sessions = ctx.option(u"--sessions"_qs);
    const std::optional<QString> timeout = ctx.option(u"--timeout"_qs);
    const std::optional<QString> dns = ctx.option(u"--dns"_qs);
    const bool passwordStdin = ctx.flag(u"--password-stdin"_qs);
    const bool resume = ctx.flag(u"--resume"_qs);
    if (!ctx.noUnknownOptions()) return 2;
    // --resume takes the message and recipients from the earlier run of --doc, so any option that
    // would set them is a usage error.
    if (resume && (!doc || list || toSelected || subject || type || fromName || fromEmail)) {
        err << "Error: --resume carries on the run of --doc FILE with its own message and recipients; give "
               "only --doc and the delivery options."
            << Qt::endl;
        return 2;
    }
    // A new run needs exactly one recipient source: --recipients, or --to-selected together with
    // --contacts.
    if (!resume && (!doc || (!list && !toSelected) || (list && toSelected) || (toSelected && !contactIds))) {
        err << "Error: give the message with --doc FILE and the recipients with --recipients FILE, or with "
               "--to-selected --contacts ID,ID,..."
            << Qt::endl;
        return 2;
    }
    // A resumed run may name a document that is gone, so the existence check applies only to a new
    // run.
    if (!resume && !QFileInfo(*doc).isFile()) {
        err << "Error: the document " << *doc << " does not exist." << Qt::endl;
        return 2;
    }
    std::optional<QString> listText;
    if (list) {
        // The list is read before the database is opened, so an unreadable list fails early with
        // 2.
        listText = BroadcastRun::readDocument(*list);
        if (!listText) {
            err << "Error: the recipient list " << *list << " cannot be read." << Qt::endl;
            return 2;
        }
    }
    std::optional<QList<SelectedContact>> selection;
    std::unique_ptr<TTrelvaxDM> dm;
    if (toSelected) {
        dm = openDataModule(ctx);
        if (!dm) return 1;
        DataView& contacts = dm->CustTB();
        // Each ID is located and marked selected in the contact table, and empty items such as the
        // one in "4,,7" are skipped. A single unknown ID stops the command with 2 before anything
        // is sent.
        for (const QString& id : contactIds->split(u',', Qt::SkipEmptyParts)) {
            if (!contacts.locate(u"CustID"_qs, id.trimmed().toInt())) {
                err << "Error: there is no contact " << id.trimmed() << "." << Qt::endl;
                return 2;
            }
            contacts.setSelected(contacts.currentKey(), true);
        }
        // The selection is built from the rows marked in the loop above.
        selection = selectedContacts(contacts);
    }
    if (type && *type != u"HTML" && *type != u"Text") {
        err << "Error: --type is HTML or Text." << Qt::endl;
        return 2;
    }
    bool okSessions = true, okTimeout = true;
    // The defaults are 1 session and 60 seconds. A value that does not parse clears its ok flag
    // and is refused below.
    const int nSessions = sessions ? sessions->toInt(&okSessions) : 1;
    const int nTimeout = timeout ? timeout->toInt(&okTimeout) : 60;
    if (!okSessions || nSessions < 1 || nSessions > 100 || !okTimeout || nTimeout < 1 || nTimeout > 500) {
        err << "Error: --sessions is 1 to 100 and --timeout 1 to 500 seconds." << Qt::endl;
        return 2;
    }

    BroadcastRun run(ctx.ui());
    run.setRunLogDirectory(BroadcastRunLog::directory(ctx.home()));
    run.open(ctx.home().settingsPath(), *doc, selection);
    run.setDocument(*doc);  // a resumed run is found by its document, which may be gone
    BroadcastMessage& m = run.message();
    const QString suffix = QFileInfo(*doc).suffix().toLower();
    // An explicit --type wins; otherwise a .htm or .html document is sent as HTML and any other
    // suffix as Text.
    m.emailType = type.value_or(suffix == u"htm" || suffix == u"html" ? u"HTML"_qs : u"Text"_qs);
    if (subject) m.subject = *subject;
    if (fromName) m.fromName = *fromName;
    if (fromEmail) m.senderMail = *fromEmail;
    run.delivery().sessions = nSessions;
    run.delivery().timeout = nTimeout;
    if (dns) run.delivery().dns = *dns;
    if (listText) run.setRecipients(parseRecipientList(*listText));
    // The run gets a callback instead of a password; the callback reads the password from the
    // terminal or from stdin and names the relay's user and host in the prompt.
    run.setPasswordPrompt([&] { return readPassword(passwordStdin, run.delivery().relay); });

    QTextStream out(stdout);
    // Only entries that reach Delivered or Failed print a tab-separated line of e-mail, name and
    // result, so each recipient gets one line on standard output.
    QObject::connect(&run, &BroadcastRun::entryChanged, [&](int i) {
        const BroadcastRun::Entry& e = run.entries()[i];
        if (e.state == BroadcastRun::EntryState::Delivered || e.state == BroadcastRun::EntryState::Failed)
            out << e.email << '\t' << e.name << '\t' << e.result << Qt::endl;
    });
    QEventLoop loop;
    // finished quits the local loop. exec is skipped when the run has already stopped after start
    // or resume, so a run that ends at once does not hang.
    QObject::connect(&run, &BroadcastRun::finished, &loop, &QEventLoop::quit);
    // A start or resume that fails returns 1 without printing the status.
    if (!(resume ? run.resume() : run.start())) return 1;
    if (run.isRunning()) loop.exec();
    err << run.statusTexts().join(u"  "_qs) << Qt::endl;
    // The result is 0 only when nothing failed and every recipient counts as good: 10 total, 9
    // good and 0 bad still gives 1.
    return run.bad() == 0 && run.good() == run.total() ? 0 : 1;
}

[[maybe_unused]] const bool registered = registerCliCommand(
    {u"send"_qs,
     u"--doc FILE (--recipients FILE | --to-selected --contacts ID,...) [--subject S] [--type HTML|Text] "
     u"[--from-name N] [--from-email E] "
     "[--sessions N] [--timeout S] [--dns IP] [--password-stdin] | --doc FILE --resume [--sessions N] "
     "[--timeout S] [--dns IP] [--password-stdin]"_qs,
     u"Send the broadcast e-mail FILE to each recipient of the list (\"e-mail, name\" per line) and print "
     "each recipient's result; 0 when every message was delivered. --resume carries on the last run of FILE "
     "that stopped early, sending only to those without a result."_qs,
     runSend});

}  // namespace
}  // namespace trelvax
