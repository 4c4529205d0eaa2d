/*
 * Makes fixed-size JPEGs, or in-memory images, of a photo fitted into a box. placement decides
 * where the scaled photo sits. The reader is asked for that scaled size so it can shrink while
 * decoding, fitInto pads the result onto a background canvas, and writeJpeg writes it through
 * SafeFile, committing only after the image writer succeeds. makeAll checks every size before it
 * reads the photo, decodes once at the largest drawn size, and writes the targets in order,
 * stopping at the first error.
 */
#include "boxfit.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include "safefile.h"

namespace trelvax {
namespace {

// num / den rounded to the nearest integer, an exact half to the even neighbour.
qint64 divideHalfEven(qint64 num, qint64 den) {
    // Examples: 7/2 gives q 3 with twice equal to den and q odd, so the result is 4; 5/2 stays 2;
    // 8/3 has twice 4 > 3, so the result is 3.
    qint64 q = num / den;
    const qint64 twice = 2 * (num % den);
    if (twice > den || (twice == den && (q % 2) != 0)) ++q;
    return q;
}

QString checkSize(int width, int height) {
    if (width <= 0) return u"Invalid Width"_qs;
    if (height <= 0) return u"Invalid Height"_qs;
    return {};
}

QString writeJpeg(const QImage& image, const QString& path) {
    auto failed = [&](const QString& why) {
        return u"Cannot write "_qs + QDir::toNativeSeparators(path) + u": "_qs + why;
    };
    SafeFile file(path);
    if (!file.open()) return failed(file.errorString());
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(BoxFit::kQuality);
    // A device error is the better reason: the writer only says that it could not write.
    if (!writer.write(image))
        return failed(file.errorString().isEmpty() ? writer.errorString() : file.errorString());
    if (!file.commit()) return failed(file.errorString());
    return {};
}

QImage fitInto(const QImage& decoded, QRect drawn, int width, int height, QColor background) {
    // The decode is used as is when the reader already delivered the drawn size. Otherwise it is
    // stretched to that size, and ignoring the aspect here is harmless because the drawn size
    // already keeps it.
    QImage picture = decoded.size() == drawn.size()
                         ? decoded
                         : decoded.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A picture that exactly covers the box needs no canvas; it is only converted so every result
    // has the same RGB32 format.
    if (drawn == QRect(0, 0, width, height)) return picture.convertToFormat(QImage::Format_RGB32);
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(background);
    QPainter p(&canvas);
    // When the drawn size exceeds the box, its offset is negative and the painter clips the
    // overflow.
    p.drawImage(drawn.topLeft(), picture);
    p.end();
    return canvas;
}

}  // namespace

QRect BoxFit::placement(QSize source, int width, int height) {
    // A zero source dimension counts as 1 to avoid dividing by zero. Example: a 400x300 photo in a
    // 100x100 box is wide, so h = 100*300/400 = 75 and the result is QRect(0, 12, 100, 75), with
    // (100-75)/2 truncated to 12.
    const qint64 sw = qMax(1, source.width()), sh = qMax(1, source.height());
    if (sw > sh) {
        const int h = int(divideHalfEven(qint64(width) * sh, sw));
        return QRect(0, (height - h) / 2, width, h);
    }
    // Square and tall photos fill the height: 300x400 in a 100x100 box gives w 75 and QRect(12, 0,
    // 75, 100).
    const int w = int(divideHalfEven(qint64(height) * sw, sh));
    return QRect((width - w) / 2, 0, w, height);
}

bool BoxFit::isComplete(const QString& path) {
    QFile f(path);
    // Fewer than 4 bytes cannot hold both markers.
    if (!f.open(QIODevice::ReadOnly) || f.size() < 4) return false;
    const QByteArray head = f.read(2);
    if (!f.seek(f.size() - 2)) return false;
    const QByteArray tail = f.read(2);
    // Only the JPEG start-of-image and end-of-image markers are compared, not the data between
    // them.
    return head == QByteArrayView("\xFF\xD8") && tail == QByteArrayView("\xFF\xD9");
}

QString BoxFit::make(const QString& source, const QString& target, int width, int height, QColor background) {
    return makeAll(source, {Target{target, width, height}}, background);
}

QString BoxFit::makeAll(const QString& source, const QList<Target>& targets, QColor background) {
    for (const Target& t : targets) {
        const QString bad = checkSize(t.width, t.height);
        if (!bad.isEmpty()) return bad;
    }
    // An empty list succeeds without opening the source.
    if (targets.isEmpty()) return {};

    QImageReader reader(source, "jpeg");
    const QSize size = reader.size();
    if (!size.isValid()) {
        // read() is called only so that errorString carries the reader's reason.
        reader.read();
        return QDir::toNativeSeparators(source) + u": "_qs + reader.errorString();
    }
    // One decode large enough for every box; smaller boxes are scaled from it.
    QList<QRect> drawn;
    QSize decodeSize(0, 0);
    for (const Target& t : targets) {
        drawn.append(placement(size, t.width, t.height));
        decodeSize = decodeSize.expandedTo(drawn.last().size());
    }
    // Example: a 4:3 photo with boxes of 100x100 and 640x480 draws 100x75 and 640x480, so it
    // decodes once at 640x480 and the thumbnail is scaled down from that decode.
    reader.setScaledSize(decodeSize);
    const QImage decoded = reader.read();
    if (decoded.isNull()) return QDir::toNativeSeparators(source) + u": "_qs + reader.errorString();

    for (qsizetype i = 0; i < targets.size(); ++i) {
        const Target& t = targets[i];
        const QString error = writeJpeg(fitInto(decoded, drawn[i], t.width, t.height, background), t.path);
        if (!error.isEmpty()) return error;
    }
    return {};
}

QImage BoxFit::render(const QString& source, int width, int height, QString* error, QColor background) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return QImage();
    };
    if (const QString bad = checkSize(width, height); !bad.isEmpty()) return fail(bad);
    QImageReader reader(source);
    // Unlike makeAll, which reads only JPEG, render detects the format from the file's content.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid()) return fail(QDir::toNativeSeparators(source) + u": "_qs + reader.errorString());
    const QRect drawn = placement(size, width, height);
    reader.setScaledSize(drawn.size());
    const QImage decoded = reader.read();
    if (decoded.isNull()) return fail(QDir::toNativeSeparators(source) + u": "_qs + reader.errorString());
    return fitInto(decoded, drawn, width, height, background);
}

}  // namespace trelvax
