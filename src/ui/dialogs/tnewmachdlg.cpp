/*
 * A chooser over the quote editor's equipment view, with a search bar, a multi-select grid, the
 * current row's specifications and a money summary. Each selection change reaches selectionChanged
 * through a queued connection. That handler reconciles m_chosen with the view's selection by
 * asking the editor to add or drop quote lines, and a refused add clears its row again. m_chosen
 * keeps the choice order, and m_machIds remembers each chosen row's MachID so a deselected row can
 * be released by key. OK stays disabled until something is chosen, and Cancel releases every line
 * taken while the dialog was open.
 */
#include "tnewmachdlg.h"

#include <QBrush>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "dataview.h"
#include "quoteeditor.h"
#include "tboundform.h"
#include "tdatagrid.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"
#include "tsearchbar.h"
#include "ui.h"

namespace trelvax {

namespace {

// Grid columns, paired by position with kTitles, so both lists must keep the same length and
// order.
const QStringList kColumns = {u"StockNo"_qs,     u"Status"_qs,        u"MachDescrip"_qs, u"Category"_qs,
                              u"SubCategory"_qs, u"Manufacturer"_qs,  u"Model"_qs,       u"SerialNo"_qs,
                              u"AskingPrice"_qs, u"PurchasePrice"_qs, u"Location"_qs};
const QStringList kTitles = {u"Stock Number"_qs, u"Status"_qs,         u"Description"_qs, u"Category"_qs,
                             u"Subcategory"_qs,  u"Manufacturer"_qs,   u"Model"_qs,       u"Serial Number"_qs,
                             u"Asking Price"_qs, u"Purchase Price"_qs, u"Location"_qs};

// The money of the current row and the joint-venture share of each amount.
FormSpec summaryFields() {
    // Amounts and their share fields live in two arrays walked in step, so index i pairs an amount
    // with its share.
    const std::pair<const char*, const char*> rows[] = {{"PurchasePrice", "Purchase Price:"},
                                                        {"DeliveryCost", "Delivery Costs:"},
                                                        {"SoldPrice", "Sold Price:"},
                                                        {"JobCosts", "Job Costs:"},
                                                        {"Net", "Net Profit/(Loss):"}};
    const char* const shares[] = {"PPriceOurs", "DelCostsOurs", "SoldPriceOurs", "JobCostsOurs", "NetOurs"};
    FormSpec out;
    // The 5 is the length of both arrays; each amount is followed by its read-only share.
    for (int i = 0; i < 5; ++i) {
        out << FieldSpec::display(QString::fromLatin1(rows[i].first), QString::fromLatin1(rows[i].second));
        out << FieldSpec::display(QString::fromLatin1(shares[i]), u"Our Share:"_qs);
    }
    return out;
}

}  // namespace

TNewMachDlg::TNewMachDlg(QuoteEditor& editor, TTrelvaxDM& dm, const EquipmentHighlight& highlight,
                         QWidget* parent)
    : QDialog(parent), m_editor(editor), m_view(editor.equipment()), m_highlight(highlight) {
    setObjectName(u"NewMachDlg"_qs);
    setWindowTitle(u"Select Equipment"_qs);
    setSizeGripEnabled(true);
    const FormContext context{&dm.ui(), &dm};
    auto* lay = new QVBoxLayout(this);

    m_search = new TSearchBar(this);
    m_search->setObjectName(u"MachSearchBar"_qs);
    // The search bar shows the PrimaryKey index under the caption Equipment ID.
    m_search->setIndexCaptions({{u"PrimaryKey"_qs, u"Equipment ID"_qs}});
    m_search->setView(&m_view);
    lay->addWidget(m_search);
    auto* hint = new QLabel(u"Click the equipment to quote; click a row again to leave it out."_qs, this);
    lay->addWidget(hint);

    auto* split = new QSplitter(Qt::Vertical, this);
    m_grid = new TDataGrid(u"MachGD"_qs, split);
    m_grid->setView(&m_view, kColumns);
    m_grid->setColumnTitles(kTitles);
    m_grid->setFormContext(context);
    QList<FieldSpec> specs;
    for (const QString& c : kColumns)
        if (c != u"Status") specs << FieldSpec::display(c);
    specs << FieldSpec::choices(
        u"Status"_qs, {}, {u"Inventory"_qs, u"Pending Sale"_qs, u"Sold"_qs, u"Available"_qs, u"Brokerage"_qs},
        {u"I"_qs, u"P"_qs, u"S"_qs, u"A"_qs, u"B"_qs});
    m_grid->setColumnSpecs(specs);
    m_grid->resetLayout();  // widths for the status texts
    m_grid->setMultiSelect(true);
    // A click chooses or leaves out one row; the chooser is for picking several.
    m_grid->setSelectionMode(QAbstractItemView::MultiSelection);
    // rowColour returns an invalid colour for rows that are not tinted. These rows then get an
    // empty QVariant, so the grid's default brush applies.
    m_grid->dataModel()->setRowBackground([this](int row) -> QVariant {
        const QColor c = rowColour(row);
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    });
    // Tinted rows get black text, whatever the palette's text colour is.
    m_grid->dataModel()->setRowForeground([this](int row) -> QVariant {
        return rowColour(row).isValid() ? QVariant(QBrush(Qt::black)) : QVariant();
    });

    auto* lower = new QWidget(split);
    auto* ll = new QHBoxLayout(lower);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* specsBox = new QGroupBox(u"Specifications"_qs, lower);
    auto* sl = new QVBoxLayout(specsBox);
    sl->setContentsMargins(2, 2, 2, 2);
    m_specs = new TDataGrid(u"SpecsGD"_qs, specsBox);
    // The specifications grid is bound to the editor's specs view, not to m_view.
    m_specs->setView(&editor.equipmentSpecs(), {u"Specification"_qs, u"Description"_qs});
    m_specs->horizontalHeader()->setStretchLastSection(true);
    sl->addWidget(m_specs);
    ll->addWidget(specsBox, 3);
    auto* summaryBox = new QGroupBox(u"Summary:"_qs, lower);
    auto* ml = new QVBoxLayout(summaryBox);
    ml->setContentsMargins(2, 2, 2, 2);
    // The summary is bound to the same view as the grid, so it follows the current row.
    m_summary = new TBoundForm(m_view, summaryFields(), context, 2, summaryBox);
    ml->addWidget(m_summary);
    ml->addStretch(1);
    ll->addWidget(summaryBox, 2);
    split->addWidget(m_grid);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    m_nav = new TRecordNavigator(dm.ui(), this);
    m_nav->setView(&m_view);
    // Equipment is added and removed on the Equipment page, where its rules run.
    m_nav->button(u"Insert"_qs)->hide();
    m_nav->button(u"Delete"_qs)->hide();
    bottom->addWidget(m_nav, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(u"OkBtn"_qs);
    // Stays disabled until selectionChanged finds at least one chosen row.
    m_ok->setEnabled(false);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"CancelBtn"_qs);
    bottom->addWidget(buttons);
    lay->addLayout(bottom);
    connect(buttons, &QDialogButtonBox::accepted, this, &TNewMachDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TNewMachDlg::reject);

    // Sold equipment moves into the history through the Equipment page's rules, which this list
    // does not run: marking it sold here would leave it in the inventory.
    m_view.events().onFieldChange = [&dm](DataView& v, const QString& field) {
        // Reacts only when Status becomes S; any other field or value passes unchanged. After the
        // message, the old value is written back, which undoes the change.
        if (field.compare(u"Status"_qs, Qt::CaseInsensitive) != 0 || v.asString(u"Status"_qs) != u"S") return;
        dm.ui().appMessage(
            u"Equipment is marked sold on the Equipment page, which moves it into the history."_qs,
            MsgKind::Information);
        v.setValue(u"Status"_qs, v.oldValue(u"Status"_qs));
    };
    // Choices are handled once the grid has finished its own selection work (a question may show).
    m_view.clearSelection();
    // The selection is cleared before this connect, so that clearing reaches no handler and starts
    // empty, matching the empty m_chosen.
    connect(&m_view, &DataView::selectionChanged, this, &TNewMachDlg::selectionChanged, Qt::QueuedConnection);
    resize(1060, 640);
    m_search->searchEdit()->setFocus();
}

QColor TNewMachDlg::rowColour(int row) const {
    // With the highlight off, every row uses the normal colours. Inventory rows (I) are never
    // tinted; P gets the pending colour and every other status, empty included, gets the other
    // colour.
    if (!m_highlight.on) return {};
    const QString status = m_view.valueAt(row, u"Status"_qs).toString();
    if (status == u"I") return {};
    return status == u"P" ? m_highlight.pending : m_highlight.other;
}

void TNewMachDlg::setRowSelected(int row, bool on) {
    // Column 0 together with the Rows flag applies the change to the whole row.
    const QModelIndex idx = m_grid->model()->index(row, 0);
    m_grid->selectionModel()->select(
        idx, (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

void TNewMachDlg::selectionChanged() {
    // Reentry guard. A change that arrives while a pass is running (for example one caused by
    // deselectRow, or one delivered while the editor shows a question) only sets m_again. The loop
    // below then runs another pass instead of nesting.
    if (m_applying) {
        m_again = true;
        return;
    }
    m_applying = true;
    do {
        m_again = false;
        applySelection();
    } while (m_again);
    m_applying = false;
    // OK follows the state left by the last pass.
    m_ok->setEnabled(!m_chosen.isEmpty());
}

void TNewMachDlg::applySelection() {
    const QSet<qint64>& selected = m_view.selection();
    // Drops come first. Walking backwards lets removeAt run without skipping entries, and take
    // both returns the MachID handed back to the editor and forgets the mapping.
    for (qsizetype i = m_chosen.size() - 1; i >= 0; --i) {
        const qint64 key = m_chosen[i];
        if (selected.contains(key)) continue;
        m_editor.deselectEquipment(m_machIds.take(key));
        m_chosen.removeAt(i);
    }
    // New choices in list order (a range chosen at once comes in as one change).
    for (int row = 0; row < m_view.recordCount(); ++row) {
        const qint64 key = m_view.keyAt(row);
        if (!selected.contains(key) || m_chosen.contains(key)) continue;
        // The MachID is read now and stored, so releasing this row later does not depend on
        // finding it in the list again.
        const int machId = m_view.valueAt(row, u"MachID"_qs).toInt();
        // When the editor refuses, the row is cleared again so the grid does not show it as
        // chosen; the resulting selection change is picked up by the m_again loop.
        if (m_editor.selectEquipment(machId)) {
            m_chosen << key;
            m_machIds.insert(key, machId);
        } else {
            deselectRow(key);
        }
    }
}

void TNewMachDlg::deselectRow(qint64 key) {
    // The row is cleared in the view and in the grid's selection model. A row not in the list
    // (rowOfKey below zero) is cleared in the view only.
    m_view.setSelected(key, false);
    const int row = m_view.rowOfKey(key);
    if (row >= 0) setRowSelected(row, false);
}

void TNewMachDlg::accept() {
    // Pending grid edits are committed first so checkBrowseMode sees them. The equipment and specs
    // views must both post before the dialog closes.
    m_grid->finishEditing(true);
    m_specs->finishEditing(true);
    if (!m_view.checkBrowseMode() || !m_editor.equipmentSpecs().checkBrowseMode()) return;
    QDialog::accept();
}

void TNewMachDlg::reject() {
    // Grid edits are dropped rather than committed, then any open record edit on either view is
    // cancelled.
    m_grid->finishEditing(false);
    m_specs->finishEditing(false);
    if (m_view.isEditing()) m_view.cancel();
    DataView& specs = m_editor.equipmentSpecs();
    if (specs.isEditing()) specs.cancel();
    // Nothing chosen: the lines taken so far go again.
    for (qint64 key : std::as_const(m_chosen)) m_editor.deselectEquipment(m_machIds.value(key));
    // Both records are emptied, so nothing chosen outlives the cancel.
    m_chosen.clear();
    m_machIds.clear();
    QDialog::reject();
}

}  // namespace trelvax
