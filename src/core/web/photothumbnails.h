#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace trelvax {

class EquipmentPhotos;

// One photo of a machine as the photo page lists it.
struct PhotoThumbnail {
    int n = 0;          // 0: the main photo (tab "1")
    QString photo;      // the photo file
    QString thumbnail;  // its thumbnail file, empty when there is none
    QImage image;       // filled by readThumbnail
};

// The photos a machine has, in tab order, from one listing of each folder (a machine may have
// 99 photos and the folders thousands of files).
QList<PhotoThumbnail> listPhotoThumbnails(const EquipmentPhotos& photos);

// The picture of one thumbnail: the thumbnail file when it is whole and not older than its photo,
// else the photo fitted into 150 by 100 in memory (decoded at reduced scale). Null when neither
// can be read. Safe to call on a worker thread.
QImage readThumbnail(const PhotoThumbnail& t);

}  // namespace trelvax
