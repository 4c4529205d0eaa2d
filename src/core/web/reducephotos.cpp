/*
 * Remakes thumbnails and, when the settings ask for them, reduced copies of one machine's photos
 * from the html photo store. It checks the stock number, reads the website settings and lists the
 * store and thumbnail folders once. It then finds which photo numbers exist up to the photo count
 * and fits each photo with BoxFit. Every failure is both shown and returned in the result.
 */
#include "reducephotos.h"

#include <QDir>

#include "boxfit.h"
#include "fileindex.h"
#include "photostore.h"
#include "webformat.h"
#include "websitesettings.h"

namespace trelvax {

ReducePhotosResult reducePhotos(const Home& home, const QString& stockNo, Ui& ui) {
    ReducePhotosResult r;
    auto fail = [&](const QString& message) {
        r.error = message;
        ui.appMessage(message, MsgKind::Error);
        // Returns the result filled so far, so its counts show how far the run got.
        return r;
    };
    if (!isPlainFileName(stockNo)) {
        return fail(u"The stock number \""_qs + stockNo + u"\" cannot be used as a file name."_qs);
    }
    const WebsiteSettings s = WebsiteSettings::read(IniFile(home.settingsPath()));
    const QString html = home.htmlDir();
    FileIndex store(html + u"/photos"_qs);
    FileIndex thumbs(html + u"/photos_th"_qs);
    // The thumbnail folder is made so BoxFit can write into it; the store folder is not created.
    QDir().mkpath(thumbs.dir());

    BusyCursor busy(ui);
    QList<int> present;
    // Numbers run from 0, the main photo, to photosPerMachine - 1. For example, a count of 3
    // checks stock.jpg, stock_1.jpg and stock_2.jpg.
    for (int n = 0; n < s.photosPerMachine; ++n) {
        if (store.contains(PhotoStore::photoName(stockNo, n))) present.append(n);
    }
    r.photos = int(present.size());
    for (int n : present) {
        const QString error =
            BoxFit::make(store.path(PhotoStore::photoName(stockNo, n)),
                         thumbs.targetPath(PhotoStore::thumbnailName(stockNo, n)), 150, 100);
        if (!error.isEmpty()) return fail(error);
        ++r.thumbnails;
        ui.processEvents();
    }
    if (s.reducePhotos) {
        for (int n : present) {
            // Reduced copies go into the store folder itself, as bg_ files next to their photos.
            const QString error = BoxFit::make(store.path(PhotoStore::photoName(stockNo, n)),
                                               store.targetPath(PhotoStore::reducedName(stockNo, n)),
                                               s.photoWidth, s.photoHeight);
            if (!error.isEmpty()) return fail(error);
            ++r.reduced;
            ui.processEvents();
        }
    }
    r.ok = true;
    return r;
}

}  // namespace trelvax
