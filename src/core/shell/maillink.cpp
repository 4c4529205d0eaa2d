/*
 * Builds a mailto link only when the trimmed address matches one plain local@domain pattern;
 * otherwise it returns an empty string.
 */
#include "maillink.h"

#include <QRegularExpression>

namespace trelvax {

QString mailtoLink(const QString& address) {
    static const QRegularExpression plain(
        uR"(^[^\s@?&=,;:<>"'()\[\]\\/%]+@[\p{L}\p{N}.-]+\.[\p{L}\p{N}-]+$)"_qs);
    const QString a = address.trimmed();
    if (!plain.match(a).hasMatch()) return {};
    return u"mailto:"_qs + a;
}

}  // namespace trelvax
