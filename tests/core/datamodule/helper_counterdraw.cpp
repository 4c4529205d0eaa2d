// A second workstation for the counter tests: draws invoice numbers (or, with TRELVAX_DRAW=resource,
// sales-person numbers) and prints each one.
//   helper_counterdraw COUNT sqlite PATH
//   helper_counterdraw COUNT postgres HOST PORT USER DATABASE
#include <QCoreApplication>
#include <QTextStream>

#include "counters.h"
#include "database.h"
#include "plannerids.h"
#include "scriptedui.h"

using namespace trelvax;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4) return 2;
    const int count = a[1].toInt();
    ConnectionSettings s = ConnectionSettings::sqlite(a[3]);
    if (a[2] == u"postgres" && a.size() >= 7) {
        s.kind = DbKind::PostgreSQL;
        s.host = a[3];
        s.port = a[4].toInt();
        s.user = a[5];
        s.database = a[6];
    }
    QString error;
    auto db = Database::open(s, &error);
    if (!db) {
        QTextStream(stderr) << error << Qt::endl;
        return 3;
    }
    ScriptedUi ui;
    ui.setDefaultAnswer(MsgButton::Cancel);
    QTextStream out(stdout);
    const bool resources = qEnvironmentVariable("TRELVAX_DRAW") == u"resource";
    for (int i = 0; i < count; ++i) {
        const auto n =
            resources ? drawPlannerIds(*db, PlannerKind::Resource) : drawCounter(*db, ui, Counter::Invoice);
        if (!n) {
            if (resources) QTextStream(stderr) << db->lastError().message << Qt::endl;
            return 1;
        }
        out << *n << '\n';
        out.flush();
    }
    // Any question shown means a user would have seen an error.
    for (const QString& t : ui.texts()) QTextStream(stderr) << "shown: " << t << Qt::endl;
    return ui.shown().isEmpty() ? 0 : 1;
}
