// trelvax-cli duplicates and merge: the likely duplicate contacts, and merging one into another
// (bulk clean-up after an import).
#include <QTextStream>

#include "clicommand.h"
#include "clidatamodule.h"
#include "consoleui.h"
#include "contactmerge.h"
#include "csvwriter.h"
#include "duplicatefinder.h"
#include "memoryrowsource.h"

namespace trelvax {
namespace {

QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

QString sharedWhat(unsigned reason) {
    switch (reason) {
        case SameEmail:
            return u"e-mail"_qs;
        case SamePhone:
            return u"phone"_qs;
        case SameCompanyAndLastName:
            return u"company and last name"_qs;
        default:
            return u"company and city"_qs;
    }
}

bool writeCsv(const DuplicateReport& report, const QString& path) {
    QList<ExportColumn> cols;
    for (const char* name : {"Group", "CustID", "CompanyName", "Fname", "Lname", "City", "Phone", "AltPhone",
                             "MobilePhone", "Email", "Reason"})
        cols.append({QString::fromLatin1(name), QString::fromLatin1(name),
                     QByteArrayView(name) == "Group" || QByteArrayView(name) == "CustID" ? FieldType::Integer
                                                                                         : FieldType::String,
                     true});
    QList<QVariantList> rows;
    for (int g = 0; g < report.groups.size(); ++g) {
        const DuplicateGroup& group = report.groups[g];
        for (int m = 0; m < group.members.size(); ++m) {
            const ContactCard& c = group.members[m];
            rows.append({g + 1, c.id, c.company, c.firstName, c.lastName, c.city, c.phone, c.altPhone,
                         c.mobilePhone, c.email, group.reasonFor(m)});
        }
    }
    MemoryRowSource source(cols, rows);
    CsvWriter writer;
    if (writer.writeFile(source, path)) return true;
    err() << "Error: " << path << ": " << writer.error() << Qt::endl;
    return false;
}

int runDuplicates(CliContext& ctx) {
    const std::optional<QString> csv = ctx.option(u"--csv"_qs);
    if (!ctx.noUnknownOptions()) return 2;
    if (!ctx.positional().isEmpty()) {
        err() << "Unexpected argument: " << ctx.positional().first() << Qt::endl;
        return 2;
    }
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    const DuplicateReport report = DuplicateFinder::findAll(dm->database(), &ctx.ui());
    if (!report.ok) {
        ctx.ui().appMessage(report.error, MsgKind::Error);
        return 1;
    }
    QTextStream out(stdout);
    int contacts = 0;
    for (int g = 0; g < report.groups.size(); ++g) {
        const DuplicateGroup& group = report.groups[g];
        out << "Group " << g + 1 << ": " << duplicateReasonText(group.reasons()) << "\n";
        for (int m = 0; m < group.members.size(); ++m) {
            const ContactCard& c = group.members[m];
            const QString name = (c.firstName.trimmed() + u' ' + c.lastName.trimmed()).trimmed();
            QStringList parts{QString::number(c.id), name.isEmpty() ? u"(no name)"_qs : name};
            for (const QString* v : {&c.company, &c.city, &c.phone, &c.email})
                if (!v->trimmed().isEmpty()) parts << v->trimmed();
            out << "  " << parts.join(u" | "_qs);
            if (const QString why = group.reasonFor(m); !why.isEmpty()) out << "  (" << why << ")";
            out << "\n";
        }
        contacts += int(group.members.size());
    }
    out << report.groups.size() << " groups of likely duplicates, " << contacts << " contacts in them, among "
        << report.contactsRead << " contacts.\n";
    for (const SharedValue& s : report.shared)
        out << "Not grouped: the " << sharedWhat(s.reason) << " \"" << s.value << "\" is shared by "
            << s.contacts << " contacts.\n";
    out.flush();
    if (csv && !writeCsv(report, *csv)) return 1;
    return 0;
}

int runMerge(CliContext& ctx) {
    if (!ctx.noUnknownOptions()) return 2;
    const QStringList args = ctx.positional();
    bool okKeep = false, okRemove = false;
    const int keep = args.value(0).toInt(&okKeep);
    const int remove = args.value(1).toInt(&okRemove);
    if (args.size() != 2 || !okKeep || !okRemove) {
        err() << "Give the number of the contact that stays and of the one merged into it: merge KEEP REMOVE"
              << Qt::endl;
        return 2;
    }
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    QString error;
    ContactMerge merge(dm->database());
    const std::optional<ContactMergePlan> plan = merge.prepare(keep, remove, &error);
    if (!plan) {
        ctx.ui().appMessage(error, MsgKind::Error);
        return 1;
    }
    // What will change, before the question.
    QTextStream out(stdout);
    for (const QString& f : plan->fields()) {
        if (!plan->differs(f) || plan->pick(f) == ContactMergePlan::Pick::Keep) continue;
        out << "  " << f << ": "
            << (plan->pick(f) == ContactMergePlan::Pick::Join
                    ? u"joined"_qs
                    : u"taken from contact "_qs + QString::number(remove))
            << "\n";
    }
    out.flush();
    return mergeContacts(*dm, *plan) ? 0 : 1;
}

// Registered during static initialisation. Because of &&, the merge command is registered only if
// registering duplicates returns true.
[[maybe_unused]] const bool registered =
    registerCliCommand(
        {u"duplicates"_qs, u"[--csv FILE]"_qs,
         u"List the groups of contacts that are likely the same person, with the reasons; --csv also "
         "writes them to a comma-separated file."_qs,
         runDuplicates}) &&
    registerCliCommand(
        {u"merge"_qs, u"KEEP REMOVE [--yes]"_qs,
         u"Merge contact REMOVE into contact KEEP: everything that points at REMOVE moves to KEEP, "
         "empty fields of KEEP are filled from REMOVE, notes are joined, and REMOVE is deleted."_qs,
         runMerge});

}  // namespace
}  // namespace trelvax
