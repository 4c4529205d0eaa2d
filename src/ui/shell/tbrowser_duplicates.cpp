// Tools > Find Duplicate Contacts, and the note in the status bar when a contact just saved looks
// like another one.
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

#include "duplicatewatch.h"
#include "tbrowser.h"
#include "tduplicatesdlg.h"
#include "trelvaxdm.h"

namespace trelvax {

void TBrowser::findDuplicateContacts() {
    TDuplicatesDlg dlg(*m_dm, this);
    // While the modal dialog is open, showing a contact from it switches the main window to the
    // Contacts page.
    connect(&dlg, &TDuplicatesDlg::contactShown, this, [this] { showPage(MainPage::Contacts); });
    dlg.exec();
}

void TBrowser::buildDuplicateNote() {
    // The note is built once and kept hidden in the status bar until a check finds matches.
    // Dismiss only hides it and keeps the noted report.
    auto* note = new QFrame(this);
    note->setObjectName(u"DuplicateNote"_qs);
    note->setStyleSheet(
        u"#DuplicateNote { background: #fff3c4; border: 1px solid #d8b441; border-radius: 3px; }"_qs);
    auto* lay = new QHBoxLayout(note);
    lay->setContentsMargins(6, 0, 2, 0);
    m_duplicateText = new QLabel(note);
    lay->addWidget(m_duplicateText);
    auto* open = new QToolButton(note);
    open->setObjectName(u"ShowDuplicates"_qs);
    open->setText(u"Show Duplicates..."_qs);
    open->setAutoRaise(true);
    lay->addWidget(open);
    auto* dismiss = new QToolButton(note);
    dismiss->setText(u"\u00d7"_qs);
    dismiss->setToolTip(u"Dismiss"_qs);
    dismiss->setAutoRaise(true);
    lay->addWidget(dismiss);
    connect(open, &QToolButton::clicked, this, &TBrowser::showNotedDuplicates);
    connect(dismiss, &QToolButton::clicked, note, &QWidget::hide);
    statusBar()->addWidget(note);
    note->hide();
    m_duplicateNote = note;
    // Whichever screen saved the contact, the contacts view tells.
    m_duplicateWatch = std::make_unique<DuplicateWatch>(*m_dm);
    connect(m_duplicateWatch.get(), &DuplicateWatch::checked, this, &TBrowser::duplicatesChecked);
}

void TBrowser::duplicatesChecked(const ContactCard& contact, const QList<DuplicateMatch>& matches) {
    // A clean check hides the note only when it concerns the contact already noted, so saving some
    // other contact leaves an earlier note in place.
    if (matches.isEmpty()) {
        // The contact was corrected: its note goes.
        if (contact.id == m_notedContact) m_duplicateNote->hide();
        return;
    }
    m_notedContact = contact.id;
    m_notedDuplicates = DuplicateFinder::reportFor(contact, matches);
    const DuplicateMatch& first = matches.first();
    // Only the first match is spelt out. With three matches the text ends "; and 2 more".
    QString text = QStringLiteral("Contact %1 (%2) looks like contact %3 (%4): %5")
                       .arg(contact.id)
                       .arg(contact.displayName(), QString::number(first.contact.id),
                            first.contact.displayName(), duplicateReasonText(first.reasons));
    if (matches.size() > 1) text += QStringLiteral("; and %1 more").arg(matches.size() - 1);
    m_duplicateText->setText(text);
    m_duplicateNote->show();
}

void TBrowser::showNotedDuplicates() {
    // The dialog opens on the noted report, not on a new search, and the note is hidden once the
    // dialog closes.
    TDuplicatesDlg dlg(*m_dm, m_notedDuplicates, this);
    connect(&dlg, &TDuplicatesDlg::contactShown, this, [this] { showPage(MainPage::Contacts); });
    dlg.exec();
    m_duplicateNote->hide();
}

}  // namespace trelvax
