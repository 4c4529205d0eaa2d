#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "connection.h"
#include "home.h"

namespace trelvax {

// A realistic dealer database for trying the program and for benchmarks: companies and contacts,
// an inventory in categories with specifications, job costs and photos, sold history, quotes,
// wanteds, invoices and purchase orders, three sales persons with their schedules, and a filled-in settings
// file.
struct DemoOptions {
    int companies = 500;
    int contacts = 2000;
    int equipment = 1500;  // of which about one in eight is sold history
    int photoEvery = 4;    // every n-th machine gets photos; 0 for none
    quint32 seed = 20261213;
};

struct DemoResult {
    bool ok = false;
    QString error;
    // SPID, name and the password the demo gave each sales person.
    struct Login {
        QString id, name, password;
    };
    QList<Login> logins;
    int photos = 0;
};

DemoResult createDemoHome(const Home& home, const ConnectionSettings& connection, const DemoOptions& options,
                          const std::function<void(const QString&)>& progress = {});

}  // namespace trelvax
