/*
 * Consumes command-line options for a command and keeps the process-wide list of commands. option
 * and flag remove what they match from the context's argument list, so a command must ask for
 * every option it knows before calling noUnknownOptions, which then reports any leftover "--"
 * word, and before reading positional(). Commands are appended to a function-local static vector,
 * which is built on first use and so exists whenever a command registers from its own file's
 * static initialiser.
 */
#include "clicommand.h"

#include <QTextStream>

namespace trelvax {

std::optional<QString> CliContext::option(const QString& name) {
    for (qsizetype i = 0; i < m_args.size(); ++i) {
        // A name given as the last argument has no value and is not matched; only the first match
        // is consumed, so a repeated option is left for noUnknownOptions to reject.
        if (m_args[i] == name && i + 1 < m_args.size()) {
            const QString v = m_args[i + 1];
            m_args.remove(i, 2);
            return v;
        }
        if (m_args[i].startsWith(name + u'=')) {
            const QString v = m_args[i].mid(name.size() + 1);
            m_args.remove(i);
            return v;
        }
    }
    return std::nullopt;
}

bool CliContext::flag(const QString& name) {
    // Removes every copy, so "--all --all" counts as set and leaves nothing behind.
    return m_args.removeAll(name) > 0;
}

bool CliContext::noUnknownOptions() {
    bool ok = true;
    for (const QString& a : m_args) {
        // Only words starting with "--" are reported; a leftover single-dash word such as "-o" is
        // left as a positional argument.
        if (a.startsWith(u"--")) {
            QTextStream(stderr) << "Unknown option: " << a << Qt::endl;
            ok = false;
        }
    }
    return ok;
}

namespace {
std::vector<CliCommand>& registry() {
    static std::vector<CliCommand> commands;
    return commands;
}
}  // namespace

bool registerCliCommand(CliCommand command) {
    registry().push_back(std::move(command));
    return true;
}

const std::vector<CliCommand>& cliCommands() {
    return registry();
}

std::optional<QDate> parseCliDate(const QString& text) {
    QDate d = QDate::fromString(text, Qt::ISODate);
    // The formats are tried in turn: ISO first, then the zero-padded month/day form, then the
    // unpadded one for text the earlier ones reject.
    if (!d.isValid()) d = QDate::fromString(text, u"MM/dd/yyyy"_qs);
    if (!d.isValid()) d = QDate::fromString(text, u"M/d/yyyy"_qs);
    if (!d.isValid()) return std::nullopt;
    return d;
}

}  // namespace trelvax
