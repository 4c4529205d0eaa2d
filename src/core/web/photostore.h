#pragma once

#include <QString>
#include <memory>

#include "fileindex.h"

namespace trelvax {

// The photo store and the picture folders of a website output, each listed once and looked up
// without regard to case.
//
//   STORE/{stock}.jpg, STORE/{stock}_{n}.jpg      photos (n from 1)
//   OUT/photos_th/th_{stock}[_{n}].jpg            thumbnails
//   OUT/photos/bg_{stock}[_{n}].jpg               reduced copies
//   OUT/photos/{stock}.jpg                        the photo as the site serves it
//   OUT/videos/{stock}.{ext}                      videos
//
// STORE is the photos folder of the program's html directory; when the output is that directory
// too, OUT/photos is the store itself.
class PhotoStore {
public:
    // storeDir: the photo store; outDir: the website output (its photos, photos_th, videos).
    PhotoStore(const QString& storeDir, const QString& outDir);

    static QString suffix(int n) { return n == 0 ? QString() : u'_' + QString::number(n); }
    static QString photoName(const QString& stock, int n) { return stock + suffix(n) + u".jpg"_qs; }
    static QString thumbnailName(const QString& stock, int n) { return u"th_"_qs + photoName(stock, n); }
    static QString reducedName(const QString& stock, int n) { return u"bg_"_qs + photoName(stock, n); }

    // Photo n of a stock number in the store: its path, or empty when there is none.
    QString photoPath(const QString& stock, int n) const { return m_store->path(photoName(stock, n)); }
    bool hasPhoto(const QString& stock, int n) const { return m_store->contains(photoName(stock, n)); }
    bool hasOutPhoto(const QString& stock) const { return m_outPhotos->contains(photoName(stock, 0)); }
    // A thumbnail or reduced copy that is empty or cut short counts as missing.
    bool hasThumbnail(const QString& stock, int n) const;
    bool hasReduced(const QString& stock, int n) const;
    bool hasVideo(const QString& stock, const QString& extension) const {
        return m_videos->contains(stock + u'.' + extension);
    }

    // Where to write a thumbnail or reduced copy (an existing file keeps its spelling).
    QString thumbnailTarget(const QString& stock, int n) const {
        return m_thumbnails->targetPath(thumbnailName(stock, n));
    }
    QString reducedTarget(const QString& stock, int n) const {
        return m_outPhotos->targetPath(reducedName(stock, n));
    }
    // Records a file made after the folders were listed.
    void addThumbnail(const QString& path);
    void addReduced(const QString& path);

    FileIndex& store() { return *m_store; }
    FileIndex& outPhotos() { return *m_outPhotos; }
    FileIndex& thumbnails() { return *m_thumbnails; }
    FileIndex& videos() { return *m_videos; }

private:
    std::shared_ptr<FileIndex> m_store, m_outPhotos, m_thumbnails, m_videos;
};

}  // namespace trelvax
