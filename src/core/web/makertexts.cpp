#include "makertexts.h"

namespace trelvax {

QString MakerTexts::website() {
    return u"https://trelvax.example/"_qs;
}

QString MakerTexts::copyright() {
    return u"Copyright (c) 2026 the Trelvax project"_qs;
}

// Three entries, in the order website, contact, maker; the page skeleton writes each one as its
// own head comment.
QStringList MakerTexts::comments() {
    return {u"Trelvax project website: https://trelvax.example/"_qs,
            u"Trelvax project contact: through the website (no telephone line)"_qs,
            u"Made with Trelvax, inventory software of the Trelvax project"_qs};
}

QString MakerTexts::credit() {
    return u"Inventory pages made with Trelvax - trelvax.example"_qs;
}

QString MakerTexts::cartCreditLine() {
    return u"//                     http://www.nopdesign.com                        ||"_qs;
}

// Five entries, the third being the project line; the mirror listing writes each one as a separate
// HTML comment.
QStringList MakerTexts::mirrorComments() {
    return {u"Trelvax project website: https://trelvax.example/"_qs,
            u"Trelvax project telephone: none, write through the website"_qs, u"Trelvax project"_qs,
            u"Trelvax project address: see the website"_qs, u"Trelvax project city: see the website"_qs};
}

QString MakerTexts::siteMapImage() {
    return u"https://trelvax.example/images/sitemap.gif"_qs;
}

}  // namespace trelvax
