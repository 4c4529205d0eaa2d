/*
 * Shows the two contacts of a ContactMergePlan side by side in a five-column table, and the user
 * chooses for each field which value survives. fill rebuilds the heading, the rows and the line
 * about what moves from the removed contact. It runs at construction, when the same-fields box is
 * toggled, and after swap. Each row's combo box writes its choice into m_plan through picked,
 * which repaints that row through showResult. A click on a value cell only moves that combo, so
 * the choices always live in m_plan. accept passes the plan to mergeContacts and closes only when
 * that returns true.
 */
#include "tmergecontactsdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalogue.h"
#include "contactmerge.h"
#include "trelvaxdm.h"

namespace trelvax {

namespace {
// Column positions in the table. ChoiceCol holds a combo box as a cell widget rather than an item.
enum Column { FieldCol, KeepCol, RemoveCol, ChoiceCol, ResultCol };
}  // namespace

// The plan is taken by value and moved in, so the dialog edits its own copy, and the caller reads
// the final choices back through plan().
TMergeContactsDlg::TMergeContactsDlg(TTrelvaxDM& dm, ContactMergePlan plan, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_plan(std::move(plan)) {
    setObjectName(u"TMergeContactsDlg"_qs);
    setWindowTitle(u"Merge Contacts"_qs);
    auto* lay = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    m_heading->setWordWrap(true);
    lay->addWidget(m_heading);
    m_table = new QTableWidget(this);
    m_table->setColumnCount(5);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    // Cells are read-only, so choices change only through the combo boxes or a click on a value
    // cell.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(FieldCol, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(ChoiceCol, QHeaderView::ResizeToContents);
    for (int c : {KeepCol, RemoveCol, ResultCol})
        m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
    // A click on a contact's value takes that value.
    connect(m_table, &QTableWidget::cellClicked, this, [this](int row, int col) {
        // Only the two value columns map to a choice. Combo index 0 is the kept contact and index
        // 1 the removed one, in the order fill adds them.
        if (col != KeepCol && col != RemoveCol) return;
        // The field name is kept in the Field cell's UserRole data because the shown text is a
        // caption from label. Setting the index fires currentIndexChanged, which reaches picked.
        if (QComboBox* box = choice(m_table->item(row, FieldCol)->data(Qt::UserRole).toString()))
            box->setCurrentIndex(col == KeepCol ? 0 : 1);
    });
    lay->addWidget(m_table, 1);
    m_allFields = new QCheckBox(u"Show the fields that are the &same"_qs, this);
    // Toggling rebuilds the whole table, so rows for equal fields come and go; choices survive
    // because they are stored in m_plan, not in the widgets.
    connect(m_allFields, &QCheckBox::toggled, this, &TMergeContactsDlg::fill);
    lay->addWidget(m_allFields);
    m_moves = new QLabel(this);
    m_moves->setWordWrap(true);
    lay->addWidget(m_moves);
    auto* box = new QDialogButtonBox(this);
    // ActionRole keeps this button from closing the dialog; it only reverses which contact stays.
    m_swap = box->addButton(u"Keep the &Other Contact"_qs, QDialogButtonBox::ActionRole);
    m_merge = box->addButton(u"&Merge"_qs, QDialogButtonBox::AcceptRole);
    box->addButton(QDialogButtonBox::Cancel);
    connect(m_swap, &QPushButton::clicked, this, &TMergeContactsDlg::swap);
    // accepted reaches the overridden accept, which can keep the dialog open.
    connect(box, &QDialogButtonBox::accepted, this, &TMergeContactsDlg::accept);
    connect(box, &QDialogButtonBox::rejected, this, &TMergeContactsDlg::reject);
    lay->addWidget(box);
    // fill uses m_heading, m_table, m_allFields and m_moves, so it runs only after all of them
    // exist.
    fill();
    resize(1000, 600);
}

// Caption for a field, tried in order: the fixed table, a contact view caption that differs from
// the field name, then "User " plus the rest of a User field's name ("User5" gives "User 5"), then
// the Customer table's display label.
QString TMergeContactsDlg::label(const QString& field) const {
    static const QHash<QString, QString> words = {{u"AssistantNoEmail"_qs, u"Assistant No Email"_qs},
                                                  {u"A2ndContactNoEmail"_qs, u"2nd Contact No Email"_qs},
                                                  {u"CompID"_qs, u"Company ID"_qs}};
    if (words.contains(field)) return words.value(field);
    // The contact view carries the user fields' captions from the settings.
    if (const ViewColumn* c = m_dm.CustTB().column(field); c && !c->label.isEmpty() && c->label != field)
        return c->label;
    if (field.startsWith(u"User")) return u"User "_qs + field.mid(4);
    return findTable(u"Customer")->field(field)->displayLabel();
}

// Turns a raw value into one-line cell text. Null becomes empty, dates read MM/dd/yyyy and
// booleans read Yes/No. Other text has CRLF folded to LF, is trimmed, and gets " / " for each line
// break, so "a\r\nb\n" shows as "a / b".
QString TMergeContactsDlg::shown(const QString& field, const QVariant& value) const {
    if (value.isNull()) return {};
    switch (findTable(u"Customer")->field(field)->type) {
        case FieldType::Date:
            return value.toDate().toString(u"MM/dd/yyyy"_qs);
        case FieldType::Boolean:
            return value.toBool() ? u"Yes"_qs : u"No"_qs;
        default:
            break;
    }
    QString text = value.toString();
    text.replace(u"\r\n"_qs, u"\n"_qs);
    return text.trimmed().replace(u'\n', u" / "_qs);
}

// Linear search over the rows by the field name in UserRole. It returns null when the field has no
// row, as with an equal field while the same-fields box is unchecked.
QComboBox* TMergeContactsDlg::choice(const QString& field) const {
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (m_table->item(r, FieldCol)->data(Qt::UserRole).toString() == field)
            return qobject_cast<QComboBox*>(m_table->cellWidget(r, ChoiceCol));
    return nullptr;
}

void TMergeContactsDlg::fill() {
    // The ids are turned into text once because they appear in the heading, the column headers,
    // the combo items and the moves line.
    const QString keep = QString::number(m_plan.keepId()), remove = QString::number(m_plan.removeId());
    m_heading->setText(
        QStringLiteral("<b>Contact %1</b> (%2) stays. <b>Contact %3</b> (%4) is merged into it and "
                       "removed. Choose the value that stays where they differ.")
            .arg(keep, ContactMergePlan::describe(m_plan.keepRow()).toHtmlEscaped(), remove,
                 ContactMergePlan::describe(m_plan.removeRow()).toHtmlEscaped()));
    m_table->setHorizontalHeaderLabels(
        {u"Field"_qs, u"Contact "_qs + keep, u"Contact "_qs + remove, u"Keep"_qs, u"Result"_qs});
    // Starting again from zero rows rebuilds everything from m_plan, which is what makes a swap
    // redraw correctly.
    m_table->setRowCount(0);
    for (const QString& field : m_plan.fields()) {
        // Unless the box is checked, only fields where the two contacts differ get a row.
        if (!m_allFields->isChecked() && !m_plan.differs(field)) continue;
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        auto* name = new QTableWidgetItem(label(field));
        name->setData(Qt::UserRole, field);
        m_table->setItem(row, FieldCol, name);
        for (const auto& [col, value] : {std::pair{int(KeepCol), m_plan.keepRow().value(field)},
                                         std::pair{int(RemoveCol), m_plan.removeRow().value(field)}}) {
            auto* item = new QTableWidgetItem(shown(field, value));
            // The tooltip carries the raw value, so text that shown flattened to one line can
            // still be read in full.
            item->setToolTip(value.toString());
            m_table->setItem(row, col, item);
        }
        // The empty Result item must exist before showResult, which writes into it.
        m_table->setItem(row, ResultCol, new QTableWidgetItem);
        auto* box = new QComboBox(m_table);
        // The item order must match Pick's values, because picked casts the index to Pick and the
        // index is set below from int(pick).
        box->addItem(u"Contact "_qs + keep);
        box->addItem(u"Contact "_qs + remove);
        if (m_plan.canJoin(field)) box->addItem(u"Both, joined"_qs);
        // Equal fields get a disabled combo, since there is nothing to choose.
        box->setEnabled(m_plan.differs(field));
        // The index is set before the connect below, so preselecting the plan's pick does not call
        // picked.
        box->setCurrentIndex(int(m_plan.pick(field)));
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, field](int index) { picked(field, index); });
        m_table->setCellWidget(row, ChoiceCol, box);
        showResult(row, field);
    }
    QStringList moving;
    ContactMerge merge(m_dm.database());
    // For each entry that points at the removed contact, pointingAt gives a name and a row count,
    // shown as "<count> <name>" and joined with commas.
    for (const auto& [what, rows] : merge.pointingAt(m_plan.removeId()))
        moving << QStringLiteral("%1 %2").arg(rows).arg(what);
    m_moves->setText((moving.isEmpty()
                          ? QStringLiteral("Nothing else points at contact %1.").arg(remove)
                          : QStringLiteral("Moves to contact %1: %2.").arg(keep, moving.join(u", "_qs))) +
                     u"\nAdded to the notes: "_qs + m_plan.mergeLine(QDate::currentDate()));
}

// Stores the choice in the plan, then refreshes the Result of the row whose UserRole field
// matches, found the same way choice finds it.
void TMergeContactsDlg::picked(const QString& field, int index) {
    m_plan.setPick(field, ContactMergePlan::Pick(index));
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (m_table->item(r, FieldCol)->data(Qt::UserRole).toString() == field) showResult(r, field);
}

void TMergeContactsDlg::showResult(int row, const QString& field) {
    const ContactMergePlan::Pick pick = m_plan.pick(field);
    // The plan computes the surviving value from the current pick; the dialog only displays it.
    const QVariant value = m_plan.value(field);
    m_table->item(row, ResultCol)->setText(shown(field, value));
    m_table->item(row, ResultCol)->setToolTip(value.toString());
    // The value that stays is shown in bold.
    for (int col : {int(KeepCol), int(RemoveCol)}) {
        QFont f = m_table->font();
        // Bold marks where the result comes from: the chosen side, or both sides with Join.
        // Nothing is bold when the two values are equal.
        f.setBold(m_plan.differs(field) && ((col == KeepCol && pick == ContactMergePlan::Pick::Keep) ||
                                            (col == RemoveCol && pick == ContactMergePlan::Pick::Remove) ||
                                            pick == ContactMergePlan::Pick::Join));
        m_table->item(row, col)->setFont(f);
    }
}

void TMergeContactsDlg::swap() {
    // swapped exchanges which contact stays, and fill redraws every row and label under the new
    // ids.
    m_plan = m_plan.swapped();
    fill();
}

void TMergeContactsDlg::accept() {
    // When mergeContacts returns false, the dialog stays open with the current choices.
    if (mergeContacts(m_dm, m_plan)) QDialog::accept();
}

}  // namespace trelvax
