// Schemora: brings a database up to the current layout, checks and repairs it.
#include <QApplication>
#include <QLabel>
#include <QTextStream>

#include "home.h"

using namespace trelvax;

int main(int argc, char** argv) {
    QStringList raw;
    for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
    if (raw.contains(u"--cli"_qs)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Schemora"_qs);
    QStringList args = QApplication::arguments();
    const Home home = Home::fromArguments(args);
    if (args.contains(u"--cli"_qs)) {
        QTextStream(stderr) << "schemora: no command given for " << home.dir() << Qt::endl;
        return 2;
    }
    QLabel w(u"Trelvax Update"_qs);
    w.setWindowTitle(u"Trelvax Update"_qs);
    w.resize(480, 240);
    w.show();
    return app.exec();
}
