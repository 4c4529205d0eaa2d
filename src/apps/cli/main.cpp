// trelvax-cli: the headless commands (database set-up, generators, exports, reports, mail).
#include <QGuiApplication>
#include <QTextStream>
#include <algorithm>

#include "clicommand.h"
#include "consoleui.h"

using namespace trelvax;

namespace {
void usage(QTextStream& out) {
    out << "Usage: trelvax-cli COMMAND [--home DIR] [--yes] [options]\n\n"
           "--home DIR  the program's home (default: the folder of the program)\n"
           "--yes       answer every question with Yes/OK\n"
           "--quiet     print only warnings and errors\n\nCommands:\n";
    auto commands = cliCommands();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    for (const CliCommand& c : commands) {
        out << "  " << c.name << (c.usage.isEmpty() ? QString() : u" "_qs + c.usage) << "\n      "
            << c.summary << "\n";
    }
}
}  // namespace

int main(int argc, char** argv) {
    // Reports and photos draw text, which needs a GUI application object but never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object takes options of its own (--style, -platform, ...) out of argv; the
    // commands get every argument as given.
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"Trelvax"_qs);
    QGuiApplication::setOrganizationName(u"Trelvax"_qs);

    const Home home = Home::fromArguments(args);
    QTextStream out(stdout);
    if (args.size() < 2 || args[1] == u"--help" || args[1] == u"-h" || args[1] == u"help") {
        usage(out);
        return args.size() < 2 ? 2 : 0;
    }
    const QString name = args[1];
    const auto& commands = cliCommands();
    const auto it =
        std::find_if(commands.begin(), commands.end(), [&](const CliCommand& c) { return c.name == name; });
    if (it == commands.end()) {
        QTextStream(stderr) << "Unknown command: " << name << "\n";
        usage(out);
        return 2;
    }
    ConsoleUi ui;
    CliContext ctx(args.mid(2), home, ui);
    ui.setAssumeYes(ctx.flag(u"--yes"_qs));
    ui.setQuiet(ctx.flag(u"--quiet"_qs));
    const int result = it->run(ctx);
    // A failure always says so, also where the cause was only asked about (a lock) or went unsaid.
    if (result == 1 && ui.messagesOfKind(MsgKind::Error) == 0)
        QTextStream(stderr) << "Error: " << name << " did not complete." << Qt::endl;
    return result;
}
