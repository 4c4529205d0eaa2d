/*
 * Turns DeliveryResult codes into the text of the Result column and builds the personalised body
 * and the mailbox strings used for each message.
 */
#include "deliveryresult.h"

namespace trelvax {

QString DeliveryResult::text(int code) {
    switch (code) {
        case Delivered:
            return u"Delivered and available to the recipient!"_qs;
        case InvalidDns:
            return u"Failed: Invalid DNS"_qs;
        case TimeOut:
            return u"Failed: Time Out - Recipient's SMTP Server didn't respond"_qs;
        case OpenFailed:
            return u"Failed: Could not perform the OPEN command"_qs;
        case RcptFailed:
            return u"Failed: Could not perform the RCPT command"_qs;
        case MailFromFailed:
            return u"Failed: Could not perform the MAILFROM command"_qs;
        case QuitFailed:
            return u"Failed: Could not perform the QUIT command"_qs;
        case DataFailed:
            return u"Failed: Could not perform the DATA command"_qs;
        case Aborted:
            return u"Failed: Aborted by user"_qs;
        case DnsNotResponding:
            return u"Failed: DNS Server not responding"_qs;
        // Only the SMTP replies 550, 551, 552 and 554 have their own wording; any other positive
        // code reaches the general server-error text below.
        case 550:
            return u"Failed: Mailbox unavailable"_qs;
        case 551:
            return u"Failed: User not local"_qs;
        case 552:
            return u"Failed: Exceeded storage allocation"_qs;
        case 554:
            return u"Failed: Transaction failed"_qs;
        default:
            break;
    }
    // An unknown negative code such as -12 reads "Failed: Error -12"; an unknown positive code
    // such as 421 is shown as the server's error 421.
    if (code < 0) return u"Failed: Error %1"_qs.arg(code);
    return u"Failed: Recipient's  SMTP server returned error %1"_qs.arg(code);
}

QString personaliseBody(const QString& body, const QString& email, const QString& name) {
    QString out = body;
    // The e-mail placeholder is replaced first and the name second, each across the whole text and
    // in any letter case, so "<EMAIL>" and "<Name>" are replaced too.
    out.replace(u"<email>"_qs, email, Qt::CaseInsensitive);
    out.replace(u"<name>"_qs, name, Qt::CaseInsensitive);
    return out;
}

QString formatMailbox(const QString& name, const QString& email) {
    return name.isEmpty() ? u"<%1>"_qs.arg(email) : u"\"%1\" <%2>"_qs.arg(name, email);
}

}  // namespace trelvax
