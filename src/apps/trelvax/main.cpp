// Trelvax: the dealer's daily program.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QSplashScreen>

#include "connection.h"
#include "databaseinit.h"
#include "defaulttemplates.h"
#include "dialogfit.h"
#include "home.h"
#include "stores.h"
#include "tbrowser.h"

using namespace trelvax;

int main(int argc, char** argv) {
    // The browser page's web engine shares the window's drawing context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Trelvax"_qs);
    QApplication::setOrganizationName(u"Trelvax"_qs);
    QApplication::setDesktopFileName(u"trelvax"_qs);
    const QString installedIcon = QDir(QApplication::applicationDirPath())
                                      .filePath(u"../share/icons/hicolor/scalable/apps/trelvax.svg"_qs);
    QApplication::setWindowIcon(QIcon::fromTheme(u"trelvax"_qs, QIcon(installedIcon)));

    DialogFit::install();

    QStringList args = QApplication::arguments();
    const Home home = Home::fromArguments(args);

    // The splash picture, when the dealer put one in the working folder.
    std::unique_ptr<QSplashScreen> splash;
    if (QFile::exists(u"splash.bmp"_qs)) {
        const QPixmap picture(u"splash.bmp"_qs);
        if (!picture.isNull()) {
            splash = std::make_unique<QSplashScreen>(picture);
            splash->show();
            app.processEvents();
        }
    }

    // A new installation starts with an empty database rather than a dead end.
    const ConnectionSettings conn = ConnectionSettings::forHome(home);
    QString error;
    if (!home.ensureDirectories(&error) || !initializeDatabase(conn, &error)) {
        QMessageBox::critical(nullptr, u"Trelvax"_qs,
                              u"Error getting data directory name"_qs + u"\n\n"_qs + error);
        return 1;
    }
    // The shipped Word templates, for those the data folder lacks; the program works without them.
    DefaultTemplates::installMissing(home.dataDir(), DealerLetterhead::read(settingsFile(home)), &error);
    if (!error.isEmpty()) QMessageBox::warning(nullptr, u"Trelvax"_qs, error);
    TBrowser w(home);
    if (!w.ok()) return 1;
    if (splash) splash->finish(&w);
    splash.reset();
    w.show();
    return app.exec();
}
