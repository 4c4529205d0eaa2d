/*
 * Lets the user pick one advertiser from the publications table. choose() copies each record's
 * code and description into both a list and the combo box in the same order, so a combo index is
 * also an index into that list. accept() refuses to close while nothing is picked, and current()
 * gives the result.
 */
#include "tadlistselectdlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QProgressBar>  // WidgetUi keeps a guarded pointer to one
#include <QVBoxLayout>

#include "trelvaxdm.h"
#include "widgetui.h"

namespace trelvax {

TAdListSelectDlg::TAdListSelectDlg(QWidget* parent, Ui* ui) : QDialog(parent), m_ui(ui) {
    // Without a caller's Ui the dialog makes its own, which the destructor deletes.
    if (!m_ui) m_ui = m_ownUi = new WidgetUi(this);
    setWindowTitle(caption());
    m_pubs = new QComboBox(this);
    m_pubs->setMinimumContentsLength(30);
    auto* form = new QFormLayout;
    form->addRow(u"Advertiser:"_qs, m_pubs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TAdListSelectDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TAdListSelectDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

TAdListSelectDlg::~TAdListSelectDlg() {
    delete m_ownUi;
}

void TAdListSelectDlg::setPublications(const QList<Advertiser>& pubs) {
    m_list = pubs;
    m_pubs->clear();
    for (const Advertiser& a : pubs) m_pubs->addItem(a.code + u"  "_qs + a.description);
    // No advertiser is preselected, so one must be picked before OK succeeds.
    m_pubs->setCurrentIndex(-1);
}

std::optional<Advertiser> TAdListSelectDlg::current() const {
    const int i = m_pubs->currentIndex();
    // Covers index -1, meaning nothing chosen, and any combo entry beyond the stored list.
    if (i < 0 || i >= m_list.size()) return std::nullopt;
    return m_list.at(i);
}

void TAdListSelectDlg::accept() {
    if (!current()) {
        m_ui->appMessage(selectPublicationMessage(), MsgKind::Information);
        return;
    }
    QDialog::accept();
}

std::optional<Advertiser> TAdListSelectDlg::choose(TTrelvaxDM& dm) {
    DataView& pubs = dm.PubsTB();
    // The table is opened here when needed, before its records are read.
    if (!pubs.isOpen()) pubs.open();
    QList<Advertiser> list;
    for (int r = 0; r < pubs.recordCount(); ++r)
        list.append(
            {pubs.valueAt(r, u"PubCode"_qs).toString(), pubs.valueAt(r, u"PubDescription"_qs).toString()});
    setPublications(list);
    if (exec() != QDialog::Accepted) return std::nullopt;
    return current();
}

}  // namespace trelvax
