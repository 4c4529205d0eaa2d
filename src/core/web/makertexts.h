#pragma once

#include <QString>
#include <QStringList>

namespace trelvax {

// The texts generated pages carry about the software that made them: copyright, comments and
// the credit line. Kept here alone so that they are changed in one place.
struct MakerTexts {
    static QString website();         // the project's web address
    static QString copyright();       // content of the copyright meta element
    static QStringList comments();    // three comment texts: website, contact, maker
    static QString credit();          // the credit line's text
    static QString cartCreditLine();  // the cart script's credit comment ("//" ... "||")
    // Five comment texts of the mirror listing: website, telephone, company, street, city.
    static QStringList mirrorComments();
    static QString siteMapImage();  // the site-map button of the mirror listing and e-mail
};

}  // namespace trelvax
