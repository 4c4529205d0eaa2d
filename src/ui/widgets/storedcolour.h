#pragma once

#include <QColor>

namespace trelvax {

// Colours are stored as 0x00BBGGRR integers, red in the low byte.
inline QColor fromStored(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
inline int toStored(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

}  // namespace trelvax
