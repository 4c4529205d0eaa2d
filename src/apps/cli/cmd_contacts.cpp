/*
 * Provides the vcard and dial commands. Both take their options and positional arguments first and
 * report usage errors with exit code 2 before opening the data module, so a badly formed command
 * never touches the database. Both find contacts by locating CustID in the contacts table, which
 * also moves that table's current row to the contact that later steps read.
 */
#include <QTextStream>

#include <unistd.h>

#include "clicommand.h"
#include "clidatamodule.h"
#include "consoleui.h"
#include "contactactions.h"
#include "dialer.h"
#include "stores.h"
#include "vcard.h"

namespace trelvax {
namespace {

int usageError(const QString& text) {
    QTextStream(stderr) << text << Qt::endl;
    return 2;
}

// Contacts as vCard cards: the ones named by ID, or every contact.
int runVcard(CliContext& ctx) {
    const bool all = ctx.flag(u"--all"_qs);
    const auto out = ctx.option(u"--out"_qs);
    if (!ctx.noUnknownOptions()) return 2;
    QList<int> ids;
    for (const QString& a : ctx.positional()) {
        bool ok = false;
        const int id = a.toInt(&ok);
        // IDs must be positive integers: "0", "-3" or "abc" stops with a usage error before
        // anything is opened.
        if (!ok || id <= 0) return usageError(u"\"%1\" is not a contact ID."_qs.arg(a));
        ids << id;
    }
    // all == !ids.isEmpty() is true both for --all together with IDs and for neither, and both
    // cases are refused.
    if (all == !ids.isEmpty()) return usageError(u"Name the contacts by their IDs, or give --all."_qs);
    // "--out=" gives an empty string, which is refused just like a missing --out.
    if (!out || out->isEmpty()) return usageError(u"Where to? Give the file with --out FILE.vcf."_qs);
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    DataView& cust = dm->CustTB();
    QList<QVariantMap> cards;
    if (all) {
        cards = ContactActions::listedContacts(cust);
    } else {
        // Any unknown ID aborts the whole export before anything is written. Duplicate IDs are not
        // removed, so an ID given twice yields two cards.
        for (int id : ids) {
            if (!cust.locate(u"CustID"_qs, id)) {
                ctx.ui().appMessage(u"There is no contact with the ID %1."_qs.arg(id), MsgKind::Error);
                return 1;
            }
            // contactRecord reads the row the table currently points at, which is why each locate
            // comes first.
            cards << vcard::contactRecord(cust);
        }
    }
    if (!ContactActions(*dm, ctx.ui()).exportCards(cards, *out)) return 1;
    QTextStream(stdout) << cards.size() << (cards.size() == 1 ? " contact" : " contacts") << " written to "
                        << *out << Qt::endl;
    return 0;
}

// Dials one of a contact's numbers on the modem and hangs up once the user confirms.
int runDial(CliContext& ctx) {
    // Defaults to the main phone number; lowercasing makes "Mobile" and "mobile" equivalent.
    const QString which = ctx.option(u"--number"_qs, u"phone"_qs).toLower();
    const auto port = ctx.option(u"--port"_qs);
    const bool noPrefix = ctx.flag(u"--no-prefix"_qs);
    if (!ctx.noUnknownOptions()) return 2;
    const QStringList args = ctx.positional();
    bool ok = false;
    // value(0) yields an empty string when there is no argument; its toInt fails, so a missing ID
    // also reaches the usage error.
    const int id = args.value(0).toInt(&ok);
    if (args.size() != 1 || !ok) return usageError(u"Which contact? Give its ID."_qs);
    PhoneTarget target;
    if (which == u"phone")
        target = PhoneTarget::Phone;
    else if (which == u"mobile")
        target = PhoneTarget::Mobile;
    else if (which == u"alternate")
        target = PhoneTarget::Alternate;
    else
        return usageError(u"--number is phone, mobile or alternate."_qs);
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    if (!dm->CustTB().locate(u"CustID"_qs, id)) {
        ctx.ui().appMessage(u"There is no contact with the ID %1."_qs.arg(id), MsgKind::Error);
        return 1;
    }
    const auto dial = ContactActions(*dm, ctx.ui()).dialTarget(target);
    if (!dial) return 1;
    // An explicit --port wins; otherwise the port saved in the user store is used, falling back to
    // the dialer's default. The stored value is read in either case, since value_or's argument is
    // evaluated first.
    const QString stored = port.value_or(userStore().readString(QString::fromLatin1(dialer::kSection),
                                                                QString::fromLatin1(dialer::kKey),
                                                                QString::fromLatin1(dialer::kDefaultPort)));
    auto serial = makeSerialDialerPort();
    Dialer dialer(ctx.ui(), *serial);
    dialer.setPrefix(!noPrefix);
    QTextStream(stdout) << dialer::label(dial->name, dial->number) << Qt::endl;
    // At a terminal the hang-up waits until the user has picked up the handset.
    const auto waitForUser = [] {
        // When stdin is not a terminal, as in a script or pipe, the wait returns at once, so
        // dialing never blocks on input.
        if (!::isatty(STDIN_FILENO)) return;
        QTextStream(stdout) << "Pick up the phone, then press Enter." << Qt::endl;
        QTextStream(stdin).readLine();
    };
    return dialer.dial(dial->number, stored, waitForUser) ? 0 : 1;
}

[[maybe_unused]] const bool registered =
    registerCliCommand({u"vcard"_qs, u"ID... | --all  --out FILE.vcf"_qs,
                        u"Write contacts as vCard 3.0 cards into one file for an address book."_qs,
                        runVcard}) &&
    registerCliCommand(
        {u"dial"_qs, u"ID [--number phone|mobile|alternate] [--port com1|DEVICE] [--no-prefix]"_qs,
         u"Dial a contact's number on the modem; hang up once you have picked up the phone."_qs, runDial});

}  // namespace
}  // namespace trelvax
