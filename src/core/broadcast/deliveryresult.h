#pragma once

#include <QString>

namespace trelvax {

// Outcome of one recipient's delivery: 0 delivered, a negative code for a local failure at the
// stage named, a positive SMTP reply code when the server refused.
namespace DeliveryResult {
enum Code : int {
    Delivered = 0,
    InvalidDns = -1,  // no such domain, no mail server for it, or a null MX
    TimeOut = -2,     // the server did not answer within the time-out
    OpenFailed = -3,  // no connection, or the session could not be set up (TLS, AUTH)
    RcptFailed = -4,  // also an address that cannot be sent to
    MailFromFailed = -5,
    QuitFailed = -6,
    DataFailed = -7,
    Aborted = -8,
    DnsNotResponding = -9,
};

// The text shown in the Result column.
QString text(int code);
}  // namespace DeliveryResult

// Each "<email>" and then each "<name>" replaced, ignoring letter case. Inserted text is never
// searched again, so a name holding "<name>" stays as it is.
QString personaliseBody(const QString& body, const QString& email, const QString& name);

// "\"name\" <address>", or "<address>" when there is no name: how From and To read.
QString formatMailbox(const QString& name, const QString& email);

}  // namespace trelvax
