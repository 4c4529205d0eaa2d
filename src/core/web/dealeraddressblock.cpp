/*
 * Writes the dealer's logo and address as one paragraph through HtmlWriter. The index-page
 * preferences choose which address lines appear.
 */
#include "dealeraddressblock.h"

#include "htmlwriter.h"
#include "websitesettings.h"

namespace trelvax {

void writeDealerAddressBlock(HtmlWriter& w, const WebsiteSettings& s, bool labelNumbers) {
    w.beginParagraph();
    w.lineBreak();
    w.beginLink(s.url);
    w.image(s.url + u"/logo.gif"_qs, u"Machinery"_qs, true);
    w.endLink();
    w.lineBreak();
    const PageAddressPrefs& p = s.indexPrefs;
    auto line = [&](const QString& text) {
        w.text(text);
        w.lineBreak();
    };
    if (p.company) line(s.company);
    if (p.street) line(s.street);
    // Joins the city parts, for example "Springfield, IL 62701".
    if (p.cityLine()) line(s.city + u", "_qs + s.state + u' ' + s.zip);
    if (p.phone) line(labelNumbers ? u"Phone: "_qs + s.phone : s.phone);
    if (p.fax) line(labelNumbers ? u"Fax: "_qs + s.fax : s.fax);
    // The e-mail line is always labelled, whatever labelNumbers says.
    if (p.email) line(u"Email: "_qs + s.email);
    w.endParagraph();
}

}  // namespace trelvax
