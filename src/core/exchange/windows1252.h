#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace trelvax {

// The text forms of exchange files: files are read as UTF-8 when they are valid UTF-8 and as
// Windows-1252 otherwise; files for other programs are written in Windows-1252.

// Strict check: no overlong forms, surrogates or code points above U+10FFFF.
bool isValidUtf8(const char* data, qsizetype size);

QString fromWindows1252(const char* data, qsizetype size);
// Characters the code page lacks become '?'.
void appendWindows1252(QByteArray& out, QStringView text);
QByteArray toWindows1252(QStringView text);

}  // namespace trelvax
