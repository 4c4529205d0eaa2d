/*
 * Draws an 800x600 picture of a machine standing in a shop, layer by layer: a wall and floor
 * gradient with a yellow floor line, a painted machine body with a column, a table and a control
 * box with lamps, a shadow, and a nameplate with the stock number and title. Colour and position
 * come from the caller's generator, so a generator seeded the same way gives the same sequence of
 * pictures. `variant` shifts the paint choice, and when it is above zero it adds a "View n"
 * caption in the corner.
 */
#include "demophotos.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace trelvax {

// Each call draws several numbers from `rng`, so the order of calls decides which picture each
// machine gets.
QImage drawDemoPhoto(const QString& title, const QString& stockNo, int variant, QRandomGenerator& rng) {
    const int w = 800, h = 600;
    QImage img(w, h, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Shop wall and concrete floor.
    QLinearGradient wall(0, 0, 0, h * 0.6);
    wall.setColorAt(0, QColor(210, 214, 220));
    wall.setColorAt(1, QColor(170, 176, 184));
    // The wall takes the top 60 percent, rows 0 to 359, and the floor below fills the remaining
    // 240 rows to the bottom.
    p.fillRect(0, 0, w, int(h * 0.6), wall);
    QLinearGradient floor(0, h * 0.6, 0, h);
    floor.setColorAt(0, QColor(128, 128, 122));
    floor.setColorAt(1, QColor(92, 92, 88));
    p.fillRect(0, int(h * 0.6), w, h - int(h * 0.6), floor);
    p.setPen(QPen(QColor(230, 200, 40), 6));
    // The yellow floor stripe sits at 93 percent of the height, row 558.
    p.drawLine(0, int(h * 0.93), w, int(h * 0.93));

    // The machine: a painted body, a column or head, a table and a control box.
    static const QColor paints[] = {QColor(46, 96, 60),  QColor(38, 70, 120), QColor(200, 120, 30),
                                    QColor(90, 96, 104), QColor(160, 40, 36), QColor(220, 220, 214)};
    // `variant` offsets the random paint index; for example a draw of 4 with variant 3 gives (4 +
    // 3) % 6 = 1, the second paint.
    const QColor paint = paints[(rng.bounded(6) + variant) % 6];
    // The body's left edge lies in 140..199, its top in 230..269 and its width in 420..519, so the
    // control box to its right still fits in 800 pixels.
    const int bx = 140 + int(rng.bounded(60)), by = 230 + int(rng.bounded(40));
    const int bw = 420 + int(rng.bounded(100)), bh = 260;
    QLinearGradient body(bx, by, bx + bw, by + bh);
    body.setColorAt(0, paint.lighter(125));
    body.setColorAt(1, paint.darker(140));
    p.setPen(QPen(paint.darker(200), 2));
    p.setBrush(body);
    p.drawRoundedRect(bx, by, bw, bh, 8, 8);
    // The column is the middle third of the body's width and rises 150 pixels above it,
    // overlapping the body by 10 pixels.
    p.drawRoundedRect(bx + bw / 3, by - 150, bw / 3, 160, 6, 6);
    p.setBrush(QColor(60, 60, 64));
    p.drawRect(bx - 30, by + 40, bw + 60, 26);
    p.setBrush(QColor(40, 40, 44));
    // The control box stands 40 pixels to the right of the body, with a green screen near its top.
    p.drawRect(bx + bw + 40, by - 40, 70, 130);
    p.setBrush(QColor(120, 220, 140));
    p.drawRect(bx + bw + 50, by - 28, 50, 30);
    // Six lamps in two rows of three, 16 pixels apart, alternating green and red.
    for (int i = 0; i < 6; ++i) {
        p.setBrush(i % 2 ? QColor(220, 40, 30) : QColor(30, 160, 60));
        p.drawEllipse(QPoint(bx + bw + 60 + (i % 3) * 16, by + 20 + (i / 3) * 22), 5, 5);
    }
    // Shadow under the machine.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QRect(bx - 20, by + bh - 10, bw + 40, 40));

    // Nameplate with the stock number and title.
    p.setBrush(QColor(245, 245, 240));
    p.setPen(QPen(QColor(30, 30, 30), 2));
    // The plate is inset 30 pixels from each side of the body and starts 100 pixels below its top.
    const QRect plate(bx + 30, by + 100, bw - 60, 90);
    p.drawRect(plate);
    QFont f(QStringLiteral("DejaVu Sans"), 20, QFont::Bold);
    p.setFont(f);
    // The stock number gets the top strip of the plate, 40 pixels high (90 - 6 - 44).
    p.drawText(plate.adjusted(10, 6, -10, -44), Qt::AlignLeft | Qt::AlignVCenter, stockNo);
    f.setPointSize(12);
    f.setBold(false);
    p.setFont(f);
    // The title gets the lower strip, from 46 to 84 pixels into the plate, in a smaller regular
    // font kept to a single line.
    p.drawText(plate.adjusted(10, 46, -10, -6), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    if (variant > 0) {
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        p.setPen(QColor(40, 40, 40));
        // `variant` counts from zero, so variant 1 is captioned "View 2".
        p.drawText(QRect(20, 20, 300, 30), Qt::AlignLeft, QStringLiteral("View %1").arg(variant + 1));
    }
    // The painter is ended before returning so that it no longer paints on the image being handed
    // back.
    p.end();
    return img;
}

}  // namespace trelvax
