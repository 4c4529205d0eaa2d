#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

namespace trelvax {

// An outgoing server that takes the mail for onward delivery, for connections where the provider
// blocks direct delivery. It must offer STARTTLS with a certificate we can verify before any
// password is sent.
struct RelaySettings {
    QString host;  // empty: deliver straight to each recipient's server
    quint16 port = 587;
    QString user;                           // empty: no AUTH
    QString password;                       // asked for each run, never stored
    QList<QSslCertificate> caCertificates;  // trusted in addition to the system's
    bool enabled() const { return !host.isEmpty(); }
};

// What the sender window reads from the settings file when it opens.
struct BroadcastSettings {
    QString senderName;
    QString senderMail;
    QString dns;
    quint16 smtpPort = 25;  // direct delivery; changed only to reach test servers
    RelaySettings relay;

    static BroadcastSettings read(const QString& settingsPath);
};

// The e-mail address shown when the settings file has none.
inline constexpr char16_t kPlaceholderSenderMail[] = u"name@example.com";

}  // namespace trelvax
