// A workstation adding invoices as the Invoices page does: through the data module's invoice
// view, each new invoice saved at once. Prints each invoice's number.
//   helper_invoicedraw COUNT HOME
#include <QCoreApplication>
#include <QTextStream>

#include "scriptedui.h"
#include "trelvaxdm.h"

using namespace trelvax;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) return 2;
    ScriptedUi ui;
    ui.setDefaultAnswer(MsgButton::Cancel);
    QString error;
    auto dm = TTrelvaxDM::create(Home(a[2]), ui, &error);
    if (!dm) {
        QTextStream(stderr) << error << Qt::endl;
        return 3;
    }
    QTextStream out(stdout);
    DataView& invoices = dm->InvoiceTB();
    for (int i = 0, count = a[1].toInt(); i < count; ++i) {
        if (!invoices.append() || !invoices.post()) break;
        out << invoices.asInt(u"InvoiceNo"_qs) << '\n';
        out.flush();
    }
    // Any message shown means a user would have seen an error.
    for (const QString& t : ui.texts()) QTextStream(stderr) << "shown: " << t << Qt::endl;
    return ui.shown().isEmpty() ? 0 : 1;
}
