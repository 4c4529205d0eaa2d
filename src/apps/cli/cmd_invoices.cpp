#include <QTextStream>

#include "clicommand.h"
#include "clidatamodule.h"
#include "consoleui.h"
#include "documentrules.h"

namespace trelvax {
namespace {

// "Update inventory" of one invoice, as its button does: the question is asked on the terminal
// (or answered by --yes).
int runUpdateInventory(CliContext& ctx) {
    const auto text = ctx.option(u"--invoice"_qs);
    bool ok = false;
    const int number = text ? text->toInt(&ok) : 0;
    if (!ok || number <= 0 || !ctx.noUnknownOptions()) {
        QTextStream(stderr) << "Usage: update-inventory --invoice N" << Qt::endl;
        return 2;
    }
    auto dm = openDataModule(ctx);
    if (!dm) return 1;
    DataView& invoices = dm->InvoiceTB();
    // A void invoice is found too: the command names it by number.
    invoices.setCriteria({});
    if (!invoices.locate(u"InvoiceNo"_qs, number)) {
        ctx.ui().appMessage(u"There is no invoice number %1."_qs.arg(number), MsgKind::Error);
        return 1;
    }
    const InventoryUpdate r = updateInventory(*dm, ctx.ui());
    if (!r.asked || r.failed) return 1;
    QTextStream(stdout) << r.updated << (r.updated == 1 ? " machine" : " machines") << " set to pending sale"
                        << Qt::endl;
    return r.skipped.isEmpty() ? 0 : 1;
}

[[maybe_unused]] const bool registered = registerCliCommand(
    {u"update-inventory"_qs, u"--invoice N"_qs,
     u"Mark an invoice's equipment as pending sale, sold to its Bill To contact."_qs, runUpdateInventory});

}  // namespace
}  // namespace trelvax
