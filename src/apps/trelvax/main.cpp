// Trelvax: the dealer's daily program.
#include <QApplication>
#include <QMessageBox>

#include "connection.h"
#include "databaseinit.h"
#include "home.h"
#include "tbrowser.h"

using namespace trelvax;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Trelvax"_qs);
    QApplication::setOrganizationName(u"Trelvax"_qs);
    QApplication::setDesktopFileName(u"trelvax"_qs);

    QStringList args = QApplication::arguments();
    const Home home = Home::fromArguments(args);
    // A new installation starts with an empty database rather than a dead end.
    const ConnectionSettings conn = ConnectionSettings::forHome(home);
    QString error;
    if (!home.ensureDirectories(&error) || !initializeDatabase(conn, &error)) {
        QMessageBox::critical(nullptr, u"Trelvax"_qs, u"Error getting data directory name"_qs + u"\n\n"_qs + error);
        return 1;
    }
    TBrowser w(home);
    w.show();
    return app.exec();
}
