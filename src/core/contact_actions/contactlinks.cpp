#include "contactlinks.h"

#include <QRegularExpression>

namespace trelvax {

QUrl mailLink(const QString& address) {
    // Everything but the address's own characters is encoded: a "?" or "&" stays part of the
    // address instead of starting headers.
    const QByteArray encoded = QUrl::toPercentEncoding(address.trimmed(), "@+,!$'*=_~");
    return QUrl(u"mailto:"_qs + QString::fromLatin1(encoded), QUrl::StrictMode);
}

WebsiteLink websiteLink(const QString& stored) {
    const QString text = stored.trimmed();
    if (text.isEmpty()) return {};
    const auto refuse = [&](const QString& why) {
        return WebsiteLink{QUrl(), u"The website address \""_qs + text + u"\" "_qs + why};
    };
    static const QRegularExpression space(u"\\s"_qs);
    if (text.contains(space)) return refuse(u"has blanks in it and cannot be opened. Please correct it."_qs);
    // A scheme is letters before a colon that is not followed by a port number.
    static const QRegularExpression scheme(u"^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"_qs);
    const auto m = scheme.match(text);
    const QString withScheme = m.hasMatch() ? text : u"http://"_qs + text;
    const QString name = m.hasMatch() ? m.captured(1).toLower() : u"http"_qs;
    if (name != u"http" && name != u"https")
        return refuse(u"is not a web page address (http or https) and is not opened."_qs);
    const QUrl url(withScheme, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return refuse(u"is not a valid web page address."_qs);
    return {url, {}};
}

}  // namespace trelvax
