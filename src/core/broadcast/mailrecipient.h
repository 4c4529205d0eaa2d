#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace trelvax {

// One line of the sender's recipient list.
struct MailRecipient {
    QString email;
    QString name;
    bool operator==(const MailRecipient&) const = default;
};

// A contact picked in the contact listing's selection mode, as the data views deliver it.
struct SelectedContact {
    QString email;
    QString firstName;
    QString lastName;
    std::optional<bool> noEmail;  // nullopt: the field is empty
};

// The recipients of the selected contacts, in selection order: only contacts whose NoEmail is set
// to false (an empty flag counts as not asked, so it is left out too) and that have an address.
QList<MailRecipient> recipientsFromContacts(const QList<SelectedContact>& contacts);

// The list as the recipient editor shows it: "e-mail" or "e-mail, name" per line.
QString recipientListText(const QList<MailRecipient>& list);

// The editor's text back into a list: the address before the first comma, up to 255 characters of
// name after it; an empty line gives an entry with an empty address.
QList<MailRecipient> parseRecipientList(const QString& text);

}  // namespace trelvax
