// trelvax-cli matches: every open wanted with the machines in stock that match it, for a morning
// e-mail or a scheduled job.
#include <QTextStream>

#include "clicommand.h"
#include "clidatamodule.h"
#include "consoleui.h"
#include "money.h"
#include "wantedmatching.h"

namespace trelvax {
namespace {

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

QString joined(const QStringList& parts, const QString& sep) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty()) kept << p.trimmed();
    return kept.join(sep);
}

int runMatches(CliContext& ctx) {
    const std::optional<QString> sinceText = ctx.option(u"--since"_qs);
    const QString optionText = ctx.option(u"--option"_qs, u"1"_qs);
    if (!ctx.noUnknownOptions()) return 2;
    if (!ctx.positional().isEmpty()) {
        err() << "Unexpected argument: " << ctx.positional().first() << Qt::endl;
        return 2;
    }
    QDate since;
    if (sinceText) {
        const std::optional<QDate> d = parseCliDate(*sinceText);
        if (!d) {
            err() << "--since is a date such as 2024-05-14 or 05/14/2024, not \"" << *sinceText << "\""
                  << Qt::endl;
            return 2;
        }
        since = *d;
    }
    std::optional<MatchOption> option;
    for (const MatchOption& o : equipmentMatchOptions())
        if (QString::number(o.number) == optionText.trimmed()) option = o;
    if (!option) {
        err() << "--option is 1 (category, subcategory and manufacturer), 2 (category and subcategory), "
                 "3 (category and manufacturer) or 8 (code), not \""
              << optionText << "\"" << Qt::endl;
        return 2;
    }
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    const MatchesList list = listMatches(dm->database(), option->basis, since);
    if (!list.ok) {
        ctx.ui().appMessage(u"The matches could not be read: "_qs + list.error, MsgKind::Error);
        return 1;
    }
    QTextStream out(stdout);
    for (const WantedWithMatches& w : list.matched) {
        const QVariantMap& v = w.wanted;
        QString who = v.value(u"Requester"_qs).toString().trimmed();
        if (who == u",") who.clear();
        out << v.value(u"Date"_qs).toDate().toString(u"MM/dd/yyyy"_qs) << "  "
            << joined({who, u"contact "_qs + v.value(u"CustID"_qs).toString()}, u", "_qs) << ": "
            << v.value(u"Description"_qs).toString().trimmed() << "  ["
            << joined({v.value(u"MCode"_qs).toString(), v.value(u"Category"_qs).toString(),
                       v.value(u"SubCategory"_qs).toString(), v.value(u"Manufacturer"_qs).toString()},
                      u" / "_qs)
            << "]\n";
        for (const QVariantMap& m : w.equipment) {
            const Money price = m.value(u"AskingPrice"_qs).value<Money>();
            out << "    "
                << joined({m.value(u"StockNo"_qs).toString(), m.value(u"MachDescrip"_qs).toString(),
                           m.value(u"Manufacturer"_qs).toString(), m.value(u"Model"_qs).toString(),
                           m.value(u"Age"_qs).toString(),
                           m.value(u"AskingPrice"_qs).isNull() ? QString() : u'$' + price.toGroupedString(),
                           m.value(u"Location"_qs).toString()},
                          u" | "_qs)
                << "\n";
        }
    }
    out << list.matched.size() << " of " << list.openWanteds << " open wanteds"
        << (since.isValid() ? u" since "_qs + since.toString(u"MM/dd/yyyy"_qs) : QString())
        << " match equipment in stock (" << QString(option->caption).replace(u"&&"_qs, u"&"_qs) << ").\n";
    return 0;
}

const bool registered = registerCliCommand(
    {u"matches"_qs, u"[--since DATE] [--option 1|2|3|8]"_qs,
     u"List every open wanted (dated on or after --since) with the machines in stock that match it: "
     "1 by category, subcategory and manufacturer (the default), 2 by category and subcategory, "
     "3 by category and manufacturer, 8 by code."_qs,
     runMatches});

}  // namespace
}  // namespace trelvax
