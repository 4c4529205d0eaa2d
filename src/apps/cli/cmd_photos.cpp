#include <QTextStream>

#include "clicommand.h"
#include "consoleui.h"
#include "reducephotos.h"

namespace trelvax {
namespace {

int runReducePhotos(CliContext& ctx) {
    if (!ctx.noUnknownOptions()) return 2;
    const QStringList stocks = ctx.positional();
    if (stocks.size() != 1) {
        ctx.ui().appMessage(u"Give one stock number: trelvax-cli reduce-photos STOCK"_qs, MsgKind::Error);
        return 2;
    }
    const ReducePhotosResult r = reducePhotos(ctx.home(), stocks.first(), ctx.ui());
    if (!r.ok) return 1;
    QTextStream out(stdout);
    if (r.photos == 0) {
        out << "No photos of stock number " << stocks.first() << " in " << ctx.home().path(u"html/photos"_qs) << Qt::endl;
        return 0;
    }
    out << r.photos << (r.photos == 1 ? " photo: " : " photos: ") << r.thumbnails << " thumbnails";
    if (r.reduced > 0) out << ", " << r.reduced << " reduced copies";
    out << " made" << Qt::endl;
    return 0;
}

[[maybe_unused]] const bool registered = registerCliCommand(
    {u"reduce-photos"_qs, u"STOCK"_qs,
     u"Remake the thumbnails (and reduced copies, when wanted) of one machine's photos."_qs, runReducePhotos});

}  // namespace
}  // namespace trelvax
