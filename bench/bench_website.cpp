// Website run over a generated inventory: 2,000 web equipment with three 1600x1200 photos each.
//   (a) first run: every thumbnail and reduced copy is made, then every page written
//   (b) second run: pictures exist, pages only
//   (c) the same thumbnails and reduced copies made by our box fit, by ImageMagick's convert and
//       by vipsthumbnail, side by side on the same photos
// Options: --equipment N (2000), --im-sample N (300 photos for convert, 0 = all), --keep.
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include "boxfit.h"
#include "demophotos.h"
#include "inifile.h"
#include "memorywebsitesource.h"
#include "scriptedui.h"
#include "websitegenerator.h"

using namespace trelvax;

namespace {

// Every report line goes through this one stdout stream; main flushes it after each phase so
// results appear before the next long step starts.
QTextStream out(stdout);

// Returns the word after the first occurrence of name, or def when the name is absent or is the
// last argument; the "--name=value" form is not recognised. For example "--equipment 500" gives
// "500", while a trailing "--equipment" gives "2000". The caller's toInt turns a non-number into
// 0.
QString arg(const QStringList& args, const QString& name, const QString& def) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : def;
}

// A photo as a dealer's camera gives it: 1600 by 1200, with sensor noise so that it compresses
// like a real picture rather than like a drawing.
QImage cameraPhoto(int variant, QRandomGenerator& rng) {
    // The demo drawing is stretched to exactly 1600x1200 whatever its own aspect ratio, and
    // converted to RGB32 so that each scanline can be addressed as an array of QRgb.
    const QImage drawn = drawDemoPhoto(u"Engine Lathe"_qs, u"B%1"_qs.arg(variant), variant, rng);
    QImage img = drawn.scaled(1600, 1200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // bounded(17) yields 0..16, so the offset runs from -8 to 8 and is the same for all
            // three channels, shifting brightness without changing hue; qBound keeps each channel
            // within 0..255, so red 250 plus 8 stays 255.
            const int n = int(rng.bounded(17)) - 8;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255),
                           qBound(0, qBlue(p) + n, 255));
        }
    }
    return img;
}

// Milliseconds as fractional seconds: 1250 gives 1.25.
double secs(qint64 ms) {
    return double(ms) / 1000.0;
}

QString row(const QString& what, qint64 ms, int count, const QString& note = {}) {
    return u"    %1 %2 s  %3 ms/photo  %4"_qs.arg(what, -34)
        .arg(secs(ms), 8, 'f', 2)
        .arg(count > 0 ? double(ms) / count : 0.0, 7, 'f', 2)
        .arg(note);
}

// Runs a program to completion with no timeout (-1) and passes its stderr through to ours; the
// result is true only if it finished, did not crash and exited with code 0.
bool runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is constructed so that Qt's image code runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int equipmentCount = arg(args, u"--equipment"_qs, u"2000"_qs).toInt();
    const int imSampleArg = arg(args, u"--im-sample"_qs, u"300"_qs).toInt();
    // photosEach sets both the number of files per stock number and the WebPhotos setting below;
    // distinct is how many different JPEGs are actually encoded.
    const int photosEach = 3, distinct = 24;

    QTemporaryDir tmp;
    // --keep leaves the temporary tree on disk, so the generated site and pictures can be
    // inspected afterwards.
    tmp.setAutoRemove(!args.contains(u"--keep"_qs));
    const Home home(tmp.path() + u"/home"_qs);
    const QString store = home.path(u"html/photos"_qs);
    QDir().mkpath(store);
    QDir().mkpath(tmp.path() + u"/originals"_qs);
    out << "Website benchmark in " << tmp.path() << "\n";

    // Photos: a few distinct camera pictures, linked under every stock number's names.
    QElapsedTimer t;
    t.start();
    // A fixed seed draws the same photos and noise on every run, so timings from different runs
    // compare.
    QRandomGenerator rng(7);
    QStringList originals;
    for (int i = 0; i < distinct; ++i) {
        const QString path = tmp.path() + u"/originals/p%1.jpg"_qs.arg(i);
        cameraPhoto(i, rng).save(path, "JPEG", 88);
        originals << path;
    }
    QStringList photoPaths;
    for (int i = 0; i < equipmentCount; ++i) {
        // Zero-padded to five digits (B00000, B00001, ...); m.stockNo below uses the same formula,
        // so photo files and equipment pages refer to the same names.
        const QString stock = u"B%1"_qs.arg(i, 5, 10, QChar(u'0'));
        for (int n = 0; n < photosEach; ++n) {
            // The first photo is STOCK.jpg and later ones are STOCK_1.jpg and STOCK_2.jpg.
            const QString name =
                store + u'/' + stock + (n ? u"_"_qs + QString::number(n) : QString()) + u".jpg"_qs;
            // Cycles through the originals: with 3 photos each and 24 originals, stock 9's first
            // photo is original 27 % 24 = 3.
            const QString src = originals[(i * photosEach + n) % distinct];
            // A hard link costs neither space nor copy time; where linking fails, for example
            // across file systems, the file is copied instead.
            if (::link(QFile::encodeName(src).constData(), QFile::encodeName(name).constData()) != 0)
                QFile::copy(src, name);
            photoPaths << name;
        }
    }
    // The KB figure is the size of the first original only.
    out << "Generated " << photoPaths.size() << " photos of 1600x1200 (" << distinct << " distinct, "
        << QFileInfo(originals.first()).size() / 1024 << " KB each) in " << secs(t.elapsed()) << " s\n";

    {
        // Auto-flush is off, so all settings are written by the single flush at the end of the
        // block; WebPhotos matches photosEach, and the 400x300 reduced size is the one also timed
        // in (c).
        IniFile ini(home.settingsPath());
        ini.setAutoFlush(false);
        ini.writeString(u"Address"_qs, u"Company"_qs, u"Benchmark Machinery"_qs);
        ini.writeString(u"Website"_qs, u"URL"_qs, u"https://www.bench.example"_qs);
        ini.writeInteger(u"HTML"_qs, u"WebPhotos"_qs, photosEach);
        ini.writeFlag(u"HTML"_qs, u"ReducePhotos"_qs, true);
        ini.writeInteger(u"HTML"_qs, u"PhotoWidth"_qs, 400);
        ini.writeInteger(u"HTML"_qs, u"PhotoHeight"_qs, 300);
        ini.writeInteger(u"HTML"_qs, u"CategoryIndex"_qs, 1);
        ini.flush();
    }
    MemoryWebsiteSource source;
    static const char* cats[] = {"Lathes",    "Mills",        "Grinders",      "Presses",   "Saws",
                                 "Drills",    "Boring Mills", "Gear Machines", "Welders",   "Compressors",
                                 "Forklifts", "Cranes",       "EDM",           "Shears",    "Press Brakes",
                                 "Punches",   "Rolls",        "Lasers",        "Plasma",    "Inspection",
                                 "Tooling",   "Furnaces",     "Paint Booths",  "Conveyors", "Misc"};
    // Taken from the array itself, so it stays right if names are added; there are 25 here.
    const int catCount = int(std::size(cats));
    for (int c = 0; c < catCount; ++c) {
        // Each category's key is its name lower-cased, without spaces and cut to 8 characters, so
        // "Gear Machines" becomes "gearmach".
        source.cats.insert(QString::fromLatin1(cats[c]),
                           QString::fromLatin1(cats[c]).toLower().remove(u' ').left(8));
    }
    for (int i = 0; i < equipmentCount; ++i) {
        WebEquipment m;
        m.stockNo = u"B%1"_qs.arg(i, 5, 10, QChar(u'0'));
        m.machId = i;
        // Machines are dealt round-robin over the categories, and the subcategory steps through
        // Type 1 to 4 once per full round: i = 30 gives "Drills" (30 % 25 = 5) and "Type 2".
        m.category = QString::fromLatin1(cats[i % catCount]);
        m.subCategory = u"Type %1"_qs.arg((i / catCount) % 4 + 1);
        m.machDescrip = u"%1\" %2 No. %3"_qs.arg(10 + i % 30).arg(m.category).arg(i);
        m.manufacturer = u"Maker %1"_qs.arg(i % 17);
        m.model = u"M-%1"_qs.arg(i % 101);
        m.serialNo = u"SN%1"_qs.arg(100000 + i);
        m.age = QString::number(1970 + i % 50);
        m.condition = u"Good"_qs;
        // Prices run from 5000 up to 5000 + 250 * 399 = 104750 units and repeat every 400
        // machines.
        m.askingPrice = Money::fromUnits(5000 + 250 * (i % 400));
        m.subCatSort = QString::number(i);
        m.indepthDescrip = u"Rebuilt spindle, new ways, tested under power.\r\nInspection welcome."_qs;
        m.equippedWith = u"Chuck, steady rest, coolant, work light"_qs;
        // Only every fifth machine (i % 5 == 0) gets a video link; the rest have an empty string.
        m.youTubeUrl = i % 5 == 0 ? u"https://www.youtube.com/watch?v=bench%1"_qs.arg(i) : QString();
        source.equipment.append(m);
        QList<WebSpec> specs;
        // Eight specs per machine, each value holding a literal '<'.
        for (int k = 0; k < 8; ++k) specs.append({u"Spec %1"_qs.arg(k), u"Value %1 < %2"_qs.arg(k).arg(i)});
        source.specsByStock.insert(m.stockNo, specs);
    }

    ScriptedUi ui;
    WebsiteGenerator gen(home, source, ui);
    t.start();
    // run is called twice on the same generator and home; only the first result is checked for
    // failure, while the second is reported whatever its ok flag.
    const WebsiteRunResult first = gen.run();
    const qint64 firstMs = t.elapsed();
    if (!first.ok) {
        out << "first run failed: " << first.error << "\n";
        return 1;
    }
    t.start();
    const WebsiteRunResult second = gen.run();
    const qint64 secondMs = t.elapsed();

    // Both first-run rows divide by first.thumbnails; the second-run row passes a count of 0, so
    // its per-photo column shows 0.00.
    out << "\n(a) first run: " << first.equipmentPages << " equipment pages, " << first.categoryPages
        << " category pages, " << first.thumbnails << " thumbnails, " << first.reducedCopies
        << " reduced copies\n"
        << row(u"whole run"_qs, firstMs, first.thumbnails) << "\n"
        << row(u"of which pictures"_qs, first.imageMs, first.thumbnails) << "\n"
        << "(b) second run: " << second.equipmentPages << " pages, " << second.thumbnails
        << " pictures made\n"
        << row(u"whole run (goal under 2 s)"_qs, secondMs, 0) << "\n";
    out.flush();

    // (c) the same pictures side by side, each tool writing new files (replacing files costs a
    // flush on ext4 and would not compare like with like).
    const int total = int(photoPaths.size());
    // A value of 0 or below means all photos; otherwise it is capped at the total, for example 300
    // out of 6000.
    const int imSample = imSampleArg <= 0 ? total : std::min(imSampleArg, total);
    const QString cmp = tmp.path() + u"/compare"_qs;
    // Each tool writes into its own folder, so no tool's output replaces another's.
    for (const char* d : {"ours_th", "ours_bg", "im", "vips"})
        QDir().mkpath(cmp + u'/' + QString::fromLatin1(d));

    t.start();
    for (const QString& p : photoPaths) {
        const QString name = QFileInfo(p).fileName();
        // Every photo, not only the sample, is turned into a 150x100 thumbnail named th_ followed
        // by its file name.
        BoxFit::make(p, cmp + u"/ours_th/th_"_qs + name, 150, 100);
    }
    out << "(c) ours done\n";
    out.flush();
    const qint64 oursThumbMs = t.elapsed();
    t.start();
    for (const QString& p : photoPaths) {
        const QString name = QFileInfo(p).fileName();
        BoxFit::make(p, cmp + u"/ours_bg/bg_"_qs + name, 400, 300);
    }
    const qint64 oursReducedMs = t.elapsed();

    // convert is looked for only at this fixed path; when it is absent both times stay -1 and its
    // rows are left out of the report.
    const QString convert = u"/usr/bin/convert"_qs;
    qint64 imThumbMs = -1, imReducedMs = -1;
    if (QFileInfo::exists(convert)) {
        t.start();
        for (int i = 0; i < imSample; ++i) {
            const QString name = QFileInfo(photoPaths[i]).fileName();
            // One process per photo, over the first imSample photos only. The jpeg:size hint lets
            // the decoder shrink on load, "150x100^" scales to cover the box, and the centred
            // -extent crops to exactly 150x100 at quality 90.
            runTool(convert, {u"-define"_qs, u"jpeg:size=300x200"_qs, photoPaths[i], u"-thumbnail"_qs,
                              u"150x100^"_qs, u"-gravity"_qs, u"center"_qs, u"-extent"_qs, u"150x100"_qs,
                              u"-quality"_qs, u"90"_qs, cmp + u"/im/th_"_qs + name});
        }
        imThumbMs = t.elapsed();
        t.start();
        for (int i = 0; i < imSample; ++i) {
            const QString name = QFileInfo(photoPaths[i]).fileName();
            // Same steps for the 400x300 reduced copies, with an 800x600 decoding hint.
            runTool(convert, {u"-define"_qs, u"jpeg:size=800x600"_qs, photoPaths[i], u"-thumbnail"_qs,
                              u"400x300^"_qs, u"-gravity"_qs, u"center"_qs, u"-extent"_qs, u"400x300"_qs,
                              u"-quality"_qs, u"90"_qs, cmp + u"/im/bg_"_qs + name});
        }
        imReducedMs = t.elapsed();
    }

    const QString vips = u"/usr/bin/vipsthumbnail"_qs;
    qint64 vipsThumbMs = -1, vipsReducedMs = -1;
    if (QFileInfo::exists(vips)) {
        t.start();
        // All photos go to a single vipsthumbnail call: -s gives the box, --smartcrop centre crops
        // to it, %s in -o stands for each input's base name, and [Q=90] sets JPEG quality.
        runTool(vips, QStringList{u"-s"_qs, u"150x100"_qs, u"--smartcrop"_qs, u"centre"_qs, u"-o"_qs,
                                  cmp + u"/vips/th_%s.jpg[Q=90]"_qs} +
                          photoPaths);
        vipsThumbMs = t.elapsed();
        t.start();
        runTool(vips, QStringList{u"-s"_qs, u"400x300"_qs, u"--smartcrop"_qs, u"centre"_qs, u"-o"_qs,
                                  cmp + u"/vips/bg_%s.jpg[Q=90]"_qs} +
                          photoPaths);
        vipsReducedMs = t.elapsed();
    }

    // Scales the sampled convert times up to all photos: 300 of 6000 photos gives a factor of 20,
    // and with no photos the factor is 0.
    const double scale = imSample > 0 ? double(total) / imSample : 0;
    const QString imNote =
        imSample < total ? u"(%1 photos run, time scaled to %2)"_qs.arg(imSample).arg(total) : QString();
    out << "\n(c) the same " << total << " photos, one tool after the other\n"
        << "  thumbnails 150x100\n"
        << row(u"Trelvax box fit"_qs, oursThumbMs, total) << "\n";
    if (imThumbMs >= 0)
        out << row(u"ImageMagick convert, one per photo"_qs, qint64(imThumbMs * scale), total, imNote)
            << "\n";
    if (vipsThumbMs >= 0) out << row(u"vipsthumbnail, one process"_qs, vipsThumbMs, total) << "\n";
    out << "  reduced copies 400x300\n" << row(u"Trelvax box fit"_qs, oursReducedMs, total) << "\n";
    if (imReducedMs >= 0)
        out << row(u"ImageMagick convert, one per photo"_qs, qint64(imReducedMs * scale), total, imNote)
            << "\n";
    if (vipsReducedMs >= 0) out << row(u"vipsthumbnail, one process"_qs, vipsReducedMs, total) << "\n";
    if (imThumbMs >= 0) {
        // Sets the whole first run against convert's picture time alone, scaled to all photos;
        // printed only when convert ran.
        out << "\nGoal (a): first run " << secs(firstMs) << " s against ImageMagick's "
            << secs(qint64((imThumbMs + imReducedMs) * scale)) << " s for the same pictures\n";
    }
    out << "Goal (b): second run " << secs(secondMs) << " s for "
        << second.equipmentPages + second.categoryPages + 1 << " pages (goal under 2 s)\n";
    out.flush();
    return 0;
}
