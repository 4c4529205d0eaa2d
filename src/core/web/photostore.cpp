/*
 * Lists the photo store and the output's picture folders once each, as FileIndex objects that the
 * other members consult for names and target paths. When the store and the output photos folder
 * are the same place, both members share one index. A reduced copy recorded through outPhotos is
 * then seen in the store as well.
 */
#include "photostore.h"

#include <QFileInfo>

#include "boxfit.h"

namespace trelvax {

PhotoStore::PhotoStore(const QString& storeDir, const QString& outDir) {
    m_store = std::make_shared<FileIndex>(storeDir);
    const QString outPhotos = outDir + u"/photos"_qs;
    const QString a = QFileInfo(storeDir).absoluteFilePath(), b = QFileInfo(outPhotos).absoluteFilePath();
    const QString ca = QFileInfo(storeDir).canonicalFilePath(), cb = QFileInfo(outPhotos).canonicalFilePath();
    // Absolute paths match the same spelling even before the folders exist; canonical paths catch
    // links and other spellings. An empty canonical path, from a missing folder, never counts as a
    // match.
    const bool same = a == b || (!ca.isEmpty() && ca == cb);
    m_outPhotos = same ? m_store : std::make_shared<FileIndex>(outPhotos);
    m_thumbnails = std::make_shared<FileIndex>(outDir + u"/photos_th"_qs);
    m_videos = std::make_shared<FileIndex>(outDir + u"/videos"_qs);
}

bool PhotoStore::hasThumbnail(const QString& stock, int n) const {
    const QString path = m_thumbnails->path(thumbnailName(stock, n));
    // A name not in the index gives an empty path and counts as missing without the file being
    // opened.
    return !path.isEmpty() && BoxFit::isComplete(path);
}

bool PhotoStore::hasReduced(const QString& stock, int n) const {
    const QString path = m_outPhotos->path(reducedName(stock, n));
    return !path.isEmpty() && BoxFit::isComplete(path);
}

void PhotoStore::addThumbnail(const QString& path) {
    m_thumbnails->add(QFileInfo(path).fileName());
}

void PhotoStore::addReduced(const QString& path) {
    m_outPhotos->add(QFileInfo(path).fileName());
}

}  // namespace trelvax
