/*
 * Lists groups of contacts that DuplicateFinder judged to be likely the same person, as a
 * two-level tree: one line per group, with its members under it and the reason each one matched. A
 * dialog made without a report searches once, just after it first shows; one given a report fills
 * from it at once. Merge works on two members of one group, or on a group line with exactly two
 * members: it prepares a ContactMerge plan and runs TMergeContactsDlg, and afterwards takes the
 * removed contact out of the report without searching again. Show Contact locates the contact in
 * CustTB, emits contactShown and closes.
 */
#include "tduplicatesdlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "contactmerge.h"
#include "tmergecontactsdlg.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

namespace {
constexpr int kContactRole = Qt::UserRole;    // the contact's number (0 on a group's line)
// Member lines carry their group's index as well, so a selected pair can be checked for belonging
// to one group.
constexpr int kGroupRole = Qt::UserRole + 1;  // index of the group in the report
}  // namespace

TDuplicatesDlg::TDuplicatesDlg(TTrelvaxDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    build();
}

TDuplicatesDlg::TDuplicatesDlg(TTrelvaxDM& dm, DuplicateReport report, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_report(std::move(report)), m_searched(true) {
    build();
    fill();
}

void TDuplicatesDlg::build() {
    setObjectName(u"TDuplicatesDlg"_qs);
    setWindowTitle(u"Duplicate Contacts"_qs);
    auto* lay = new QVBoxLayout(this);
    m_summary = new QLabel(u"Looking for contacts that are likely the same person..."_qs, this);
    m_summary->setWordWrap(true);
    lay->addWidget(m_summary);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderLabels(
        {u"Contact ID"_qs, u"Name"_qs, u"Company"_qs, u"City"_qs, u"Phone"_qs, u"Email"_qs, u"Why"_qs});
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setAlternatingRowColors(true);
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setStretchLastSection(true);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &TDuplicatesDlg::selectionChanged);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item->data(0, kContactRole).toInt() > 0) showSelected();
    });
    lay->addWidget(m_tree, 1);
    auto* hint = new QLabel(u"Select two contacts of a group (or a group of two) to merge them."_qs, this);
    lay->addWidget(hint);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_merge = box->addButton(u"&Merge..."_qs, QDialogButtonBox::ActionRole);
    m_show = box->addButton(u"&Show Contact"_qs, QDialogButtonBox::ActionRole);
    m_again = box->addButton(u"Search &Again"_qs, QDialogButtonBox::ActionRole);
    connect(m_merge, &QPushButton::clicked, this, &TDuplicatesDlg::mergeSelected);
    connect(m_show, &QPushButton::clicked, this, &TDuplicatesDlg::showSelected);
    connect(m_again, &QPushButton::clicked, this, &TDuplicatesDlg::search);
    connect(box, &QDialogButtonBox::rejected, this, &TDuplicatesDlg::reject);
    lay->addWidget(box);
    resize(1280, 620);
    // Run with nothing selected, so Merge and Show start disabled.
    selectionChanged();
}

void TDuplicatesDlg::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The window appears first; the search shows the hourglass and the progress meanwhile.
    if (!m_searched) {
        // Set before the timer is started, so a later show event does not queue a second search.
        m_searched = true;
        // A zero-delay timer runs the search from the event loop, after the window has appeared.
        QTimer::singleShot(0, this, &TDuplicatesDlg::search);
    }
}

void TDuplicatesDlg::search() {
    // Search Again calls this directly and the whole report is replaced.
    m_searched = true;
    m_report = DuplicateFinder::findAll(m_dm.database(), &m_dm.ui());
    // A failed search still fills the tree, which then shows the "could not be read" summary.
    if (!m_report.ok) m_dm.ui().appMessage(m_report.error, MsgKind::Error);
    fill();
}

void TDuplicatesDlg::fill() {
    // The whole tree is rebuilt from m_report each time, so the current selection is lost.
    m_tree->clear();
    int contacts = 0;
    QList<QTreeWidgetItem*> items;
    for (int g = 0; g < m_report.groups.size(); ++g) {
        const DuplicateGroup& group = m_report.groups[g];
        auto* top = new QTreeWidgetItem;
        top->setText(0, QStringLiteral("Group %1: %2 contacts, %3")
                            .arg(g + 1)
                            .arg(group.members.size())
                            .arg(duplicateReasonText(group.reasons())));
        top->setData(0, kContactRole, 0);
        top->setData(0, kGroupRole, g);
        for (int m = 0; m < group.members.size(); ++m) {
            const ContactCard& c = group.members[m];
            // The phone column takes the first non-blank of phone and mobile; if both are blank it
            // takes altPhone as it stands.
            const QString phone = !c.phone.trimmed().isEmpty()         ? c.phone
                                  : !c.mobilePhone.trimmed().isEmpty() ? c.mobilePhone
                                                                       : c.altPhone;
            auto* item =
                new QTreeWidgetItem(top, {QString::number(c.id), (c.firstName + u' ' + c.lastName).trimmed(),
                                          c.company, c.city, phone, c.email, group.reasonFor(m)});
            // The tooltip holds the full reason, in case the column cuts it off.
            item->setToolTip(6, item->text(6));
            item->setData(0, kContactRole, c.id);
            item->setData(0, kGroupRole, g);
            item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        }
        contacts += int(group.members.size());
        items << top;
    }
    m_tree->addTopLevelItems(items);
    // Spanning is set only after the items are in the tree, because setFirstColumnSpanned does
    // nothing on an item without a tree.
    for (QTreeWidgetItem* top : std::as_const(items)) top->setFirstColumnSpanned(true);
    m_tree->expandAll();
    // Every column but the stretched last one is sized to its contents, and the ID column is kept
    // at least 80 pixels wide.
    for (int c = 0; c < m_tree->columnCount() - 1; ++c) m_tree->resizeColumnToContents(c);
    m_tree->setColumnWidth(0, std::max(m_tree->columnWidth(0), 80));
    QString text;
    // Four cases: the read failed, no contacts were read, no duplicates were found, or counts such
    // as "3 groups of likely duplicates, 7 contacts in them, among 500 contacts."
    if (!m_report.ok)
        text = u"The contacts could not be read."_qs;
    else if (m_report.contactsRead == 0)
        text = u"Contacts that are likely the same person, with the reasons."_qs;
    else if (m_report.groups.isEmpty())
        text = QStringLiteral("No likely duplicates among %1 contacts.").arg(m_report.contactsRead);
    else
        text = QStringLiteral("%1 groups of likely duplicates, %2 contacts in them, among %3 contacts.")
                   .arg(m_report.groups.size())
                   .arg(contacts)
                   .arg(m_report.contactsRead);
    // The note gives how many values were shared too widely to be used for grouping, and the limit
    // that applied.
    if (!m_report.shared.isEmpty())
        text += QStringLiteral(
                    " %1 values shared by more than %2 contacts (a common mailbox or switchboard, say) were "
                    "not used to group them.")
                    .arg(m_report.shared.size())
                    .arg(DuplicateFinder::kSharedLimit);
    m_summary->setText(text);
    selectionChanged();
}

std::optional<std::pair<int, int>> TDuplicatesDlg::selectedPair() const {
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // A single group line is usable only when its group has exactly two members; the pair then
    // keeps the report's member order.
    if (selected.size() == 1 && selected[0]->data(0, kContactRole).toInt() == 0) {
        // For an index out of range, QList::value returns a default group with no members, which
        // gives nullopt.
        const DuplicateGroup& g = m_report.groups.value(selected[0]->data(0, kGroupRole).toInt());
        if (g.members.size() == 2) return std::pair{g.members[0].id, g.members[1].id};
        return std::nullopt;
    }
    if (selected.size() != 2) return std::nullopt;
    const int a = selected[0]->data(0, kContactRole).toInt(), b = selected[1]->data(0, kContactRole).toInt();
    // Both lines must be members (non-zero id) of the same group. The ids come back smaller first,
    // so 42 and 17 give (17, 42).
    if (a == 0 || b == 0 || selected[0]->data(0, kGroupRole) != selected[1]->data(0, kGroupRole))
        return std::nullopt;
    return std::pair{std::min(a, b), std::max(a, b)};
}

void TDuplicatesDlg::selectionChanged() {
    m_merge->setEnabled(selectedPair().has_value());
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // Show needs exactly one member line; a group line has id 0 and does not count.
    m_show->setEnabled(selected.size() == 1 && selected[0]->data(0, kContactRole).toInt() > 0);
}

bool TDuplicatesDlg::mergeSelected() {
    const auto pair = selectedPair();
    if (!pair) return false;
    // A change being typed into one of the two goes in first, so that the merge sees it.
    if (!savePendingEdits(m_dm)) return false;
    QString error;
    ContactMerge merge(m_dm.database());
    std::optional<ContactMergePlan> plan = merge.prepare(pair->first, pair->second, &error);
    if (!plan) {
        m_dm.ui().appMessage(error, MsgKind::Error);
        return false;
    }
    TMergeContactsDlg dlg(m_dm, std::move(*plan), this);
    // Cancelling the merge dialog leaves the report as it was.
    if (dlg.exec() != QDialog::Accepted) return false;
    // Only the contact the plan removes leaves the tree; the contact that is kept stays in its
    // group.
    removeContact(dlg.plan().removeId());
    return true;
}

void TDuplicatesDlg::removeContact(int custId) {
    // Only the first group that holds the contact is changed, because the loop breaks after it.
    for (int g = 0; g < m_report.groups.size(); ++g) {
        DuplicateGroup& group = m_report.groups[g];
        int gone = -1;
        for (int m = 0; m < group.members.size(); ++m)
            if (group.members[m].id == custId) gone = m;
        if (gone < 0) continue;
        group.members.removeAt(gone);
        QList<DuplicateLink> links;
        // Links point at members by position. Links touching the removed member are dropped and
        // higher positions move down by one, so with member 1 gone a link (0,2) becomes (0,1).
        for (DuplicateLink l : std::as_const(group.links)) {
            if (l.a == gone || l.b == gone) continue;
            if (l.a > gone) --l.a;
            if (l.b > gone) --l.b;
            links << l;
        }
        group.links = links;
        // A group left with a single member no longer lists duplicates and is removed from the
        // report.
        if (group.members.size() < 2) m_report.groups.removeAt(g);
        break;
    }
    // fill also runs when the id was not found, redrawing the unchanged report.
    fill();
}

void TDuplicatesDlg::showSelected() {
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (selected.size() != 1) return;
    const int id = selected[0]->data(0, kContactRole).toInt();
    if (id <= 0) return;
    DataView& cust = m_dm.CustTB();
    if (!cust.isOpen()) cust.open();
    // locate moves CustTB to the contact. If the table's current contents do not hold it, nothing
    // is emitted and the dialog stays open.
    if (!cust.locate(u"CustID"_qs, id)) {
        m_dm.ui().appMessage(
            QStringLiteral("Contact %1 is not in the contact list as it is shown now; a filter may hide it.")
                .arg(id),
            MsgKind::Information);
        return;
    }
    Q_EMIT contactShown(id);
    // Closes with Accepted after the signal, so the caller can tell a shown contact from a plain
    // Close.
    accept();
}

}  // namespace trelvax
