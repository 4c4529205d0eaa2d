// Getting photos as the equipment screen's "Get Photo" does: 20 camera photos of 24 megapixels
// (6000 by 4000), each stored, with its 150 by 100 thumbnail and 400 by 300 reduced copy, side by
// side with ImageMagick's convert doing the same work for each photo in one command (plain, and
// with the decoder hint that lets it decode at a reduced scale). Also prints the longest time the
// window would have waited for a repaint while our import ran.
// Options: --photos N (20), --width W (6000), --height H (4000), --keep.
#include <sys/resource.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include "benchmeasure.h"
#include "demophotos.h"
#include "equipmentphotos.h"
#include "inifile.h"
#include "scriptedui.h"

using namespace trelvax;

namespace {

QTextStream out(stdout);

QString arg(const QStringList& args, const QString& name, const QString& def) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : def;
}

// A camera photo: the demo drawing at full size with sensor noise, so it compresses like one.
QImage cameraPhoto(int w, int h, int variant, QRandomGenerator& rng) {
    QImage img = drawDemoPhoto(u"Vertical Machining Center"_qs, u"V%1"_qs.arg(variant), variant, rng)
                     .scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     .convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int n = int(rng.bounded(13)) - 6;
            const QRgb p = line[x];
            line[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255),
                           qBound(0, qBlue(p) + n, 255));
        }
    }
    return img;
}

// Records how long the work went without letting the window repaint.
class TimedUi : public ScriptedUi {
public:
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    int calls = 0;
    void processEvents() override {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
        ++calls;
    }
};

QString row(const QString& what, qint64 ms, double cpu, int count) {
    return u"    %1 %2 s  %3 ms/photo  cpu %4 s"_qs.arg(what, -46)
        .arg(ms / 1000.0, 7, 'f', 2)
        .arg(count > 0 ? double(ms) / count : 0.0, 7, 'f', 1)
        .arg(cpu / 1000.0, 6, 'f', 2);
}

// Processor time of finished child processes, in ms.
double childCpuMs() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// One convert command per photo: the store copy, the reduced copy and the thumbnail.
bool convertOne(const QString& convert, const QString& src, const QString& dir, int i, bool hint) {
    if (!QFile::copy(src, dir + u"/P%1.jpg"_qs.arg(i))) return false;
    QStringList a;
    if (hint) a << u"-define"_qs << u"jpeg:size=800x600"_qs;
    a << src << u"("_qs << u"+clone"_qs << u"-resize"_qs << u"400x300"_qs << u"-background"_qs << u"white"_qs
      << u"-gravity"_qs << u"center"_qs << u"-extent"_qs << u"400x300"_qs << u"-quality"_qs << u"90"_qs
      << u"-write"_qs << dir + u"/bg_P%1.jpg"_qs.arg(i) << u"+delete"_qs << u")"_qs << u"-resize"_qs
      << u"150x100"_qs << u"-background"_qs << u"white"_qs << u"-gravity"_qs << u"center"_qs << u"-extent"_qs
      << u"150x100"_qs << u"-quality"_qs << u"90"_qs << dir + u"/th_P%1.jpg"_qs.arg(i);
    return QProcess::execute(convert, a) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = arg(args, u"--photos"_qs, u"20"_qs).toInt();
    const int w = arg(args, u"--width"_qs, u"6000"_qs).toInt();
    const int h = arg(args, u"--height"_qs, u"4000"_qs).toInt();
    QTemporaryDir tmp;
    tmp.setAutoRemove(!args.contains(u"--keep"_qs));
    const QString root = tmp.path();
    QDir().mkpath(root + u"/in"_qs);

    out << "Get Photo: " << count << " photos of " << w << " by " << h << " ("
        << (qint64(w) * h / 100000) / 10.0 << " MP), thumbnail 150x100 and reduced copy 400x300; "
        << QThread::idealThreadCount() << " processors" << Qt::endl;
    QRandomGenerator rng(20261213);
    QStringList files;
    {
        QElapsedTimer t;
        t.start();
        const QImage a = cameraPhoto(w, h, 0, rng), b = cameraPhoto(w, h, 1, rng);
        for (int i = 0; i < count; ++i) {
            const QString f = root + u"/in/camera%1.jpg"_qs.arg(i + 1, 2, 10, QLatin1Char('0'));
            if (!(i % 2 ? b : a).save(f, "JPEG", 92)) {
                out << "cannot write " << f << Qt::endl;
                return 1;
            }
            files << f;
        }
        out << "  photos made in " << t.elapsed() / 1000.0 << " s, " << QFileInfo(files.first()).size() / 1024
            << " KB each" << Qt::endl;
    }

    auto ours = [&](const QString& name) {
        const Home home(root + u"/"_qs + name);
        QDir().mkpath(home.dir());
        IniFile ini(home.settingsPath());
        ini.writeString(u"HTML"_qs, u"Photos"_qs, QString::number(std::min(99, count)));
        ini.writeFlag(u"HTML"_qs, u"ReducePhotos"_qs, true);
        const EquipmentPhotos photos(home, u"V100"_qs, PhotoOptions::read(home));
        TimedUi ui;
        const double cpu0 = bench::cpuMs();
        ui.clock.start();
        const int taken = photos.importFiles(0, files, ui);
        const qint64 ms = ui.clock.elapsed();
        const double cpu = bench::cpuMs() - cpu0;
        ui.processEvents();
        out << row(u"Trelvax import (worker threads)"_qs, ms, cpu, count) << "  " << taken
            << " taken; longest wait for a repaint " << ui.longest << " ms (" << ui.calls << " repaints)"
            << Qt::endl;
        for (const QString& e : ui.texts()) out << "      message: " << e << Qt::endl;
    };
    ours(u"trelvax"_qs);

    const QString convert = u"/usr/bin/convert"_qs;
    if (!QFile::exists(convert)) {
        out << "    " << convert << " is not installed (Debian package imagemagick); no comparison"
            << Qt::endl;
        return 0;
    }
    for (bool hint : {false, true}) {
        const QString dir = root + (hint ? u"/im_hint"_qs : u"/im"_qs);
        QDir().mkpath(dir);
        QElapsedTimer t;
        t.start();
        const double cpu0 = childCpuMs();
        bool ok = true;
        for (int i = 0; i < count && ok; ++i) ok = convertOne(convert, files[i], dir, i, hint);
        const qint64 ms = t.elapsed();
        out << row(hint ? u"convert, one command a photo, -define jpeg:size"_qs
                        : u"convert, one command a photo"_qs,
                   ms, childCpuMs() - cpu0, count)
            << (ok ? "" : "  (convert failed)") << Qt::endl;
    }
    out << "  (wall clock on a shared machine; cpu is the processor time of the work's own threads or "
           "processes)"
        << Qt::endl;
    return 0;
}
