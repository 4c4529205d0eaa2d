#pragma once

#include <QImage>
#include <QRandomGenerator>
#include <QString>

namespace trelvax {

// Draws a plausible photo of a machine (a shop floor, a machine body, its nameplate) so that the
// demo has pictures without shipping any.
QImage drawDemoPhoto(const QString& title, const QString& stockNo, int variant, QRandomGenerator& rng);

}  // namespace trelvax
