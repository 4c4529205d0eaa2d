/*
 * Checks, stores and deletes the photos of one piece of equipment, and decodes them for display. A
 * picture is first inspected by its content: format, size, whether a JPEG ends, and the pixel
 * limit. It is then stored as a JPEG through SafeFile, and BoxFit makes the 150 by 100 thumbnail
 * and, when the settings ask for it, the reduced copy from the stored photo. importFiles resolves
 * every target path on the calling thread and builds one job per picture, and runPhotoJobs runs
 * those jobs on a thread pool while the caller's thread keeps the window painting and moves the
 * progress bar.
 */
#include "equipmentphotos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QThreadPool>
#include <atomic>

#include "boxfit.h"
#include "heifphoto.h"
#include "inifile.h"
#include "photostore.h"
#include "safefile.h"
#include "ui.h"
#include "webformat.h"

namespace trelvax {

namespace {

// Messages show paths with the platform's separators, so on Windows a path shows with backslashes.
QString shownName(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// importFiles and getPhoto both use this message and refuse before they touch the disk.
QString unusableStock(const QString& stock) {
    return u"The stock number \""_qs + stock + u"\" cannot be used as a file name; no photo was taken."_qs;
}

// Writes the picture to target as the store keeps it: a JPEG byte for byte, anything else
// converted to a JPEG of quality 90 on white. The old file stays until the new one is whole.
QString storePhoto(const QString& source, const PhotoCheck& check, const QString& target) {
    // Every return before commit leaves whatever was at target in place; only a successful commit
    // replaces it.
    SafeFile out(target);
    if (!out.open()) return u"Cannot write the photo "_qs + shownName(target) + u": "_qs + out.errorString();
    // The format comes from inspectPhoto, which reads the content, so a JPEG with another
    // extension is still copied unchanged, with its metadata and without a second lossy encode.
    if (check.format == "jpeg") {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            return u"Cannot read "_qs + shownName(source) + u": "_qs + in.errorString();
        while (!in.atEnd()) {
            // Reads 1 MiB (1 048 576 bytes) at a time, so a large photo is never held whole in
            // memory.
            const QByteArray chunk = in.read(1 << 20);
            // An empty chunk with no error is only the end of the data; the copy stops only when
            // the device reports an error.
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                return u"Cannot read "_qs + shownName(source) + u": "_qs + in.errorString();
            if (out.write(chunk) != chunk.size())
                return u"Cannot write the photo "_qs + shownName(target) + u": "_qs + out.errorString();
        }
    } else {
        QImage picture;
        QString why;
        if (check.format == "heic") {
            // HEIC pictures go through the separate HEIF reader, capped at the same pixel limit as
            // the check.
            picture = readHeif(source, kMaxPhotoPixels, &why);
        } else {
            QImageReader reader(source);
            reader.setDecideFormatFromContent(true);
            // The stored orientation is applied while decoding, so the converted JPEG shows the
            // picture upright.
            reader.setAutoTransform(true);
            picture = reader.read();
            why = reader.errorString();
        }
        if (picture.isNull())
            return u"The file "_qs + shownName(source) + u" is not a picture that can be read: "_qs + why;
        // JPEG has no transparency, so the picture is painted onto an opaque white canvas and
        // transparent areas come out white.
        QImage flat(picture.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter p(&flat);
        p.drawImage(0, 0, picture);
        p.end();
        QImageWriter writer(&out, "jpeg");
        writer.setQuality(BoxFit::kQuality);
        if (!writer.write(flat))
            return u"Cannot write the photo "_qs + shownName(target) + u": "_qs + writer.errorString();
    }
    // A failed commit is reported like a failed write, and the old file stays.
    if (!out.commit())
        return u"Cannot write the photo "_qs + shownName(target) + u": "_qs + out.errorString();
    return {};
}

// A JPEG whose picture data ends: its last end marker comes after its first scan. A file cut
// short (an interrupted copy from the camera) decodes grey at the bottom without an error.
bool jpegComplete(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = f.readAll();
    // Example: with the first scan at offset 600 and the last end marker at 84 000, the picture
    // ends. A copy cut off at 40 000 has no end marker, so lastIndexOf gives -1 and the file is
    // refused.
    const qsizetype scan = data.indexOf(QByteArrayView("\xFF\xDA", 2));
    const qsizetype end = data.lastIndexOf(QByteArrayView("\xFF\xD9", 2));
    return scan >= 0 && end > scan;
}

}  // namespace

PhotoOptions PhotoOptions::read(const Home& home) {
    const IniFile ini(home.settingsPath());
    PhotoOptions o;
    // The count is read as text and trimmed, so " 12 " gives 12. Text that does not parse gives 0
    // and is raised to 1, and 150 becomes 99.
    o.count = std::clamp(ini.readString(u"HTML"_qs, u"Photos"_qs, u"10"_qs).trimmed().toInt(), 1, 99);
    o.reduce = ini.readFlag(u"HTML"_qs, u"ReducePhotos"_qs, false);
    o.width = ini.readInteger(u"HTML"_qs, u"PhotoWidth"_qs, 400);
    o.height = ini.readInteger(u"HTML"_qs, u"PhotoHeight"_qs, 300);
    return o;
}

PhotoCheck inspectPhoto(const QString& path) {
    PhotoCheck c;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // A missing path, or a path that names a directory, is refused before anything is decoded.
    if (!QFileInfo(path).isFile()) {
        c.error = u"The file "_qs + shownName(path) + u" does not exist."_qs;
        return c;
    }
    // The HEIF branch is taken when the library is built in, or when no image plugin can read the
    // file. A HEIC file that a plugin can read when the library is absent goes to the plugin
    // branch below.
    if (isHeifFile(path) && (heifSupported() || !reader.canRead())) {
        // Reached only when neither the library nor a plugin can read the file, so the message
        // asks for a JPEG from the device.
        if (!heifSupported()) {
            c.error = u"The file "_qs + shownName(path) +
                      u" is a HEIC photo, which this computer cannot convert: the program was built "
                      "without the HEIC library (libheif). Save the photo as JPEG on the phone or "
                      "camera and get that file instead."_qs;
            return c;
        }
        QString why;
        c.format = "heic";
        // Only the size is read here; the picture itself is decoded later, in storePhoto.
        c.size = heifSize(path, &why);
        if (!c.size.isValid()) {
            c.error = u"The file "_qs + shownName(path) + u" is a HEIC photo that cannot be read: "_qs + why;
            return c;
        }
    } else if (!reader.canRead()) {
        c.error = u"The file "_qs + shownName(path) +
                  u" is not a picture that can be read (JPEG, or another format "
                  "this computer reads)."_qs;
        return c;
    } else {
        // The format and size both come from the header; nothing is decoded here.
        c.format = reader.format();
        c.size = reader.size();
    }
    // Only JPEGs are checked for a missing end; other formats are decoded in full when they are
    // stored.
    if (c.format == "jpeg" && !jpegComplete(path)) {
        c.error =
            u"The file "_qs + shownName(path) + u" is cut short or damaged: its picture does not end."_qs;
        return c;
    }
    // An invalid size (the header could not be parsed) or a zero width or height is refused.
    if (!c.size.isValid() || c.size.isEmpty()) {
        c.error = u"The file "_qs + shownName(path) + u" is damaged: its picture has no size."_qs;
        return c;
    }
    // The product is taken in 64 bits, so a header that claims 70 000 by 70 000 does not wrap; its
    // 4.9 billion pixels exceed 250 000 000, which the message shows as 250 megapixels. The error
    // is set without an early return; ok() is false either way.
    if (qint64(c.size.width()) * c.size.height() > kMaxPhotoPixels) {
        c.error = u"The picture "_qs + shownName(path) +
                  u" is too large (%1 by %2 pixels); photos of up to %3 "
                  "megapixels are taken."_qs.arg(c.size.width())
                      .arg(c.size.height())
                      .arg(kMaxPhotoPixels / 1'000'000);
    }
    return c;
}

// Only the extensions in this list that the image plugins report are offered, plus heic and heif
// when the HEIF library is present, each once. JPEG is left out because the chooser lists it on
// its own.
QStringList convertiblePhotoFormats() {
    QStringList out;
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    for (const char* f : {"png", "webp", "heic", "heif", "avif", "tif", "tiff", "bmp"})
        if (readable.contains(QByteArray(f))) out << QString::fromLatin1(f);
    if (heifSupported())
        for (const QString& f : {u"heic"_qs, u"heif"_qs})
            if (!out.contains(f)) out << f;
    return out;
}

// ---------------------------------------------------------------- the store

EquipmentPhotos::EquipmentPhotos(const Home& home, const QString& stockNo, const PhotoOptions& options)
    : m_home(home), m_stock(stockNo), m_options(options), m_usable(isPlainFileName(stockNo)) {}

QString EquipmentPhotos::photoDir() const {
    return m_home.path(u"html/photos"_qs);
}
QString EquipmentPhotos::thumbnailDir() const {
    return m_home.path(u"html/photos_th"_qs);
}

// An unusable stock number gives an empty path, so no name built from it reaches the disk. The
// exact name is tried first, which avoids listing the folder when the case already matches.
QString EquipmentPhotos::stored(const QString& dir, const QString& name) const {
    if (!m_usable) return {};
    const QString exact = dir + u'/' + name;
    if (QFileInfo(exact).isFile()) return exact;
    // The website looks names up without regard to case; so do the buttons.
    return FileIndex(dir).path(name);
}

// A file whose name matches in any case is overwritten under its own name, so one photo never ends
// up as two names that differ only in case.
QString EquipmentPhotos::target(const QString& dir, const QString& name) const {
    if (!m_usable) return {};
    const QString found = stored(dir, name);
    return found.isEmpty() ? dir + u'/' + name : found;
}

QString EquipmentPhotos::photoPath(int n) const {
    return stored(photoDir(), PhotoStore::photoName(m_stock, n));
}
QString EquipmentPhotos::photoTarget(int n) const {
    return target(photoDir(), PhotoStore::photoName(m_stock, n));
}
QString EquipmentPhotos::thumbnailPath(int n) const {
    return stored(thumbnailDir(), PhotoStore::thumbnailName(m_stock, n));
}
QString EquipmentPhotos::thumbnailTarget(int n) const {
    return target(thumbnailDir(), PhotoStore::thumbnailName(m_stock, n));
}
QString EquipmentPhotos::reducedPath(int n) const {
    return stored(photoDir(), PhotoStore::reducedName(m_stock, n));
}
QString EquipmentPhotos::reducedTarget(int n) const {
    return target(photoDir(), PhotoStore::reducedName(m_stock, n));
}

int EquipmentPhotos::importFiles(int first, const QStringList& files, Ui& ui) const {
    if (!m_usable) {
        ui.appMessage(unusableStock(m_stock), MsgKind::Warning);
        return 0;
    }
    // An out-of-range slot, or an empty list of files, takes nothing and shows no message.
    if (first < 0 || first >= m_options.count || files.isEmpty()) return 0;
    // Example: with a count of 10, first 7 and five files, files 0 to 2 fill slots 7, 8 and 9, and
    // the other two are reported below.
    QStringList chosen = files.mid(0, m_options.count - first);
    // Both folders are made before any job starts, so the workers only ever write files.
    for (const QString& dir : {photoDir(), thumbnailDir()})
        if (!QDir().mkpath(dir)) {
            ui.appMessage(u"Cannot create the folder "_qs + shownName(dir), MsgKind::Error);
            return 0;
        }

    // Every path is resolved here, on the calling thread; the workers only read their own copy of
    // a Job.
    struct Job {
        QString source, photo, thumbnail, reduced, staleReduced;
    };
    QList<Job> jobs;
    for (int i = 0; i < chosen.size(); ++i) {
        const int n = first + i;
        Job j{chosen[i], photoTarget(n), thumbnailTarget(n), {}, {}};
        // With reduction on, the reduced copy is remade. With it off, any reduced copy left from
        // before is noted, so it can be removed once the new photo is stored.
        if (m_options.reduce)
            j.reduced = reducedTarget(n);
        else
            j.staleReduced = reducedPath(n);
        jobs.append(j);
    }
    // The options and each Job are captured by value, so a job uses nothing of this object while
    // it runs.
    const PhotoOptions o = m_options;
    QList<std::function<QString()>> work;
    for (const Job& j : jobs)
        work.append([j, o] {
            // Each picture is checked inside its own job, so one bad file fails alone and the
            // others go on.
            const PhotoCheck check = inspectPhoto(j.source);
            if (!check.ok()) return check.error;
            // If the check or the store fails, the old photo, thumbnail and reduced copy stay as
            // they were.
            QString error = storePhoto(j.source, check, j.photo);
            if (!error.isEmpty()) return error;
            // The thumbnail box is always 150 by 100, and BoxFit makes every box from the JPEG
            // just stored, not from the source file.
            QList<BoxFit::Target> boxes = {{j.thumbnail, 150, 100}};
            if (!j.reduced.isEmpty()) boxes.append({j.reduced, o.width, o.height});
            error = BoxFit::makeAll(j.photo, boxes);
            if (!error.isEmpty()) {
                // No thumbnail or copy of the old picture may stay beside the new one.
                for (const BoxFit::Target& t : std::as_const(boxes)) QFile::remove(t.path);
                return error;
            }
            // A reduced copy of the old picture would go on the website in place of the new one.
            if (!j.staleReduced.isEmpty()) QFile::remove(j.staleReduced);
            return QString();
        });
    // One result per picture comes back in job order: empty for success, otherwise the error text.
    const QStringList errors = runPhotoJobs(work, ui);
    int taken = 0;
    QStringList problems;
    for (const QString& e : errors) {
        if (e.isEmpty())
            ++taken;
        else
            problems << e;
    }
    // All failures are shown together in one message, separated by blank lines, after the work
    // ends.
    if (!problems.isEmpty()) ui.appMessage(problems.join(u"\n\n"_qs), MsgKind::Error);
    // Compares the number of files with the number chosen, so this note appears only when pictures
    // had no free slot, not when they failed.
    if (files.size() > chosen.size())
        ui.appMessage(
            u"Only %1 of the %2 pictures fit from photo %3 on (%4 photos per machine); the rest were left out."_qs
                .arg(chosen.size())
                .arg(files.size())
                .arg(first + 1)
                .arg(m_options.count),
            MsgKind::Information);
    // Counts only the pictures whose whole job succeeded.
    return taken;
}

void EquipmentPhotos::deletePhoto(int n, Ui& ui) const {
    // An unusable stock number neither asks nor deletes anything.
    if (!m_usable) return;
    // A file in use is left as it is, without a message.
    if (const QString p = photoPath(n); !p.isEmpty())
        if (ui.appMessage(u"Do you want to delete the photo?"_qs, MsgKind::OkCancel) == MsgButton::Ok)
            QFile::remove(p);
    // Each file is asked about only when it exists, and each answer stands alone: keeping the
    // photo does not keep its thumbnail.
    if (const QString t = thumbnailPath(n); !t.isEmpty())
        if (ui.appMessage(u"Do you want to delete the thumbnail photo?"_qs, MsgKind::OkCancel) ==
            MsgButton::Ok)
            QFile::remove(t);
    if (const QString r = reducedPath(n); !r.isEmpty())
        if (ui.appMessage(u"Do you want to delete the reduced for website photo?"_qs, MsgKind::OkCancel) ==
            MsgButton::Ok)
            QFile::remove(r);
}

// Returns how many photos were taken, which is 0 or 1.
int getPhoto(const EquipmentPhotos& photos, int n, Ui& ui) {
    if (!photos.usable()) {
        ui.appMessage(unusableStock(photos.stockNo()), MsgKind::Warning);
        return 0;
    }
    // Declining the replace question returns before the chooser opens.
    if (photos.hasPhoto(n) && ui.appMessage(u"Replace existing photo"_qs, MsgKind::OkCancel) != MsgButton::Ok)
        return 0;
    FileRequest r;
    r.mode = FileRequest::Open;
    r.title = u"Select Photo"_qs;
    r.directory = QDir::homePath();
    // The filter lists JPEG first, then every convertible format, then all files; whatever its
    // name, a file is still judged by its content in inspectPhoto.
    QStringList patterns = {u"*.jpg"_qs, u"*.jpeg"_qs};
    for (const QString& f : convertiblePhotoFormats()) patterns << u"*."_qs + f;
    r.filter =
        u"JPEG Image File (*.jpg *.jpeg);;Pictures ("_qs + patterns.join(u' ') + u");;All files (*)"_qs;
    r.defaultSuffix = u"jpg"_qs;
    const QString file = ui.chooseFile(r);
    if (file.isEmpty()) return 0;
    // The one chosen file goes through the same import as many files, so the checks, conversion,
    // thumbnails and messages are the same.
    return photos.importFiles(n, {file}, ui);
}

ShownPhoto loadShownPhoto(const QString& path, int scale, bool eightBit, bool grey, QSize fit) {
    ShownPhoto shown;
    if (path.isEmpty()) return shown;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // The size comes from the header, so an unreadable or oversized file is refused before any
    // decoding.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || qint64(size.width()) * size.height() > kMaxPhotoPixels)
        return shown;
    shown.jpeg = reader.format() == "jpeg";
    // Only a JPEG is divided by scale, and a scale below 1 counts as 1. Example: a 4000 by 3000
    // JPEG at scale 4 gives 1000 by 750, and a fit of 800 by 600 then brings it to 800 by 600.
    QSize want = size / std::max(1, shown.jpeg ? scale : 1);
    if (fit.isValid() && !fit.isEmpty() && (want.width() > fit.width() || want.height() > fit.height()))
        want = want.scaled(fit, Qt::KeepAspectRatio);
    // A scaled size is set only when it differs from the original. expandedTo keeps each side at
    // least 1 pixel: a 3 by 1 picture at scale 8 would otherwise round to 0 by 0.
    if (want != size) reader.setScaledSize(want.expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    // A failed decode returns an empty result, which also clears the jpeg flag.
    if (image.isNull()) return {};
    // Grey wins when both grey and eight-bit are asked for, and neither applies to formats other
    // than JPEG.
    if (shown.jpeg && grey)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    else if (shown.jpeg && eightBit)
        image = image.convertToFormat(QImage::Format_Indexed8);
    shown.image = image;
    return shown;
}

QStringList runPhotoJobs(const QList<std::function<QString()>>& jobs, Ui& ui) {
    // Each worker writes its own element; a std::vector never copies itself behind their backs.
    std::vector<QString> results(size_t(jobs.size()));
    // With no jobs, nothing runs and no busy cursor or progress bar appears.
    if (jobs.isEmpty()) return {};
    BusyCursor busy(ui);
    ProgressScope progress(ui, int(jobs.size()));
    QThreadPool pool;
    // Uses at least one thread, even when the core count is reported as zero or less.
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    // Only this counter is shared between threads; each job writes its own result slot, so the
    // results need no lock.
    std::atomic<int> done{0};
    for (qsizetype i = 0; i < jobs.size(); ++i)
        pool.start([&results, &jobs, &done, i] {
            results[size_t(i)] = jobs[i]();
            done.fetch_add(1);
        });
    int shown = 0;
    // The window repaints and the bar moves while the pictures are decoded and written.
    while (!pool.waitForDone(20)) {
        // The bar is set only when the count has changed, checked about every 20 ms.
        if (const int d = done.load(); d != shown) {
            shown = d;
            ui.progressSet(shown);
        }
        ui.processEvents();
    }
    // The bar ends full once the last job is done.
    ui.progressSet(int(jobs.size()));
    return QStringList(results.begin(), results.end());
}

}  // namespace trelvax
