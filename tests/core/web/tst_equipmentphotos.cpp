// The photo buttons of the equipment screen on a real home: getting and replacing photos keeps
// the store, thumbnails and reduced copies consistent on disk, bad pictures and a read-only photo
// folder lose nothing, and nothing outside the photo folders is ever written or deleted. HEIC
// photos are converted where the build reads them and refused by name where it does not; the
// photo page's thumbnails come from the thumbnail files or, where those are missing or stale,
// from the photos.
#include <unistd.h>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QTest>

#include "equipmentphotos.h"
#include "heifphoto.h"
#include "inifile.h"
#include "photothumbnails.h"
#include "scriptedui.h"
#include "testsupport.h"

using namespace trelvax;

namespace {
QByteArray digest(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                       : QByteArray();
}

QString picture(const QString& path, QSize size, QColor colour, const char* format = "JPEG") {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    return img.save(path, format, 90) ? path : QString();
}

QColor centre(const QString& path) {
    const QImage img(path);
    return img.isNull() ? QColor() : img.pixelColor(img.width() / 2, img.height() / 2);
}

struct Home4 {
    test::TempHome temp;
    Home home = temp.home();
    ScriptedUi ui;
    explicit Home4(bool reduce = true) {
        QDir().mkpath(temp.path(u"in"_qs));
        IniFile ini(home.settingsPath());
        ini.writeString(u"HTML"_qs, u"Photos"_qs, u"4"_qs);
        ini.writeFlag(u"HTML"_qs, u"ReducePhotos"_qs, reduce);
        ini.writeInteger(u"HTML"_qs, u"PhotoWidth"_qs, 400);
        ini.writeInteger(u"HTML"_qs, u"PhotoHeight"_qs, 300);
    }
    EquipmentPhotos photos(const QString& stock) {
        return EquipmentPhotos(home, stock, PhotoOptions::read(home));
    }
    QString in(const QString& name) const { return temp.path(u"in/"_qs + name); }
};

// Makes a folder unwritable even for root (the immutable flag), or by its mode otherwise.
bool lockFolder(const QString& dir, bool on) {
    if (geteuid() == 0) return QProcess::execute(u"chattr"_qs, {on ? u"+i"_qs : u"-i"_qs, dir}) == 0;
    return QFile::setPermissions(dir, on ? QFile::ReadOwner | QFile::ExeOwner
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
}  // namespace

class TestEquipmentPhotos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void getAndReplaceKeepTheStoreConsistent() {
        Home4 h;
        const EquipmentPhotos p = h.photos(u"L100"_qs);
        const QString red = picture(h.in(u"red.jpg"_qs), {1200, 900}, Qt::red);
        QCOMPARE(p.importFiles(0, {red}, h.ui), 1);
        // The JPEG is stored as it was chosen; thumbnail and reduced copy are made at their sizes.
        QCOMPARE(digest(p.photoPath(0)), digest(red));
        QCOMPARE(QImage(p.thumbnailPath(0)).size(), QSize(150, 100));
        QCOMPARE(QImage(p.reducedPath(0)).size(), QSize(400, 300));
        QCOMPARE(h.ui.progressResets(), 1);
        QVERIFY(h.ui.texts().isEmpty());

        // Replaced by a PNG: stored as a JPEG, and the old thumbnail and copy are gone with it.
        const QString blue = picture(h.in(u"blue.png"_qs), {900, 1200}, Qt::blue, "PNG");
        QCOMPARE(p.importFiles(0, {blue}, h.ui), 1);
        QImageReader stored(p.photoPath(0));
        stored.setDecideFormatFromContent(true);
        QCOMPARE(stored.format(), QByteArray("jpeg"));
        QVERIFY(centre(p.thumbnailPath(0)).blue() > 200);
        QVERIFY(centre(p.reducedPath(0)).blue() > 200);
        QVERIFY(centre(p.thumbnailPath(0)).red() < 60);

        // WebP where this computer reads it.
        if (QImageReader::supportedImageFormats().contains("webp")) {
            QVERIFY(convertiblePhotoFormats().contains(u"webp"_qs));
            const QString webp = picture(h.in(u"green.webp"_qs), {600, 400}, Qt::green, "WEBP");
            QCOMPARE(p.importFiles(3, {webp}, h.ui), 1);
            QVERIFY(centre(p.photoPath(3)).green() > 200);
        }

        // Without reduced copies, a replaced photo's old copy is removed rather than left stale.
        IniFile(h.home.settingsPath()).writeFlag(u"HTML"_qs, u"ReducePhotos"_qs, false);
        const EquipmentPhotos noReduce = h.photos(u"l100"_qs);  // the store ignores letter case
        QCOMPARE(noReduce.photoPath(0), p.photoPath(0));
        QCOMPARE(noReduce.importFiles(0, {red}, h.ui), 1);
        QVERIFY(noReduce.reducedPath(0).isEmpty());
        QVERIFY(centre(noReduce.thumbnailPath(0)).red() > 200);

        // Tab 3 while tab 2 is empty: the file is {STOCK}_2.jpg.
        QCOMPARE(p.importFiles(2, {red}, h.ui), 1);
        QVERIFY(p.photoPath(2).endsWith(u"/L100_2.jpg"_qs));
        QVERIFY(!p.hasPhoto(1));
        // Several pictures fill the following tabs up to the photo count; the rest are named.
        h.ui.clear();
        QCOMPARE(p.importFiles(2, {red, blue, red}, h.ui), 2);
        QVERIFY(p.hasPhoto(3));
        QVERIFY(h.ui.texts().value(0).startsWith(u"Only 2 of the 3 pictures"_qs));
    }

    void badPicturesLoseNothing() {
        Home4 h;
        const EquipmentPhotos p = h.photos(u"L100"_qs);
        const QString good = picture(h.in(u"good.jpg"_qs), {800, 600}, Qt::green);
        QCOMPARE(p.importFiles(0, {good}, h.ui), 1);
        const QByteArray photo = digest(p.photoPath(0)), thumb = digest(p.thumbnailPath(0));
        // A text file named .jpg, a cut-off JPEG and a missing file: each named, nothing replaced.
        QFile text(h.in(u"notes.jpg"_qs));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("this is not a picture\n") > 0);
        text.close();
        QFile whole(good), cut(h.in(u"cut.jpg"_qs));
        QVERIFY(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(300));
        cut.close();
        for (const QString& bad : {h.in(u"notes.jpg"_qs), h.in(u"cut.jpg"_qs), h.in(u"missing.jpg"_qs)}) {
            h.ui.clear();
            QCOMPARE(p.importFiles(0, {bad}, h.ui), 0);
            QCOMPARE(h.ui.shown().size(), 1);
            QCOMPARE(h.ui.shown().first().kind, int(MsgKind::Error));
            QVERIFY2(h.ui.texts().first().contains(QFileInfo(bad).fileName()),
                     qPrintable(h.ui.texts().first()));
            QCOMPARE(digest(p.photoPath(0)), photo);
            QCOMPARE(digest(p.thumbnailPath(0)), thumb);
        }
        QVERIFY(QDir(p.photoDir()).entryList({u"*.tmp"_qs, u"*.new"_qs}, QDir::Files).isEmpty());
    }

    void largePhotoTakesLittleMemory() {
        // 60 megapixels (grey, to keep the test's own picture small): taken, with its thumbnail.
        Home4 h;
        const EquipmentPhotos p = h.photos(u"BIG"_qs);
        QImage big(9000, 6700, QImage::Format_Grayscale8);
        big.fill(128);
        const QString path = h.in(u"big.jpg"_qs);
        QVERIFY(big.save(path, "JPEG", 80));
        big = QImage();
        QCOMPARE(p.importFiles(0, {path}, h.ui), 1);
        QCOMPARE(QImage(p.thumbnailPath(0)).size(), QSize(150, 100));
        QCOMPARE(QImage(p.reducedPath(0)).size(), QSize(400, 300));
        QVERIFY(inspectPhoto(path).ok());
    }

    void readOnlyPhotoFolderKeepsThePhoto() {
        Home4 h;
        const EquipmentPhotos p = h.photos(u"L100"_qs);
        const QString first = picture(h.in(u"first.jpg"_qs), {800, 600}, Qt::red);
        QCOMPARE(p.importFiles(0, {first}, h.ui), 1);
        const QByteArray before = digest(p.photoPath(0));
        QVERIFY(lockFolder(p.photoDir(), true));
        QFile probe(p.photoDir() + u"/probe"_qs);
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            lockFolder(p.photoDir(), false);
            QSKIP("this file system lets the test write into a locked folder");
        }
        h.ui.clear();
        const QString second = picture(h.in(u"second.jpg"_qs), {800, 600}, Qt::blue);
        const int taken = p.importFiles(0, {second}, h.ui);
        QVERIFY(lockFolder(p.photoDir(), false));
        QCOMPARE(taken, 0);
        QCOMPARE(h.ui.shown().size(), 1);
        QVERIFY2(h.ui.texts().first().startsWith(u"Cannot write the photo "_qs),
                 qPrintable(h.ui.texts().first()));
        QCOMPARE(digest(p.photoPath(0)), before);
        QVERIFY(centre(p.thumbnailPath(0)).red() > 200);
    }

    void deleteAsksAndStaysInsideThePhotoFolders() {
        Home4 h;
        const EquipmentPhotos p = h.photos(u"L100"_qs);
        QCOMPARE(p.importFiles(0, {picture(h.in(u"a.jpg"_qs), {800, 600}, Qt::red)}, h.ui), 1);
        // OK, Cancel, OK: the photo and the reduced copy go, the thumbnail stays.
        h.ui.clear();
        h.ui.answer(MsgButton::Ok);
        h.ui.answer(MsgButton::Cancel);
        h.ui.answer(MsgButton::Ok);
        p.deletePhoto(0, h.ui);
        QCOMPARE(h.ui.texts(), (QStringList{u"Do you want to delete the photo?"_qs,
                                            u"Do you want to delete the thumbnail photo?"_qs,
                                            u"Do you want to delete the reduced for website photo?"_qs}));
        QVERIFY(!p.hasPhoto(0));
        QVERIFY(!p.thumbnailPath(0).isEmpty());
        QVERIFY(p.reducedPath(0).isEmpty());

        // A stock number that would lead out of the folders takes and deletes nothing.
        const QString outside = h.temp.path(u"html/secret.jpg"_qs);
        QVERIFY(!picture(outside, {10, 10}, Qt::black).isEmpty());
        for (const QString& stock : {u"../secret"_qs, u"a/b"_qs, QString()}) {
            const EquipmentPhotos evil = h.photos(stock);
            QVERIFY(!evil.usable());
            h.ui.clear();
            h.ui.setDefaultAnswer(MsgButton::Ok);
            evil.deletePhoto(0, h.ui);
            QCOMPARE(evil.importFiles(0, {h.in(u"a.jpg"_qs)}, h.ui), 0);
            QVERIFY(QFile::exists(outside));
        }
    }

    void heicConvertedOrRefusedByName() {
        Home4 h;
        const EquipmentPhotos p = h.photos(u"H1"_qs);
        const QString heic = QStringLiteral(TRELVAX_TEST_DATA "/photos/red-blue.heic");
        // A phone's photo saved under a .jpg name: the content decides.
        const QString misnamed = h.in(u"phone.jpg"_qs);
        QVERIFY(QFile::copy(heic, misnamed));
        QVERIFY(isHeifFile(heic));
        QVERIFY(!isHeifFile(picture(h.in(u"plain.jpg"_qs), {10, 10}, Qt::red)));
        for (const QString& file : {heic, misnamed}) {
            h.ui.clear();
            if (!heifSupported()) {
                QCOMPARE(p.importFiles(0, {file}, h.ui), 0);
                QVERIFY2(h.ui.texts().value(0).contains(u"HEIC photo"_qs), qPrintable(h.ui.texts().value(0)));
                QVERIFY(!p.hasPhoto(0));
                continue;
            }
            QVERIFY(convertiblePhotoFormats().contains(u"heic"_qs));
            QCOMPARE(p.importFiles(0, {file}, h.ui), 1);
            QVERIFY(h.ui.texts().isEmpty());
            QImageReader stored(p.photoPath(0));
            stored.setDecideFormatFromContent(true);
            QCOMPARE(stored.format(), QByteArray("jpeg"));
            const QImage img = stored.read();
            QCOMPARE(img.size(), QSize(96, 64));
            // Left two thirds red, the rest blue, as the fixture was drawn.
            QVERIFY(img.pixelColor(10, 32).red() > 180 && img.pixelColor(10, 32).blue() < 80);
            QVERIFY(img.pixelColor(90, 32).blue() > 180 && img.pixelColor(90, 32).red() < 80);
            QCOMPARE(QImage(p.thumbnailPath(0)).size(), QSize(150, 100));
        }
        // A HEIC cut short is named and the photo taken before stays.
        const QByteArray before = digest(p.photoPath(0));
        QFile whole(heic), cut(h.in(u"cut.heic"_qs));
        QVERIFY(whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(120));
        cut.close();
        h.ui.clear();
        QCOMPARE(p.importFiles(0, {cut.fileName()}, h.ui), 0);
        QVERIFY2(h.ui.texts().value(0).contains(u"cut.heic"_qs), qPrintable(h.ui.texts().value(0)));
        QCOMPARE(digest(p.photoPath(0)), before);
    }

    void thumbnailsFromTheirFilesOrThePhotos() {
        Home4 h;
        const EquipmentPhotos p = h.photos(u"T1"_qs);
        const QString red = picture(h.in(u"red.jpg"_qs), {1200, 900}, Qt::red);
        const QString blue = picture(h.in(u"blue.jpg"_qs), {900, 1200}, Qt::blue);
        QCOMPARE(p.importFiles(0, {red}, h.ui), 1);
        QCOMPARE(p.importFiles(2, {red}, h.ui), 1);
        QCOMPARE(p.importFiles(3, {red}, h.ui), 1);
        // Listed in tab order, only the photos that exist.
        QList<PhotoThumbnail> list = listPhotoThumbnails(p);
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].n, 0);
        QCOMPARE(list[1].n, 2);
        QCOMPARE(list[1].thumbnail, p.thumbnailPath(2));
        QCOMPARE(readThumbnail(list[0]).size(), QSize(150, 100));
        QVERIFY(readThumbnail(list[0]).pixelColor(75, 50).red() > 200);

        // No thumbnail file: made from the photo in memory, nothing written.
        QVERIFY(QFile::remove(p.thumbnailPath(2)));
        list = listPhotoThumbnails(p);
        QVERIFY(list[1].thumbnail.isEmpty());
        QCOMPARE(readThumbnail(list[1]).size(), QSize(150, 100));
        QVERIFY(p.thumbnailPath(2).isEmpty());
        // A photo replaced outside the program: its older thumbnail is not shown.
        QFile::remove(p.photoPath(3));
        QVERIFY(QFile::copy(blue, p.photoTarget(3)));
        QFile thumb(p.thumbnailPath(3));
        QVERIFY(thumb.open(QIODevice::ReadWrite));
        QVERIFY(
            thumb.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
        thumb.close();
        const QImage fresh = readThumbnail(listPhotoThumbnails(p)[2]);
        QVERIFY(fresh.pixelColor(75, 50).blue() > 200);
        QVERIFY(fresh.pixelColor(5, 50).red() > 240);  // the portrait photo: white at the sides
        // A photo that cannot be read and has no thumbnail: a null image, no crash.
        QFile::remove(p.thumbnailPath(3));
        QFile damaged(p.photoPath(3));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate) && damaged.write("junk") == 4);
        damaged.close();
        QVERIFY(readThumbnail(listPhotoThumbnails(p)[2]).isNull());
        // A stock number that is no file name lists nothing.
        QVERIFY(listPhotoThumbnails(h.photos(u"../T1"_qs)).isEmpty());
    }

    void shownPhotoFollowsTheDisplayLists() {
        Home4 h;
        const QString jpeg = picture(h.in(u"a.jpg"_qs), {800, 600}, QColor(200, 40, 40));
        const ShownPhoto full = loadShownPhoto(jpeg, 1, false, false);
        QVERIFY(full.jpeg);
        QCOMPARE(full.image.size(), QSize(800, 600));
        QCOMPARE(loadShownPhoto(jpeg, 4, false, false).image.size(), QSize(200, 150));
        QCOMPARE(loadShownPhoto(jpeg, 1, false, true).image.format(), QImage::Format_Grayscale8);
        QCOMPARE(loadShownPhoto(jpeg, 1, true, false).image.format(), QImage::Format_Indexed8);
        QCOMPARE(loadShownPhoto(jpeg, 1, false, false, {400, 400}).image.size(), QSize(400, 300));
        // Not a JPEG: shown as it is, the lists do not apply; no file or no picture: empty.
        const ShownPhoto png =
            loadShownPhoto(picture(h.in(u"b.png"_qs), {80, 60}, Qt::red, "PNG"), 4, true, true);
        QVERIFY(!png.jpeg);
        QCOMPARE(png.image.size(), QSize(80, 60));
        QVERIFY(loadShownPhoto(h.in(u"none.jpg"_qs), 1, false, false).image.isNull());
        QVERIFY(loadShownPhoto(QString(), 1, false, false).image.isNull());
    }
};

QTEST_MAIN(TestEquipmentPhotos)
#include "tst_equipmentphotos.moc"
