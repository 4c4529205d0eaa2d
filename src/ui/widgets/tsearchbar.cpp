/*
 * Lets the user search a DataView by typing and choose the index it is ordered by. Typed text goes
 * to search(). That either locates on a fixed field, or turns the text into a key for the chosen
 * index and moves to the nearest row. refreshIndexes() rebuilds the "By:" list from the view's
 * table indexes and selects the view's current order. While it does so, m_filling keeps
 * chooseIndex() from reordering the view.
 */
#include "tsearchbar.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "catalogue.h"
#include "dataview.h"
#include "locator.h"

namespace trelvax {

namespace {
// Clears the search box when it loses the focus.
class ClearOnLeave : public QObject {
public:
    using QObject::QObject;
    // Clears the box on focus-out with the edit's signals blocked, so listeners never see the
    // clear. Returning false lets the focus-out still reach the edit.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            auto* edit = static_cast<QLineEdit*>(o);
            const QSignalBlocker block(edit);
            edit->clear();
        }
        return false;
    }
};
}  // namespace

TSearchBar::TSearchBar(QWidget* parent) : QWidget(parent) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(4, 2, 4, 2);
    auto* searchLabel = new QLabel(u"&Search:"_qs, this);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(u"SearchEdit"_qs);
    m_edit->setPlaceholderText(u"Search for matching text"_qs);
    m_edit->setToolTip(u"Search for matching text"_qs);
    m_edit->setClearButtonEnabled(true);
    m_edit->setMinimumWidth(220);
    // The filter is parented to the edit, so it is deleted along with it.
    m_edit->installEventFilter(new ClearOnLeave(m_edit));
    searchLabel->setBuddy(m_edit);
    // Alt+B is the Broadcast menu's.
    m_byLabel = new QLabel(u"B&y:"_qs, this);
    m_by = new QComboBox(this);
    m_by->setObjectName(u"ByCombo"_qs);
    m_by->setMinimumContentsLength(14);
    m_byLabel->setBuddy(m_by);
    lay->addWidget(searchLabel);
    lay->addWidget(m_edit, 1);
    lay->addSpacing(8);
    lay->addWidget(m_byLabel);
    lay->addWidget(m_by);
    m_extra = new QHBoxLayout;
    m_extra->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(m_extra);
    lay->addStretch(1);
    // textEdited fires only for user edits, so programmatic changes such as the focus-out clear
    // never start a search.
    connect(m_edit, &QLineEdit::textEdited, this, &TSearchBar::search);
    connect(m_by, &QComboBox::activated, this, &TSearchBar::chooseIndex);
}

void TSearchBar::setView(DataView* view) {
    m_view = view;
    refreshIndexes();
}

void TSearchBar::refreshIndexes() {
    m_filling = true;
    m_by->clear();
    if (m_view && m_view->table()) {
        for (const IndexDef& ix : m_view->table()->indexes) {
            // The primary index is listed as PrimaryKey. Each item keeps the index name as its
            // data and shows the caption set for it, or the name itself when none is set.
            const QString name = ix.isPrimary() ? u"PrimaryKey"_qs : ix.name;
            m_by->addItem(m_captions.value(name, name), name);
        }
        // An empty view order means the primary index. Example: the order "datedescsi" selects the
        // item whose data is "DateDescSI", since the match ignores case. With no match, the first
        // item is chosen.
        const QString current = m_view->order().isEmpty() ? u"PrimaryKey"_qs : m_view->order();
        int i = -1;
        for (int k = 0; k < m_by->count() && i < 0; ++k)
            if (m_by->itemData(k).toString().compare(current, Qt::CaseInsensitive) == 0) i = k;
        m_by->setCurrentIndex(i >= 0 ? i : 0);
    }
    m_filling = false;
}

void TSearchBar::setIndexCaptions(const QHash<QString, QString>& captions) {
    m_captions = captions;
    refreshIndexes();
}

void TSearchBar::setFixedField(const QString& field) {
    m_fixedField = field;
    // A non-empty fixed field hides the index chooser and its label; an empty one shows them
    // again.
    m_by->setVisible(field.isEmpty());
    m_byLabel->setVisible(field.isEmpty());
}

void TSearchBar::chooseIndex(int i) {
    // Ignores a selection made while refreshIndexes() fills the list, with no view bound, or with
    // no item chosen.
    if (m_filling || !m_view || i < 0) return;
    // The result of checkBrowseMode() is not checked; the order is set either way.
    m_view->checkBrowseMode();
    m_view->setOrder(m_by->itemData(i).toString());
}

void TSearchBar::search(const QString& text) {
    // Empty text, as after clearing the box, leaves the view where it is.
    if (!m_view || text.isEmpty()) return;
    if (!m_fixedField.isEmpty()) {
        locateFrom(*m_view, m_fixedField, text, 0);
        return;
    }
    const QVariant v = searchValue(*m_view, text);
    // The view moves only when searchValue() gives a valid value for the text.
    if (v.isValid()) m_view->findNearest({v});
}

}  // namespace trelvax
