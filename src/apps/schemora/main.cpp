// Schemora: brings a database up to the current layout, checks and repairs it, and moves the sales
// persons of older databases into the schedule store.
#include <QApplication>
#include <QMessageBox>

#include "home.h"
#include "schemoracli.h"
#include "tfmain.h"

using namespace trelvax;

int main(int argc, char** argv) {
    bool cli = false;
    for (int i = 1; i < argc; ++i) cli |= qstrcmp(argv[i], "--cli") == 0;
    if (cli) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(u"Schemora"_qs);
        QStringList args = QCoreApplication::arguments();
        const Home home = Home::fromArguments(args);
        args.removeFirst();
        args.removeAll(u"--cli"_qs);
        return runSchemoraCli(home, args);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Schemora"_qs);
    QStringList args = QApplication::arguments();
    const Home home = Home::fromArguments(args);
    TfMain window(home);
    QString error;
    if (!window.startUp(&error)) {
        QMessageBox::critical(nullptr, u"Trelvax Update"_qs, error);
        return 1;
    }
    window.setRepairOnShow(args.contains(u"--repair"_qs));
    window.show();
    return app.exec();
}
