#pragma once

#include <QString>

#include "money.h"

namespace trelvax {

// "$#,###.##": dollar sign, thousands separated by commas, up to two decimals without trailing
// zeros; zero is "$" alone, 0.5 is "$.5", a negative amount "-$1,234.5".
QString formatWebPrice(Money amount);

// A cell of the specifications table: " & < > escaped; empty or a single blank is "&#160;".
QString specCellHtml(const QString& text);

// The text with every double quote character removed (for attribute values).
QString withoutDoubleQuotes(const QString& text);

// Every line break (CR LF, CR or LF) preceded by "<br>".
QString lineBreaksToHtml(const QString& text);

// True when the name can be used as one file or folder name inside the output: not empty when
// required, no path separator, not "." or "..".
bool isPlainFileName(const QString& name, bool allowEmpty = false);

}  // namespace trelvax
