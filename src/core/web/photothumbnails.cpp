#include "photothumbnails.h"

#include <QFileInfo>
#include <QImageReader>

#include "boxfit.h"
#include "equipmentphotos.h"
#include "fileindex.h"
#include "photostore.h"

namespace trelvax {

QList<PhotoThumbnail> listPhotoThumbnails(const EquipmentPhotos& photos) {
    QList<PhotoThumbnail> out;
    if (!photos.usable()) return out;
    const FileIndex store(photos.photoDir());
    const FileIndex thumbs(photos.thumbnailDir());
    const QString stock = photos.stockNo();
    for (int n = 0; n < photos.options().count; ++n) {
        const QString photo = store.path(PhotoStore::photoName(stock, n));
        if (!photo.isEmpty()) out.append({n, photo, thumbs.path(PhotoStore::thumbnailName(stock, n)), {}});
    }
    return out;
}

QImage readThumbnail(const PhotoThumbnail& t) {
    // A thumbnail older than its photo shows a picture that was replaced outside the program.
    if (!t.thumbnail.isEmpty() && BoxFit::isComplete(t.thumbnail) &&
        QFileInfo(t.thumbnail).lastModified() >= QFileInfo(t.photo).lastModified()) {
        QImageReader reader(t.thumbnail);
        reader.setDecideFormatFromContent(true);
        const QSize size = reader.size();
        // Thumbnails are small; anything else is not one of ours.
        if (size.isValid() && size.width() <= 600 && size.height() <= 400) {
            const QImage image = reader.read();
            if (!image.isNull()) return image;
        }
    }
    return BoxFit::render(t.photo, 150, 100);
}

}  // namespace trelvax
