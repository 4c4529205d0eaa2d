#pragma once

#include <QString>

namespace trelvax {

// Text for the XML files the program writes. Database text may hold characters XML 1.0 does not
// allow (control characters, U+FFFE, U+FFFF, lone surrogates); they are dropped so that every
// file stays well-formed. Tab, CR and LF stay.
QString xmlAllowedText(const QString& text);

// The text with the forbidden characters dropped and "&", "<" and ">" written as "&amp;",
// "&lt;" and "&gt;"; quotes and apostrophes stay as they are.
QString xmlEscaped(const QString& text);

// "<![CDATA[" text "]]>". A "]]>" inside the text is split over two sections, and a character
// the Windows code page cannot hold is written between sections as a character reference, so
// that the reader gets the text back unchanged.
QString xmlCdata(const QString& text);

}  // namespace trelvax
