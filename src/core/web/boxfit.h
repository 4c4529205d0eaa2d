#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

namespace trelvax {

// Box fit: a JPEG of exactly width by height pixels made from a photo. A wide photo fills the
// width, any other the height; the drawn size is rounded half to even and centred with the
// offset's fraction dropped toward zero; what falls outside the box is cut off, the rest of the
// box is the background colour. Written as a baseline JPEG of quality 90.
//
// The photo is decoded at reduced scale (1/2, 1/4 or 1/8 in the JPEG decoder) when that still
// covers the drawn size, so a thumbnail never decodes the full-size photo.
class BoxFit {
public:
    struct Target {
        QString path;
        int width = 0;
        int height = 0;
    };

    // Where a source of the given size is drawn inside a width by height box.
    static QRect placement(QSize source, int width, int height);

    // Makes target from source; returns an empty string or the error ("Invalid Width",
    // "Invalid Height", or the image reader's or writer's message).
    static QString make(const QString& source, const QString& target, int width, int height,
                        QColor background = Qt::white);
    // Several boxes of one photo from one decode (a thumbnail and a reduced copy).
    static QString makeAll(const QString& source, const QList<Target>& targets,
                           QColor background = Qt::white);

    // The box of a photo in memory, for showing it (a null image and *error when it cannot be read).
    static QImage render(const QString& source, int width, int height, QString* error = nullptr,
                         QColor background = Qt::white);

    // Whether a JPEG made earlier is whole: not empty, and opening and closing as a JPEG does. A
    // file cut short by a full disk or a killed run fails this and is made again.
    static bool isComplete(const QString& path);

    static constexpr int kQuality = 90;
};

}  // namespace trelvax
