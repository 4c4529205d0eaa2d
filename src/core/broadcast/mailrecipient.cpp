/*
 * Converts selected contacts into the recipient list, and turns that list into the recipient
 * editor's text and back, with one "e-mail" or "e-mail, name" line per recipient.
 */
#include "mailrecipient.h"

#include <QRegularExpression>

namespace trelvax {

QList<MailRecipient> recipientsFromContacts(const QList<SelectedContact>& contacts) {
    QList<MailRecipient> out;
    for (const SelectedContact& c : contacts) {
        // The comparison is true for both nullopt and true, so only a contact whose flag is
        // explicitly false goes on.
        if (c.noEmail != false) continue;
        const QString email = c.email.trimmed();
        if (email.isEmpty()) continue;
        // First and last name are joined by a blank and trimmed, so a missing half leaves no stray
        // space.
        out.append({email, (c.firstName + u' ' + c.lastName).trimmed()});
    }
    return out;
}

QString recipientListText(const QList<MailRecipient>& list) {
    QStringList lines;
    lines.reserve(list.size());
    for (const MailRecipient& r : list)
        lines.append(r.name.isEmpty() ? r.email : r.email + u", "_qs + r.name);
    return lines.join(u'\n');
}

QList<MailRecipient> parseRecipientList(const QString& text) {
    // CR LF is tried before the lone CR and LF, so a Windows line break counts as one break and
    // not two.
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_qs);
    QStringList lines = text.split(lineBreak);
    // A final line break ends the last line; it does not open another one.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QList<MailRecipient> out;
    out.reserve(lines.size());
    for (const QString& line : lines) {
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            out.append({line.trimmed(), {}});
        else
            out.append({line.left(comma).trimmed(), line.mid(comma + 1, 255).trimmed()});
    }
    return out;
}

}  // namespace trelvax
