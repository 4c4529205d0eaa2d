#pragma once

#include <QString>

namespace trelvax {

// The "mailto:" link of an e-mail button: a new message to one plain address. Anything else in the
// stored address (a second recipient, "?attach=...", a line break) could make the mail program do
// more than open a message, so such an address gives no link.
QString mailtoLink(const QString& address);

}  // namespace trelvax
