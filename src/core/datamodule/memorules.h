#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace trelvax {

// The line a memo editor adds for the user: the date and time ("mm/dd/yyyy" and the long time),
// " - " and the logged-in sales person's name.
QString memoStampLine(const QDateTime& now, const QString& user);

// Notes of contacts, activities and wanteds: the stamp and a line holding one blank go on top.
QString stampOnTop(const QString& text, const QDateTime& now, const QString& user);
// Quote notes: the stamp becomes the last line.
QString stampAtEnd(const QString& text, const QDateTime& now, const QString& user);

// The code lists and user fields grow by " " + value. The result is refused (nullopt) when it
// would be limit characters or longer, and the field then stays as it was.
std::optional<QString> appendToList(const QString& list, const QString& value, int limit);
// "You have exceeded the field size of 250, no changes have been made."
QString listLimitMessage(int limit);

}  // namespace trelvax
