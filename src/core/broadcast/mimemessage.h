#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace trelvax {

// One personalised broadcast message in internet mail form: a single quoted-printable part in
// "iso-8859-1", CR LF line ends, every line well under 998 octets. No value can add a header: line
// breaks in names and subjects become blanks, and non-ASCII text is sent as encoded words.
class MimeMessage {
public:
    QString fromName;
    QString fromEmail;  // must have passed normalisedAddress()
    QString toName;
    QString toEmail;  // must have passed normalisedAddress()
    QString subject;
    QString body;
    bool html = false;
    QDateTime date;              // now when not set
    QString messageId;           // made up from a random id and the sender's domain when empty
    QString unsubscribeAddress;  // List-Unsubscribe mail link target; none when empty

    // The whole message (headers, blank line, body), ending with CR LF; not yet dot-stuffed.
    QByteArray toBytes() const;

    // The address in the form it is sent (domain in ASCII), or nothing when it cannot be used in
    // a command or header: no "@", blanks, controls, angle brackets, an empty part, ...
    static std::optional<QString> normalisedAddress(const QString& email);

    // A header value with CR, LF and other control characters turned into blanks.
    static QString oneLine(const QString& value);
    // The header line "Name: value" folded to 78 columns, with encoded words where needed.
    static QByteArray textHeader(const QByteArray& name, const QString& value);
    static QByteArray mailboxHeader(const QByteArray& name, const QString& displayName, const QString& email);
    // The body in the message character set: outside it, HTML gets numeric character references
    // and plain text "?"; line ends become CR LF.
    static QByteArray bodyBytes(const QString& text, bool html);
    static QByteArray quotedPrintable(const QByteArray& crlfText);
    // For the DATA command: lines starting with "." get another one, and the final "." line.
    static QByteArray dotStuffed(const QByteArray& message);
    static QByteArray rfc5322Date(const QDateTime& when);
};

}  // namespace trelvax
