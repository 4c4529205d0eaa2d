#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

#include "home.h"

namespace trelvax {

class Ui;

// What the photo buttons read from the settings file.
struct PhotoOptions {
    int count = 10;       // "HTML" "Photos": photos kept per equipment
    bool reduce = false;  // "HTML" "ReducePhotos": reduced web copies wanted
    int width = 400;      // "HTML" "PhotoWidth", "PhotoHeight"
    int height = 300;
    static PhotoOptions read(const Home& home);
};

// A picture file as the photo buttons see it before taking it: its format (read from the
// content, not the name) and size, or why it cannot be used.
struct PhotoCheck {
    QString error;
    QByteArray format;
    QSize size;
    bool ok() const { return error.isEmpty(); }
};
// Pictures above this many pixels are refused (a damaged or hostile file can claim any size).
inline constexpr qint64 kMaxPhotoPixels = 250'000'000;
PhotoCheck inspectPhoto(const QString& path);
// The formats the chooser offers besides JPEG (those this computer's image plugins read).
QStringList convertiblePhotoFormats();

// The photos of one piece of equipment in the photo store (html/photos/{STOCK}.jpg and
// {STOCK}_{n}.jpg, thumbnails html/photos_th/th_{...}.jpg, reduced copies html/photos/bg_{...}.jpg),
// looked up without regard to case. Photo 0 is the main photo (tab "1"). Every file these
// functions write or delete is inside those two folders: a stock number that could lead out of
// them is refused.
class EquipmentPhotos {
public:
    EquipmentPhotos(const Home& home, const QString& stockNo, const PhotoOptions& options);

    // False when the stock number cannot name a file (empty, or with a path separator).
    bool usable() const { return m_usable; }
    const QString& stockNo() const { return m_stock; }
    const PhotoOptions& options() const { return m_options; }
    QString photoDir() const;
    QString thumbnailDir() const;

    // The existing file of photo n (empty when there is none), and where photo n is written.
    QString photoPath(int n) const;
    QString photoTarget(int n) const;
    QString thumbnailPath(int n) const;
    QString thumbnailTarget(int n) const;
    QString reducedPath(int n) const;
    QString reducedTarget(int n) const;
    bool hasPhoto(int n) const { return !photoPath(n).isEmpty(); }

    // Takes pictures as photos first, first + 1, ... (as many as fit below the photo count): each
    // is stored (a JPEG as it is, another format converted to JPEG), then its thumbnail and,
    // when wanted, its reduced copy are made, replacing the old ones. A picture that cannot be
    // used is reported by name and leaves the photo it was meant for as it was. The work runs
    // beside the window, which keeps repainting; returns how many photos were taken.
    int importFiles(int first, const QStringList& files, Ui& ui) const;
    // Delete Photo: the photo, its thumbnail and its reduced copy, each after its question.
    void deletePhoto(int n, Ui& ui) const;

private:
    QString stored(const QString& dir, const QString& name) const;
    QString target(const QString& dir, const QString& name) const;

    Home m_home;
    QString m_stock;
    PhotoOptions m_options;
    bool m_usable = false;
};

// Get Photo on the shown tab n: "Replace existing photo" when there is one, the file chooser
// ("Select Photo"), then the import.
int getPhoto(const EquipmentPhotos& photos, int n, Ui& ui);

// The picture the photo page shows: decoded at 1/scale of its size (1, 2, 4, 8) and no larger
// than fit, in 8-bit colour or grey when asked. jpeg says whether the display lists apply.
struct ShownPhoto {
    QImage image;
    bool jpeg = false;
};
ShownPhoto loadShownPhoto(const QString& path, int scale, bool eightBit, bool grey, QSize fit = {});

// Runs jobs on worker threads while the caller's thread lets the window repaint and moves the
// progress bar; the results (an error text or empty) come back in the jobs' order.
QStringList runPhotoJobs(const QList<std::function<QString()>>& jobs, Ui& ui);

}  // namespace trelvax
