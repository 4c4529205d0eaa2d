/*
 * Shows a page's saved filter names in a list and reports which names remain and which one was
 * chosen. The constructor fills the list and makes the dialog the list's event filter, eventFilter
 * removes entries on the Delete key, and pick() reads the final state after exec() returns; ask()
 * joins these steps and drops the result on Cancel.
 */
#include "tselectfilterdlg.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace trelvax {

TSelectFilterDlg::TSelectFilterDlg(const QStringList& names, QWidget* parent) : QDialog(parent) {
    setObjectName(u"SelectFilterDlg"_qs);
    setWindowTitle(u"Select Filter"_qs);
    m_list = new QListWidget(this);
    m_list->setObjectName(u"SelectFilterList"_qs);
    m_list->addItems(names);
    // Preselecting the first row lets OK choose it without a click; an empty list has no current
    // row.
    if (!names.isEmpty()) m_list->setCurrentRow(0);
    m_list->installEventFilter(this);
    auto* hint = new QLabel(u"Press Delete to remove the selected filter."_qs, this);
    hint->setEnabled(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_list, 1);
    lay->addWidget(hint);
    lay->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(320, 300);
}

bool TSelectFilterDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // Deleting the item takes it out of the list; returning true below keeps the key from
        // reaching the list itself.
        delete m_list->currentItem();
        // Nothing is loaded unless a name is chosen again.
        m_list->setCurrentItem(nullptr);
        m_list->clearSelection();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

FilterPick TSelectFilterDlg::pick() const {
    FilterPick p;
    for (int i = 0; i < m_list->count(); ++i) p.kept << m_list->item(i)->text();
    // The current item counts only while it is selected, so after a Delete `kept` holds the
    // remaining names and `selected` stays empty until a name is clicked again.
    if (const QListWidgetItem* item = m_list->currentItem(); item && item->isSelected())
        p.selected = item->text();
    return p;
}

std::optional<FilterPick> TSelectFilterDlg::ask(const QStringList& names, QWidget* parent) {
    TSelectFilterDlg dlg(names, parent);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return dlg.pick();
}

}  // namespace trelvax
