#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "home.h"

namespace trelvax {

class ConsoleUi;

// What a command gets: its arguments (without the program and command names), the home, and the
// console as its Ui.
class CliContext {
public:
    CliContext(QStringList args, Home home, ConsoleUi& ui)
        : m_args(std::move(args)), m_home(std::move(home)), m_ui(ui) {}

    const Home& home() const { return m_home; }
    ConsoleUi& ui() { return m_ui; }
    const QStringList& args() const { return m_args; }

    // "--name VALUE" or "--name=VALUE"; the pair is consumed.
    std::optional<QString> option(const QString& name);
    QString option(const QString& name, const QString& def) { return option(name).value_or(def); }
    // "--name"; consumed.
    bool flag(const QString& name);
    // What is left once options and flags have been taken.
    QStringList positional() const { return m_args; }
    // Reports unknown options; returns false when any remain.
    bool noUnknownOptions();

private:
    QStringList m_args;
    Home m_home;
    ConsoleUi& m_ui;
};

struct CliCommand {
    QString name;
    QString usage;  // arguments after the command name
    QString summary;
    std::function<int(CliContext&)> run;
};

// Commands register themselves from their own source file:
//   static const bool registered = registerCliCommand({...});
bool registerCliCommand(CliCommand command);
// A date as ISO (2024-05-14) or as the program shows dates (05/14/2024).
std::optional<QDate> parseCliDate(const QString& text);
const std::vector<CliCommand>& cliCommands();

}  // namespace trelvax
