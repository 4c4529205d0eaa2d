#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

#include "dialer.h"

namespace trelvax {

class DataView;
class TTrelvaxDM;
class Ui;

// Which address a "Send an email" button writes to.
enum class EmailTarget { Contact, Assistant, Secondary };

// A number to dial and whom it reaches.
struct DialTarget {
    QString name;    // as the dialer names the contact
    QString number;  // as stored
};

// The contact buttons and pop-up entries over the current contact: e-mail through the desktop's
// mail program, the website, the address-book card and the numbers to dial. Writing an e-mail
// counts as contacting the person (the call-back rule).
class ContactActions {
public:
    ContactActions(TTrelvaxDM& dm, Ui& ui) : m_dm(dm), m_ui(ui) {}

    // The "No Email" question, the mail program on the address, the call-back update. `list` is
    // the listing the contact was chosen in (the all-contacts list in multi-select mode); the
    // contact table then moves to that contact first. False when the user cancelled or the
    // desktop could not open the mail program.
    bool sendEmail(EmailTarget which, DataView* list = nullptr, const QDate& today = QDate::currentDate());

    // The current contact's website, checked. An empty address gives an empty link; a refused
    // one shows why and gives an empty link too.
    QUrl website();

    // The current contact as a card in the session's folder, opened with the desktop's contacts
    // program. The file's path, or empty.
    QString exportCard();
    // Several contacts in one file; reports a file that cannot be written.
    bool exportCards(const QList<QVariantMap>& contacts, const QString& path);
    // The contacts of a listing: its selected rows, or every row when none is selected.
    static QList<QVariantMap> listedContacts(const DataView& list);

    // The number a "Dial this number" button dials, or nothing after "... number is blank!".
    std::optional<DialTarget> dialTarget(PhoneTarget which);

    static QString addressField(EmailTarget which);  // "Email", "AssistantEmail", "A2ndContactEmail"
    static QString noEmailField(EmailTarget which);  // "NoEmail", "AssistantNoEmail", "A2ndContactNoEmail"
    static QString noEmailQuestion(EmailTarget which);

private:
    TTrelvaxDM& m_dm;
    Ui& m_ui;
};

// Writing to or calling a contact counts as contacting them: with the "Callback" "Update"
// setting on, the last contact date becomes today and the next one today plus the call-back
// days, and the contact is saved. False when the save failed.
bool markContacted(TTrelvaxDM& dm, DataView& contacts, const QDate& today = QDate::currentDate());

}  // namespace trelvax
