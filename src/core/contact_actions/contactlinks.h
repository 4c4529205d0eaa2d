#pragma once

#include <QString>
#include <QUrl>

namespace trelvax {

// The addresses the contact buttons hand to the desktop, checked first: a stored value is
// outside input and must not make the desktop run anything but a mail program or a browser.

// "mailto:" and the address, encoded so that nothing in it can add headers or a body. An empty
// address gives a message without a recipient.
QUrl mailLink(const QString& address);

struct WebsiteLink {
    QUrl url;       // empty when there is no address or it was refused
    QString error;  // why it was refused, in the user's words; empty otherwise
};

// A contact's website as a web address: "www.example.com" becomes "http://www.example.com";
// only http and https are opened. An address with blanks in it, or of any other kind
// ("javascript:", "file:"), is refused.
WebsiteLink websiteLink(const QString& stored);

}  // namespace trelvax
