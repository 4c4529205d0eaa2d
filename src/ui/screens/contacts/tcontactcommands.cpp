/*
 * Carries out the contact commands of the contacts page for any listing that issues them. Most
 * commands first call follow() to move the shared contact table to the listing's current contact.
 * They then hand the work to ContactActions, DocumentCommands, the dialer, the browser page or the
 * Companies window. The object owns the dialer, made on first use, and a NewContactGuard parented
 * to it; the host provides the data module, the UI, pages and actions.
 */
#include "tcontactcommands.h"

#include <QAction>
#include <QDir>

#include "contactrules.h"
#include "documentcommands.h"
#include "tcompsdlg.h"
#include "tdialerdlg.h"
#include "tpage.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"
#include "vcard.h"
#include "widgetui.h"

namespace trelvax {

// The guard is parented to these commands, so Qt deletes it with them.
TContactCommands::TContactCommands(PageHost& host, QWidget* owner)
    : QObject(owner),
      m_host(host),
      m_owner(owner),
      m_guard(new NewContactGuard(host.dm(), host.ui(), this)) {}

// The destructor is defined here, where TfrmDialer is a complete type, as the unique_ptr member
// requires.
TContactCommands::~TContactCommands() = default;

bool TContactCommands::follow(DataView* list) {
    DataView& cust = m_host.dm().CustTB();
    // With no listing, the contact table's own listing, or an empty listing, nothing moves, and
    // the result only says whether there is a current contact.
    if (!list || list == &cust || list->isEmpty()) return !cust.isEmpty();
    const QVariant id = list->value(u"CustID"_qs);
    if (cust.value(u"CustID"_qs) == id) return true;
    // The table is already on that contact when the CustIDs match, and no edit is posted.
    // Otherwise a pending edit is posted and the CustID is located. For example, a listing on 42
    // and a table on 17 moves the table to 42, unless the post or the locate fails.
    return cust.checkBrowseMode() && cust.locate(u"CustID"_qs, id);
}

void TContactCommands::sendEmail(EmailTarget which, DataView* list) {
    ContactActions(m_host.dm(), m_host.ui()).sendEmail(which, list);
}

void TContactCommands::viewWebsite(DataView* list) {
    if (!follow(list)) return;
    // No address: the browser page opens with an empty address box, ready to type one.
    if (m_host.dm().CustTB().asString(u"WebsiteURL"_qs).trimmed().isEmpty()) {
        m_host.showInBrowser(QString());
        return;
    }
    const QUrl url = ContactActions(m_host.dm(), m_host.ui()).website();
    // An empty URL means the stored address could not be used, so no browser page opens.
    if (url.isEmpty()) return;
    m_host.showInBrowser(url.toString(QUrl::FullyEncoded));
}

void TContactCommands::exportCard(DataView* list) {
    if (!follow(list)) return;
    // Any pending contact edit is posted so the card carries the saved values.
    m_host.dm().CustTB().checkBrowseMode();
    ContactActions(m_host.dm(), m_host.ui()).exportCard();
}

void TContactCommands::exportCards(DataView& list) {
    list.checkBrowseMode();
    const QList<QVariantMap> contacts = ContactActions::listedContacts(list);
    if (contacts.isEmpty()) {
        m_host.ui().appMessage(u"There are no contacts to export."_qs, MsgKind::Information);
        return;
    }
    FileRequest r;
    r.mode = FileRequest::Save;
    r.title = u"Export Contacts To vCard"_qs;
    r.directory = m_host.dm().home().dataDir();
    // One contact gets a file name built from that contact; several share "Contacts.vcf".
    r.fileName = contacts.size() == 1 ? vcard::fileName(contacts.first()) : u"Contacts.vcf"_qs;
    r.filter = u"vCard files (*.vcf);;All files (*)"_qs;
    r.defaultSuffix = u"vcf"_qs;
    const QString path = m_host.ui().chooseFile(r);
    if (path.isEmpty()) return;
    bool ok;
    {
        BusyCursor busy(m_host.ui());
        ok = ContactActions(m_host.dm(), m_host.ui()).exportCards(contacts, path);
    }
    // The message gives the count and the native path, for example "3 contacts written to ...". A
    // failed export shows nothing from here.
    if (ok)
        m_host.ui().appMessage(
            QString::number(contacts.size()) +
                (contacts.size() == 1 ? u" contact written to "_qs : u" contacts written to "_qs) +
                QDir::toNativeSeparators(path),
            MsgKind::Information);
}

void TContactCommands::dial(PhoneTarget which, DataView* list) {
    if (!follow(list)) return;
    const auto target = ContactActions(m_host.dm(), m_host.ui()).dialTarget(which);
    if (target) dialer()->dial(target->name, target->number);
}

TfrmDialer* TContactCommands::dialer() {
    if (!m_dialer)
        m_dialer = std::make_unique<TfrmDialer>(m_host.ui(), nullptr, m_owner ? m_owner->window() : nullptr);
    return m_dialer.get();
}

void TContactCommands::companyOverview() {
    DataView& cust = m_host.dm().CustTB();
    cust.checkBrowseMode();
    TCompsDlg dlg(m_host.dm(), m_host.ui(), m_owner ? m_owner->window() : nullptr);
    // It opens on the contact's company.
    if (!cust.isEmpty() && !cust.isNull(u"CompID"_qs))
        m_host.dm().CompsTB().locate(u"CompID"_qs, cust.value(u"CompID"_qs));
    dlg.exec();
}

void TContactCommands::showInInventory(const QString& stockNo) {
    TTrelvaxDM& dm = m_host.dm();
    // Equipment for sale is in the inventory, not in the history.
    if (dm.historyShown()) m_host.action(act::VSwapHistory)->trigger();
    // The Equipment page is shown even when the stock number is not found.
    if (!showEquipmentInInventory(dm, stockNo))
        m_host.ui().appMessage(u"Stock number "_qs + stockNo + u" is not in the inventory."_qs,
                               MsgKind::Information);
    m_host.showPage(MainPage::Equipment);
    // Its search bar names the order it is in now.
    if (TPage* page = m_host.page(MainPage::Equipment))
        for (TSearchBar* bar : page->findChildren<TSearchBar*>()) bar->refreshIndexes();
}

void TContactCommands::forSaleLetter() {
    TTrelvaxDM& dm = m_host.dm();
    // Nothing happens without a current contact, or while the contact's edit cannot be posted.
    if (dm.CustTB().isEmpty() || !dm.CustTB().checkBrowseMode()) return;
    BusyCursor busy(m_host.ui());
    DocumentCommands(dm, m_host.ui()).forSaleLetter();
}

void TContactCommands::newLetter() {
    TTrelvaxDM& dm = m_host.dm();
    DataView& comm = dm.CommTB();
    // Both tables must leave edit mode and a new communication row must be appended before the
    // letter is made.
    if (dm.CustTB().isEmpty() || !dm.CustTB().checkBrowseMode() || !comm.checkBrowseMode() || !comm.append())
        return;
    BusyCursor busy(m_host.ui());
    // No letter, no row: the user starts again once the template is there.
    if (!DocumentCommands(dm, m_host.ui()).letter() && comm.isInserting()) comm.cancel();
}

void TContactCommands::openLetter() {
    TTrelvaxDM& dm = m_host.dm();
    // With no communication row there is no letter to open.
    if (dm.CommTB().isEmpty()) return;
    BusyCursor busy(m_host.ui());
    DocumentCommands(dm, m_host.ui()).letter();
}

}  // namespace trelvax
