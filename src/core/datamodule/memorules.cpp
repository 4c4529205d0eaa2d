/*
 * Builds the stamp line for memos, places it above or below the note text, and grows
 * space-separated lists within a length limit.
 */
#include "memorules.h"

namespace trelvax {

QString memoStampLine(const QDateTime& now, const QString& user) {
    return now.toString(u"MM/dd/yyyy h:mm:ss AP"_qs) + u" - "_qs + user;
}

QString stampOnTop(const QString& text, const QDateTime& now, const QString& user) {
    return memoStampLine(now, user) + u"\n \n"_qs + text;
}

QString stampAtEnd(const QString& text, const QDateTime& now, const QString& user) {
    if (text.isEmpty()) return memoStampLine(now, user);
    // A newline is added only when the text does not already end with one, so the stamp starts its
    // own line.
    return text + (text.endsWith(u'\n') ? QString() : u"\n"_qs) + memoStampLine(now, user);
}

std::optional<QString> appendToList(const QString& list, const QString& value, int limit) {
    const QString result = list + u' ' + value;
    if (result.size() >= limit) return std::nullopt;
    return result;
}

QString listLimitMessage(int limit) {
    return u"You have exceeded the field size of "_qs + QString::number(limit) +
           u", no changes have been made."_qs;
}

}  // namespace trelvax
