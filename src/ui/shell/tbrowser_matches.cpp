// The note in the status bar when a machine or an open wanted just saved has matches, and the
// click that shows them.
#include <QFrame>
#include <QHBoxLayout>
#include <QStatusBar>
#include <QToolButton>

#include "matchwatch.h"
#include "tbrowser.h"
#include "tdatagrid.h"
#include "tequipmentpage.h"
#include "trelvaxdm.h"
#include "twantedspage.h"
#include "widgetui.h"

namespace trelvax {

// Builds a hidden status-bar note with two buttons. The text button shows the matches, and the ×
// button only hides the note. MatchWatch watches the data module, and each matched signal passes a
// notice to matchesNoticed.
void TBrowser::buildMatchNote() {
    auto* note = new QFrame(this);
    note->setObjectName(u"MatchNote"_qs);
    note->setStyleSheet(
        u"#MatchNote { background: #e3f1dc; border: 1px solid #7fae6a; border-radius: 3px; }"_qs);
    auto* lay = new QHBoxLayout(note);
    lay->setContentsMargins(2, 0, 2, 0);
    m_matchText = new QToolButton(note);
    m_matchText->setObjectName(u"ShowMatches"_qs);
    m_matchText->setAutoRaise(true);
    m_matchText->setToolTip(u"Show the matches"_qs);
    lay->addWidget(m_matchText);
    auto* dismiss = new QToolButton(note);
    dismiss->setText(u"\u00d7"_qs);
    dismiss->setToolTip(u"Dismiss"_qs);
    dismiss->setAutoRaise(true);
    lay->addWidget(dismiss);
    connect(m_matchText, &QToolButton::clicked, this, &TBrowser::showNotedMatches);
    connect(dismiss, &QToolButton::clicked, note, &QWidget::hide);
    statusBar()->addWidget(note);
    note->hide();
    m_matchNote = note;
    // Whichever screen saved the machine or the wanted, the views tell.
    m_matchWatch = std::make_unique<MatchWatch>(*m_dm);
    connect(m_matchWatch.get(), &MatchWatch::matched, this, &TBrowser::matchesNoticed);
}

// A notice with matches replaces the remembered kind and key, and the shown text. A notice with
// zero matches hides the note only when it is about the same record as the note; a zero for any
// other record leaves the note as it is.
void TBrowser::matchesNoticed(const MatchNotice& notice) {
    if (notice.count == 0) {
        // The record no longer matches what the note said.
        if (notice.kind == m_notedMatchKind && notice.key == m_notedMatchKey) m_matchNote->hide();
        return;
    }
    m_notedMatchKind = notice.kind;
    m_notedMatchKey = notice.key;
    m_matchText->setText(notice.text());
    m_matchNote->show();
}

void TBrowser::showNotedMatches() {
    m_matchNote->hide();
    // Turns Show Matching on, so the matching grid that gets focus below is shown.
    setShowMatching(true);
    if (m_notedMatchKind == MatchNotice::WantedsForEquipment) {
        // History is swapped out first, so the current machine list is the one searched.
        if (m_dm->historyShown()) swapCurrentAndHistory();
        showPage(MainPage::Equipment);
        equipmentPage()->showTab(u"Listing"_qs);
        DataView& m = m_dm->MachTB();
        // For this kind, the first key value is the MachID. When the view is in browse mode and
        // the machine is not in the filtered list, the user is told and nothing gets focus.
        if (m.checkBrowseMode() && !m.locate(u"MachID"_qs, m_notedMatchKey.value(0))) {
            m_ui->appMessage(u"That machine is not in the list shown. Clear the filter to see it."_qs,
                             MsgKind::Information);
            return;
        }
        equipmentPage()->matchingGrid()->setFocus();
        return;
    }
    showPage(MainPage::Wanteds);
    DataView& w = m_dm->WantedTB();
    // A wanted is found by three key values in this order: CustID, Date and Description. The
    // notice's key must hold them in the same order.
    if (w.checkBrowseMode() && !w.locate({u"CustID"_qs, u"Date"_qs, u"Description"_qs}, m_notedMatchKey)) {
        m_ui->appMessage(u"That wanted is not in the list shown. Clear the filter to see it."_qs,
                         MsgKind::Information);
        return;
    }
    wantedsPage()->matchingGrid()->setFocus();
}

}  // namespace trelvax
