/*
 * A modal chooser over a data view: a search bar and a read-only grid share the same view, so
 * either one moves the view's cursor, and the row under the cursor is the result when the dialog
 * is accepted. The search box keeps the focus while arrow and page keys step the cursor. OK is
 * enabled only while the view has rows, checked again on each reset of the view and after a row is
 * added.
 */
#include "tlookupdlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dataview.h"
#include "tdatagrid.h"
#include "tsearchbar.h"

namespace trelvax {

namespace {
// Up and down in the search box move through the list, Enter chooses.
class ListKeys : public QObject {
public:
    ListKeys(TDataGrid* grid, QObject* parent) : QObject(parent), m_grid(grid) {}
    // Installed on the search box: consumed keys never reach the line edit, and every other key
    // types into it as usual.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        DataView* v = m_grid->view();
        if (!v) return false;
        switch (k->key()) {
            case Qt::Key_Down:
                v->next();
                return true;
            case Qt::Key_Up:
                v->prior();
                return true;
            case Qt::Key_PageDown:
                // Page keys move ten rows at a time, whatever the grid's visible height.
                v->moveBy(10);
                return true;
            case Qt::Key_PageUp:
                v->moveBy(-10);
                return true;
            default:
                return false;
        }
    }

private:
    TDataGrid* m_grid;
};
}  // namespace

TLookupDlg::TLookupDlg(DataView& source, const QString& caption, const QList<LookupColumn>& columns,
                       QWidget* parent)
    : QDialog(parent), m_source(source) {
    setObjectName(u"LookupDlg"_qs);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    // The view is opened here if the caller has not opened it.
    if (!source.isOpen()) source.open();
    auto* lay = new QVBoxLayout(this);
    m_search = new TSearchBar(this);
    m_search->setObjectName(u"LookupSearchBar"_qs);
    m_search->setView(&source);
    lay->addWidget(m_search);
    m_grid = new TDataGrid(u"LookupGrid"_qs, this);
    // No edit triggers keeps the list read-only, and cell buttons of its columns treat it as not
    // editable.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList fields, titles;
    for (const LookupColumn& c : columns) {
        fields << c.field;
        titles << c.title;
    }
    // Each look-up column gives one field and one title in the same order, as setColumnTitles
    // expects.
    m_grid->setView(&source, fields);
    m_grid->setColumnTitles(titles);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(m_grid, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(u"LookupButtons"_qs);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(u"OkBtn"_qs);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"CancelBtn"_qs);
    lay->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TLookupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &TLookupDlg::accept);
    m_search->searchEdit()->installEventFilter(new ListKeys(m_grid, this));
    // OK stays disabled while there is nothing to choose.
    m_ok->setEnabled(!source.isEmpty());
    connect(&source, &DataView::reset, this, [this] { m_ok->setEnabled(!m_source.isEmpty()); });
    // At least 560 wide, or 140 per column, e.g. five columns give 700 and three give 560.
    resize(std::max(560, int(columns.size()) * 140), 420);
    m_search->searchEdit()->setFocus();
}

void TLookupDlg::addRecordButtons(const QString& newCaption, const QString& editCaption,
                                  std::function<bool(bool)> fn) {
    // The box was given this name in the constructor, which is how it is found here.
    auto* box = findChild<QDialogButtonBox*>(u"LookupButtons"_qs);
    auto* add = box->addButton(newCaption, QDialogButtonBox::ActionRole);
    add->setObjectName(u"NewRecordBtn"_qs);
    auto* edit = box->addButton(editCaption, QDialogButtonBox::ActionRole);
    edit->setObjectName(u"EditRecordBtn"_qs);
    connect(add, &QPushButton::clicked, this, [this, fn] {
        // After a saved new row the grid takes the focus; OK is checked again either way, since
        // adding may have filled an empty list.
        if (fn(true)) m_grid->setFocus();
        m_ok->setEnabled(!m_source.isEmpty());
    });
    connect(edit, &QPushButton::clicked, this, [this, fn] {
        // Editing is refused on an empty list, where there is no row to edit.
        if (!m_source.isEmpty()) fn(false);
    });
}

QPushButton* TLookupDlg::button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

void TLookupDlg::position(const QString& field, const QVariant& value) {
    // An empty current value leaves the cursor where the view had it.
    if (value.isNull() || value.toString().isEmpty()) return;
    m_source.locate(field, value);
}

void TLookupDlg::accept() {
    // Both OK and a double-click end here; with no rows, or when the view cannot return to browse
    // mode, the dialog stays open.
    if (m_source.isEmpty() || !m_source.checkBrowseMode()) return;
    QDialog::accept();
}

}  // namespace trelvax
