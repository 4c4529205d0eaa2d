/*
 * Two photo commands for a machine's photos. reduce-photos remakes the thumbnails and reduced
 * copies of one stock number's photos. add-photos imports picture files into numbered photo slots.
 * Each command checks its arguments, hands the work to reducePhotos or EquipmentPhotos with the
 * console Ui for messages, and prints a one-line tally on standard output. Exit code 2 means bad
 * arguments and 1 a failed or incomplete run.
 */
#include <QTextStream>

#include "clicommand.h"
#include "consoleui.h"
#include "equipmentphotos.h"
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
    // Finding no photos is not an error: the command names the folder it searched and still
    // returns 0.
    if (r.photos == 0) {
        out << "No photos of stock number " << stocks.first() << " in " << ctx.home().path(u"html/photos"_qs)
            << Qt::endl;
        return 0;
    }
    out << r.photos << (r.photos == 1 ? " photo: " : " photos: ") << r.thumbnails << " thumbnails";
    if (r.reduced > 0) out << ", " << r.reduced << " reduced copies";
    out << " made" << Qt::endl;
    return 0;
}

int runAddPhotos(CliContext& ctx) {
    const QString at = ctx.option(u"--at"_qs, u"1"_qs);
    if (!ctx.noUnknownOptions()) return 2;
    QStringList args = ctx.positional();
    bool ok = false;
    // --at counts from 1 on the command line, while first counts slots from 0, so --at 1 gives 0;
    // a value that is not a number clears ok.
    const int first = at.toInt(&ok) - 1;
    const PhotoOptions options = PhotoOptions::read(ctx.home());
    // first must fall inside the configured photo count: with a count of 6, --at 1 to 6 pass, but
    // --at 7 gives first 6 and is refused.
    if (args.size() < 2 || !ok || first < 0 || first >= options.count) {
        ctx.ui().appMessage(
            u"Give a stock number and the pictures: trelvax-cli add-photos STOCK FILE... [--at N], "
            "N from 1 to the photo count (%1)"_qs.arg(options.count),
            MsgKind::Error);
        return 2;
    }
    const QString stock = args.takeFirst();
    const EquipmentPhotos photos(ctx.home(), stock, options);
    const int taken = photos.importFiles(first, args, ctx.ui());
    QTextStream(stdout) << taken << (taken == 1 ? " photo" : " photos") << " of " << stock << " taken"
                        << Qt::endl;
    // Success means every file that fits was taken: with 5 files, a count of 6 and --at 4, only 3
    // slots remain, so 3 taken returns 0.
    return taken == std::min<qsizetype>(args.size(), options.count - first) ? 0 : 1;
}

[[maybe_unused]] const bool addRegistered = registerCliCommand(
    {u"add-photos"_qs, u"STOCK FILE... [--at N]"_qs,
     u"Take pictures as a machine's photos N, N+1, ... (JPEG as they are, other formats converted), with "
     "thumbnails and reduced copies."_qs,
     runAddPhotos});

[[maybe_unused]] const bool registered = registerCliCommand(
    {u"reduce-photos"_qs, u"STOCK"_qs,
     u"Remake the thumbnails (and reduced copies, when wanted) of one machine's photos."_qs,
     runReducePhotos});

}  // namespace
}  // namespace trelvax
