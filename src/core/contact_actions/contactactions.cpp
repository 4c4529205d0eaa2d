/*
 * Carries out the contact buttons on the current row of the contact table (CustTB). E-mail asks
 * about the no-email flag, hands an encoded mailto link to the desktop and then moves the
 * call-back dates through markContacted. The website is checked before use, a card is written to
 * the session folder and opened, and a dial target is read from a phone field. Every question and
 * warning goes through Ui, so with a scripted Ui the same paths run without dialogs.
 */
#include "contactactions.h"

#include <QDir>
#include <QFile>

#include "contactlinks.h"
#include "safefile.h"
#include "trelvaxdm.h"
#include "ui.h"
#include "vcard.h"

namespace trelvax {

QString ContactActions::addressField(EmailTarget which) {
    switch (which) {
        case EmailTarget::Contact:
            return u"Email"_qs;
        case EmailTarget::Assistant:
            return u"AssistantEmail"_qs;
        case EmailTarget::Secondary:
            return u"A2ndContactEmail"_qs;
    }
    // Reached only for a value outside the enumeration; the other two lookups end the same way.
    return {};
}

QString ContactActions::noEmailField(EmailTarget which) {
    switch (which) {
        case EmailTarget::Contact:
            return u"NoEmail"_qs;
        case EmailTarget::Assistant:
            return u"AssistantNoEmail"_qs;
        case EmailTarget::Secondary:
            return u"A2ndContactNoEmail"_qs;
    }
    return {};
}

QString ContactActions::noEmailQuestion(EmailTarget which) {
    switch (which) {
        case EmailTarget::Contact:
            return u"Contact does not wish to recieve email, continue anyway?"_qs;
        case EmailTarget::Assistant:
            return u"Assistant does not wish to recieve email, continue anyway?"_qs;
        case EmailTarget::Secondary:
            return u"Secondary Contact does not wish to recieve email, continue anyway?"_qs;
    }
    return {};
}

// True without writing when the call-back update is off or there is no contact. Otherwise the
// three steps stop at the first that fails, and that false is the result; with an increment of 14,
// NextContact lands 14 days after LastContact.
bool markContacted(TTrelvaxDM& dm, DataView& contacts, const QDate& today) {
    if (!dm.updateCallback() || contacts.isEmpty()) return true;
    return contacts.setValue(u"LastContact"_qs, today) &&
           contacts.setValue(u"NextContact"_qs, today.addDays(dm.CallbackIncrement())) && contacts.post();
}

bool ContactActions::sendEmail(EmailTarget which, DataView* list, const QDate& today) {
    DataView& cust = m_dm.CustTB();
    // The contact chosen in another listing is the one written to and whose dates move on.
    if (list && list != &cust && !list->isEmpty()) {
        const QVariant id = list->value(u"CustID"_qs);
        // No move when the contact table already sits on that CustID; otherwise it must first
        // reach browse mode and then find the ID, and either failing ends here before anything is
        // asked.
        if (cust.value(u"CustID"_qs) != id && (!cust.checkBrowseMode() || !cust.locate(u"CustID"_qs, id)))
            return false;
    }
    if (cust.isEmpty()) return false;
    // Only an OK goes on; Cancel stops before the mail program is started.
    if (cust.asBool(noEmailField(which)) &&
        m_ui.appMessage(noEmailQuestion(which), MsgKind::OkCancel) != MsgButton::Ok)
        return false;
    // A failed start warns and returns before markContacted, so the dates move only once the mail
    // program was opened.
    if (!m_ui.openDocument(mailLink(cust.asString(addressField(which))).toString(QUrl::FullyEncoded))) {
        m_ui.appMessage(u"No mail program could be started for this address."_qs, MsgKind::Warning);
        return false;
    }
    return markContacted(m_dm, cust, today);
}

QUrl ContactActions::website() {
    const DataView& cust = m_dm.CustTB();
    if (cust.isEmpty()) return {};
    const WebsiteLink link = websiteLink(cust.asString(u"WebsiteURL"_qs));
    if (!link.error.isEmpty()) m_ui.appMessage(link.error, MsgKind::Warning);
    return link.url;
}

QString ContactActions::exportCard() {
    const DataView& cust = m_dm.CustTB();
    if (cust.isEmpty()) return {};
    const QVariantMap record = vcard::contactRecord(cust);
    const QString path = QDir(m_dm.privateDir()).filePath(vcard::fileName(record));
    // A write failure was already reported by exportCards; an open failure is only a warning and
    // the path is still returned, since the file exists.
    if (!exportCards({record}, path)) return {};
    if (!m_ui.openDocument(path))
        m_ui.appMessage(u"The contact was written to "_qs + QDir::toNativeSeparators(path) +
                            u", but no address book program could open it."_qs,
                        MsgKind::Warning);
    return path;
}

bool ContactActions::exportCards(const QList<QVariantMap>& contacts, const QString& path) {
    QString error;
    if (!SafeFile::save(path, vcard::file(contacts), &error)) {
        m_ui.appMessage(u"Unable to write "_qs + QDir::toNativeSeparators(path) + u": "_qs + error,
                        MsgKind::Error);
        return false;
    }
    return true;
}

QList<QVariantMap> ContactActions::listedContacts(const DataView& list) {
    QList<QVariantMap> out;
    // Rows are walked in order and a row counts when its key is in the selection.
    const bool selectedOnly = !list.selection().isEmpty();
    for (int row = 0; row < list.recordCount(); ++row)
        if (!selectedOnly || list.isSelected(list.keyAt(row))) out << vcard::contactRecord(list, row);
    return out;
}

std::optional<DialTarget> ContactActions::dialTarget(PhoneTarget which) {
    const DataView& cust = m_dm.CustTB();
    if (cust.isEmpty()) return std::nullopt;
    const QString number = cust.asString(phoneField(which));
    // A blank number shows an information message and gives nothing to dial.
    if (number.isEmpty()) {
        m_ui.appMessage(blankNumberMessage(which), MsgKind::Information);
        return std::nullopt;
    }
    return DialTarget{dialer::contactName(cust.asString(u"Fname"_qs), cust.asString(u"Lname"_qs)), number};
}

}  // namespace trelvax
