#pragma once

#include <QDate>
#include <QString>

#include "home.h"
#include "ui.h"
#include "websitesource.h"

namespace trelvax {

struct WebsiteRunResult {
    bool ok = false;
    QString error;  // what stopped the run, as shown to the user
    QString outputDir;
    int categoryPages = 0;
    int equipmentPages = 0;
    QStringList pagesNotWritten;  // pages two machines would share, and machines without a stock number
    int thumbnails = 0;           // made by this run
    int reducedCopies = 0;        // made by this run
    qint64 imageMs = 0;           // time spent making pictures
};

// One website run: reads the settings, writes the index page, the category pages and the
// equipment pages into the output folder, and makes missing thumbnails and reduced copies.
// Messages and progress go through the Ui; the database is read and written through the source.
class WebsiteGenerator {
public:
    WebsiteGenerator(const Home& home, WebsiteSource& source, Ui& ui)
        : m_home(home), m_source(source), m_ui(ui) {}

    // The date shown as "Last Updated On" (default: today).
    void setToday(QDate date) { m_today = date; }
    // Where the dealer's include files are looked up (default: the home).
    void setIncludeDir(const QString& dir) { m_includeDir = dir; }

    WebsiteRunResult run();

    // True while a run is in progress; a second run started meanwhile does nothing.
    static bool isRunning();

private:
    WebsiteRunResult runGuarded();

    Home m_home;
    WebsiteSource& m_source;
    Ui& m_ui;
    QDate m_today;
    QString m_includeDir;
};

}  // namespace trelvax
