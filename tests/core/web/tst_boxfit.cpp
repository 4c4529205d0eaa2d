// Box fit (thumbnails and reduced copies) and Reduce Photos: exact geometry, pixels of the
// output, the JPEG written, the errors, and the files Reduce Photos makes.
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTest>

#include "boxfit.h"
#include "inifile.h"
#include "reducephotos.h"
#include "scriptedui.h"
#include "testsupport.h"

using namespace trelvax;

namespace {

// qGray weights red, green and blue into one 0..255 value; the tests read it against loose bounds
// (under 80 black, over 175 or 235 white) because JPEG compression blurs edges and shifts flat
// colours slightly.
int luma(const QImage& img, int x, int y) {
    return qGray(img.pixel(x, y));
}

// Saves a photo: white, with black rows and columns as given (in source pixels).
bool savePhoto(const QString& path, int w, int h, QList<QRect> black, bool allBlack = false) {
    // RGB32 gives an opaque image to paint on; the rectangles are painted after the fill, so with
    // allBlack set they change nothing. Quality 100 keeps the black-white edges as sharp as JPEG
    // allows, which the row and column checks rely on.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(allBlack ? Qt::black : Qt::white);
    QPainter p(&img);
    for (const QRect& r : black) p.fillRect(r, Qt::black);
    p.end();
    return img.save(path, "JPEG", 100);
}

// The first quantisation value of the first table and whether the frame is baseline.
bool jpegMarkers(const QString& path, int* firstQuant, bool* baseline) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray d = f.readAll();
    *firstQuant = -1;
    *baseline = false;
    // Starts at offset 2, just past the start-of-image marker, and steps from segment to segment.
    // Each segment begins with 0xFF and a marker byte, then a big-endian length that counts its
    // own two bytes but not the marker, hence i += 2 + len. The walk returns true at start-of-scan
    // (0xDA); a byte other than 0xFF where a segment should begin, or running out of data first,
    // returns false.
    for (qsizetype i = 2; i + 4 < d.size();) {
        if (uchar(d[i]) != 0xFF) return false;
        const uchar marker = uchar(d[i + 1]);
        const int len = (uchar(d[i + 2]) << 8) | uchar(d[i + 3]);
        // In a quantisation segment (0xDB), d[i+4] holds precision and table number and d[i+5] the
        // table's first value; only the first such segment is read. 0xC0 is the baseline
        // start-of-frame marker, so a progressive file leaves baseline false.
        if (marker == 0xDB && *firstQuant < 0) *firstQuant = uchar(d[i + 5]);
        if (marker == 0xC0) *baseline = true;
        if (marker == 0xDA) return true;
        i += 2 + len;
    }
    return false;
}

}  // namespace

class TestBoxFit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // In these rows a source wider than tall is scaled to the box width and a square or taller one
    // to the box height, so the other side overflows (cropped) or falls short (white margins). The
    // scaled side is rounded half to even and the offset is (box side − rounded side) / 2
    // truncated toward zero: 1600 by 1200 into 150 by 101 gives height 112.5 → 112 and offset (101
    // − 112) / 2 = −5.5 → −5.
    void placement_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QRect>("drawn");
        QTest::newRow("ratio 1.2 fills the width")
            << QSize(600, 500) << QSize(150, 100) << QRect(0, -12, 150, 125);
        QTest::newRow("square") << QSize(640, 640) << QSize(400, 300) << QRect(50, 0, 300, 300);
        QTest::newRow("portrait") << QSize(300, 600) << QSize(150, 100) << QRect(50, 0, 50, 100);
        QTest::newRow("112.5 to even 112") << QSize(1600, 1200) << QSize(150, 100) << QRect(0, -6, 150, 112);
        // 4 by 1 into 454 by 200: height 113.5 rounds to 114 and (200 − 114) / 2 = 43, so the
        // picture sits between white bands above and below.
        QTest::newRow("113.5 to even 114") << QSize(4, 1) << QSize(454, 200) << QRect(0, 43, 454, 114);
        // 1 by 2 into 150 by 101: width 50.5 rounds to 50 and (150 − 50) / 2 = 50.
        QTest::newRow("50.5 to even 50") << QSize(1, 2) << QSize(150, 101) << QRect(50, 0, 50, 101);
        QTest::newRow("offset toward zero") << QSize(1600, 1200) << QSize(150, 101) << QRect(0, -5, 150, 112);
        QTest::newRow("exact fit") << QSize(1600, 1200) << QSize(400, 300) << QRect(0, 0, 400, 300);
    }
    void placement() {
        QFETCH(QSize, source);
        QFETCH(QSize, box);
        QFETCH(QRect, drawn);
        // The rectangle is in box coordinates; a negative offset means the picture starts outside
        // the box and is cut there.
        QCOMPARE(BoxFit::placement(source, box.width(), box.height()), drawn);
    }

    void widePhotoIsCutTwelveRowsAtTheTop() {
        // 600 by 500 drawn 150 by 125 from -12: source rows 0..63 (drawn 0..15) and 432..499
        // (drawn 108..124) are black, so the box shows black rows 0..3 and 96..99.
        test::TempHome home;
        const QString src = home.path(u"wide.jpg"_qs), dst = home.path(u"th_wide.jpg"_qs);
        QVERIFY(savePhoto(src, 600, 500, {QRect(0, 0, 600, 64), QRect(0, 432, 600, 68)}));
        // An empty string means success; on failure make returns the error text, as errors()
        // checks.
        QCOMPARE(BoxFit::make(src, dst, 150, 100), QString());
        const QImage out(dst);
        QCOMPARE(out.size(), QSize(150, 100));
        // Each boundary is checked on both sides at the left, middle and right, so a shift of one
        // row in the offset or the scaled height fails.
        for (int x : {2, 75, 147}) {
            QVERIFY2(luma(out, x, 3) < 80, "row 3 is black");
            QVERIFY2(luma(out, x, 4) > 175, "row 4 is white");
            QVERIFY2(luma(out, x, 95) > 175, "row 95 is white");
            QVERIFY2(luma(out, x, 96) < 80, "row 96 is black");
        }
    }

    void squareAndPortraitAreCentredOnWhite_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");  // first white column after the picture
        QTest::newRow("square in 400 by 300") << QSize(640, 640) << QSize(400, 300) << 50 << 350;
        QTest::newRow("portrait in 150 by 100") << QSize(300, 600) << QSize(150, 100) << 50 << 100;
    }
    void squareAndPortraitAreCentredOnWhite() {
        QFETCH(QSize, source);
        QFETCH(QSize, box);
        QFETCH(int, left);
        QFETCH(int, right);
        test::TempHome home;
        const QString src = home.path(u"p.jpg"_qs), dst = home.path(u"out.jpg"_qs);
        // The source is all black, so the black band is the drawn picture and any white must come
        // from the box's fill.
        QVERIFY(savePhoto(src, source.width(), source.height(), {}, true));
        QCOMPARE(BoxFit::make(src, dst, box.width(), box.height()), QString());
        const QImage out(dst);
        QCOMPARE(out.size(), box);
        // Rows near the top, middle and bottom: the margins must be white over the whole height.
        for (int y : {1, box.height() / 2, box.height() - 2}) {
            // The outermost columns lie well away from the picture's edge and get the stricter
            // bound; the columns beside the edge get looser ones.
            QVERIFY(luma(out, 0, y) > 235);
            QVERIFY(luma(out, left - 1, y) > 175);
            QVERIFY(luma(out, left, y) < 80);
            QVERIFY(luma(out, right - 1, y) < 80);
            QVERIFY(luma(out, right, y) > 175);
            QVERIFY(luma(out, box.width() - 1, y) > 235);
        }
    }

    void writesBaselineQuality90AndReplaces() {
        test::TempHome home;
        const QString src = home.path(u"p.jpg"_qs), dst = home.path(u"bg_p.jpg"_qs);
        QVERIFY(savePhoto(src, 320, 240, {QRect(10, 10, 50, 50)}));
        // A small picture already sits at the target path; the size check below proves makeAll
        // overwrote it.
        QVERIFY(QImage(20, 20, QImage::Format_RGB32).save(dst, "JPEG"));
        // makeAll writes every target from the one source, each entry a path with its box width
        // and height.
        QCOMPARE(BoxFit::makeAll(src, {{dst, 200, 100}, {home.path(u"th.jpg"_qs), 150, 100}}), QString());
        QCOMPARE(QImage(dst).size(), QSize(200, 100));
        QCOMPARE(QImage(home.path(u"th.jpg"_qs)).size(), QSize(150, 100));
        int quant = 0;
        bool baseline = false;
        QVERIFY(jpegMarkers(dst, &quant, &baseline));
        QVERIFY(baseline);
        QCOMPARE(quant, 3);  // the standard luminance table's 16 at quality 90
        QImageReader r(dst);
        QCOMPARE(r.format(), QByteArray("jpeg"));
        QCOMPARE(r.imageFormat(), QImage::Format_RGB32);  // three colour components, not grey
    }

    void errors_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("error");
        QTest::newRow("width 0") << 0 << 100 << true << u"Invalid Width"_qs;
        // Width is checked before height, so a bad width is reported even when the height is bad
        // too.
        QTest::newRow("negative width, height 0") << -5 << 0 << true << u"Invalid Width"_qs;
        QTest::newRow("height 0") << 150 << 0 << true << u"Invalid Height"_qs;
        // For an unreadable file the text need only contain the file name and colon and be at
        // least five characters longer, leaving the reason's wording open.
        QTest::newRow("not a JPEG") << 150 << 100 << false << u"notes.jpg: "_qs;
    }
    void errors() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, readable);
        QFETCH(QString, error);
        test::TempHome home;
        const QString src = home.path(u"notes.jpg"_qs), dst = home.path(u"out.jpg"_qs);
        if (readable) {
            QVERIFY(savePhoto(src, 64, 48, {}));
        } else {
            QFile f(src);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("just some text, not a picture");
        }
        const QString got = BoxFit::make(src, dst, width, height);
        if (readable) {
            QCOMPARE(got, error);
        } else {
            QVERIFY2(got.contains(error) && got.size() > error.size() + 4, qPrintable(got));
        }
        // In every row, a failure leaves no output file.
        QVERIFY(!QFile::exists(dst));
    }

    void reducePhotosRemakesThumbnailsAndCopies() {
        test::TempHome home;
        const Home h = home.home();
        QDir().mkpath(home.path(u"html/photos"_qs));
        QDir().mkpath(home.path(u"html/photos_th"_qs));
        {
            IniFile ini(h.settingsPath());
            // Auto-flush off gathers the four writes into the one flush whose result is checked.
            ini.setAutoFlush(false);
            ini.writeInteger(u"HTML"_qs, u"Photos"_qs, 3);
            ini.writeFlag(u"HTML"_qs, u"ReducePhotos"_qs, true);
            ini.writeInteger(u"HTML"_qs, u"PhotoWidth"_qs, 200);
            ini.writeInteger(u"HTML"_qs, u"PhotoHeight"_qs, 100);
            QVERIFY(ini.flush());
        }
        // Photo tabs 1 and 3 (tab 2 empty), one beyond the photo count, an old thumbnail in
        // another case.
        for (const char* name : {"AB-12.jpg", "ab-12_2.JPG", "AB-12_3.jpg"}) {
            QVERIFY(savePhoto(home.path(u"html/photos/"_qs + QString::fromLatin1(name)), 320, 240, {}));
        }
        // An old thumbnail whose name differs in case from the th_ prefix; the listing below shows
        // it is reused under that name, with no second file beside it.
        QVERIFY(
            QImage(10, 10, QImage::Format_RGB32).save(home.path(u"html/photos_th/TH_AB-12.JPG"_qs), "JPEG"));

        ScriptedUi ui;
        // With three photo tabs, AB-12_3.jpg lies past the count, so two photos, two thumbnails
        // and two reduced copies are expected.
        const ReducePhotosResult r = reducePhotos(h, u"AB-12"_qs, ui);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.photos, 2);
        QCOMPARE(r.thumbnails, 2);
        QCOMPARE(r.reduced, 2);
        QCOMPARE(QDir(home.path(u"html/photos_th"_qs)).entryList(QDir::Files),
                 (QStringList{u"TH_AB-12.JPG"_qs, u"th_AB-12_2.jpg"_qs}));
        QCOMPARE(QImage(home.path(u"html/photos_th/TH_AB-12.JPG"_qs)).size(), QSize(150, 100));
        // Reduced copies go beside the photos with a bg_ prefix and the stock number's case,
        // whatever the source file's case; none is made for the photo past the count.
        QCOMPARE(QImage(home.path(u"html/photos/bg_AB-12.jpg"_qs)).size(), QSize(200, 100));
        QCOMPARE(QImage(home.path(u"html/photos/bg_AB-12_2.jpg"_qs)).size(), QSize(200, 100));
        QVERIFY(!QFile::exists(home.path(u"html/photos/bg_AB-12_3.jpg"_qs)));
        // A clean run shows no message and leaves the busy indicator balanced.
        QVERIFY(ui.shown().isEmpty());
        QCOMPARE(ui.busyDepth(), 0);

        // A bad reduced size stops after the thumbnails, which stay.
        QVERIFY(IniFile(h.settingsPath()).writeInteger(u"HTML"_qs, u"PhotoHeight"_qs, 0));
        // Removing a thumbnail first lets the next run prove thumbnails are still remade before
        // the bad reduced height stops it.
        QVERIFY(QFile::remove(home.path(u"html/photos_th/th_AB-12_2.jpg"_qs)));
        const ReducePhotosResult bad = reducePhotos(h, u"AB-12"_qs, ui);
        QVERIFY(!bad.ok);
        QCOMPARE(bad.thumbnails, 2);
        // The only message is the box-fit error text itself.
        QCOMPARE(ui.texts(), QStringList{u"Invalid Height"_qs});
        QVERIFY(QFile::exists(home.path(u"html/photos_th/th_AB-12_2.jpg"_qs)));

        ui.clear();
        // A stock number with a folder part is refused with exactly one message.
        QVERIFY(!reducePhotos(h, u"../AB-12"_qs, ui).ok);
        QCOMPARE(ui.shown().size(), 1);
    }

    void reducePhotosFromTheCommandLine() {
        test::TempHome home;
        QDir().mkpath(home.path(u"html/photos"_qs));
        QVERIFY(savePhoto(home.path(u"html/photos/x7.jpg"_qs), 320, 240, {}));
        QProcess p;
        p.start(QStringLiteral(TRELVAX_BIN_DIR "/trelvax-cli"),
                {u"reduce-photos"_qs, u"X7"_qs, u"--home"_qs, home.path(QString())});
        // Up to 60 seconds for the separate process; its standard error is printed if the summary
        // line is missing.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(QString::fromUtf8(p.readAllStandardOutput()).contains(u"1 photo: 1 thumbnails made"_qs),
                 qPrintable(QString::fromUtf8(p.readAllStandardError())));
        // The thumbnail is named after the stock number as typed (X7), though the photo file is
        // x7.jpg.
        QCOMPARE(QImage(home.path(u"html/photos_th/th_X7.jpg"_qs)).size(), QSize(150, 100));
    }
};

// Builds main around a QCoreApplication, so the tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestBoxFit)
#include "tst_boxfit.moc"
