#pragma once

#include <QDateTime>

#include "currencyformat.h"
#include "home.h"

namespace trelvax {

class Ui;

// What every document merge needs besides its record: where the program's files live, whom to
// talk to, the moment the document is made and how amounts are written.
struct MergeContext {
    Home home;
    Ui& ui;
    QDateTime now = QDateTime::currentDateTime();
    CurrencyFormat currency = CurrencyFormat::system();

    QString dataDir() const { return home.dataDir(); }
    QString photoDir() const { return home.path(QStringLiteral("html/photos")); }
    QString settingsPath() const { return home.settingsPath(); }
};

}  // namespace trelvax
