/*
 * Opens the data module for a CLI command the way the program starts up: if the staff table has
 * rows, the first one becomes the current sales person, and contacts are then set as the master
 * view before the module is handed back.
 */
#include "clidatamodule.h"

#include "consoleui.h"

namespace trelvax {

std::unique_ptr<TTrelvaxDM> openDataModule(CliContext& ctx) {
    QString error;
    auto dm = TTrelvaxDM::create(ctx.home(), ctx.ui(), &error);
    if (!dm) {
        ctx.ui().appMessage(error, MsgKind::Error);
        return nullptr;
    }
    DataView& staff = dm->StaffTB();
    if (!staff.isEmpty()) {
        staff.first();
        dm->setCurrentSalesPerson({staff.asString(u"SPID"_qs), staff.asString(u"SalesPerson"_qs),
                                   staff.asString(u"SalesPersonEmail"_qs), staff.asInt(u"ResourceID"_qs)});
    }
    dm->SetContactsMaster();
    return dm;
}

}  // namespace trelvax
