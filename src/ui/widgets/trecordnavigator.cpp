/*
 * Builds the record navigator as a row of tool buttons from a fixed table and drives whichever
 * DataView setView() last bound. Each button's object name is its key: a click passes that name to
 * act(), which calls the matching view operation, and button() finds a button by the same name.
 * setView() keeps one set of signal connections, so that current-row, state and reset changes
 * rerun updateButtons(). updateButtons() enables each button from the view's open, editing,
 * modifiable, empty and position state. Delete asks the user through Ui unless the view says it
 * confirms on its own.
 */
#include "trecordnavigator.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

#include "dataview.h"
#include "recordtitle.h"
#include "ui.h"

namespace trelvax {

namespace {
// One table row per button: name is both the button's object name and the key act() dispatches on,
// glyph is its face text and hint is its tooltip.
struct NavButton {
    const char* name;
    const char* glyph;
    const char* hint;
};
// Table order is the left-to-right order of the buttons. Every name looked up with button() must
// appear here, because setPaging() and updateButtons() use the result without a null check.
const NavButton kButtons[] = {
    {"First", "\u21E4", "First record"},
    {"PriorPage", "\u00AB", "Move backward 10 records"},
    {"Prior", "\u25C0", "Prior record"},
    {"Next", "\u25B6", "Next record"},
    {"NextPage", "\u00BB", "Move forward 10 records"},
    {"Last", "\u21E5", "Last record"},
    {"Insert", "+", "Insert record"},
    {"Delete", "\u2212", "Delete record"},
    {"Edit", "\u270E", "Edit record"},
    {"Post", "\u2714", "Post edit"},
    {"Cancel", "\u2716", "Cancel edit"},
    {"Refresh", "\u21BB", "Refresh data"},
};
}  // namespace

TRecordNavigator::TRecordNavigator(Ui& ui, QWidget* parent) : QWidget(parent), m_ui(ui) {
    setObjectName(u"RecordNavigator"_qs);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    for (const NavButton& b : kButtons) {
        auto* t = new QToolButton(this);
        t->setObjectName(QString::fromLatin1(b.name));
        t->setText(QString::fromUtf8(b.glyph));
        t->setToolTip(QString::fromLatin1(b.hint));
        t->setAutoRaise(true);
        t->setMinimumWidth(26);
        // The name is copied into the lambda so that each click reports its own button's name to
        // act().
        const QString name = t->objectName();
        connect(t, &QToolButton::clicked, this, [this, name] { act(name); });
        lay->addWidget(t);
        m_buttons << t;
    }
    lay->addStretch(1);
    // With no view bound yet, updateButtons() finds the view not open, so every button ends
    // disabled.
    setPaging(false);
    updateButtons();
}

void TRecordNavigator::setPaging(bool on) {
    button(u"PriorPage"_qs)->setVisible(on);
    button(u"NextPage"_qs)->setVisible(on);
}

// Linear search by object name; returns nullptr for a name not in the table.
QToolButton* TRecordNavigator::button(const QString& name) const {
    for (QToolButton* b : m_buttons)
        if (b->objectName() == name) return b;
    return nullptr;
}

void TRecordNavigator::setView(DataView* view) {
    // The stored handles remove only the connections made for the previous view, so an earlier
    // view's signals stop triggering updates.
    for (const auto& c : std::as_const(m_connections)) disconnect(c);
    m_connections.clear();
    m_view = view;
    if (view) {
        m_connections << connect(view, &DataView::currentChanged, this, &TRecordNavigator::updateButtons);
        m_connections << connect(view, &DataView::stateChanged, this, &TRecordNavigator::updateButtons);
        m_connections << connect(view, &DataView::reset, this, &TRecordNavigator::updateButtons);
    }
    updateButtons();
}

// Derives every enabled state from the view alone, so it can rerun at any time. A destroyed view
// reads as null through the QPointer and disables everything.
void TRecordNavigator::updateButtons() {
    DataView* v = m_view;
    const bool open = v && v->isOpen();
    const bool editing = open && v->isEditing();
    const bool canModify = open && v->canModify();
    const bool empty = !open || v->isEmpty();
    // Example: with 5 records at position 4, atFirst is false and atLast is true (4 >= 5 - 1).
    // First, Prior and PriorPage are then on, while Next, NextPage and Last are off. An empty or
    // closed view counts as being at both ends.
    const bool atFirst = empty || v->position() <= 0;
    const bool atLast = empty || v->position() >= v->recordCount() - 1;
    button(u"First"_qs)->setEnabled(open && !atFirst);
    button(u"Prior"_qs)->setEnabled(open && !atFirst);
    button(u"PriorPage"_qs)->setEnabled(open && !atFirst);
    button(u"NextPage"_qs)->setEnabled(open && !atLast);
    button(u"Next"_qs)->setEnabled(open && !atLast);
    button(u"Last"_qs)->setEnabled(open && !atLast);
    button(u"Insert"_qs)->setEnabled(canModify);
    // Delete needs a current record. Edit also needs the view not to be editing already, while
    // Post and Cancel need it to be editing.
    button(u"Delete"_qs)->setEnabled(canModify && !empty);
    button(u"Edit"_qs)->setEnabled(canModify && !empty && !editing);
    button(u"Post"_qs)->setEnabled(editing);
    button(u"Cancel"_qs)->setEnabled(editing);
    button(u"Refresh"_qs)->setEnabled(open);
}

// Runs the view operation named by the clicked button; with no view bound, nothing happens at all.
void TRecordNavigator::act(const QString& name) {
    DataView* v = m_view;
    if (!v) return;
    if (name == u"First")
        v->first();
    else if (name == u"Prior")
        v->prior();
    else if (name == u"Next")
        v->next();
    else if (name == u"Last")
        v->last();
    else if (name == u"PriorPage")
        v->moveBy(-10);
    else if (name == u"NextPage")
        v->moveBy(10);
    else if (name == u"Insert")
        v->insert();
    else if (name == u"Delete") {
        // One question, naming the record; a view whose rule asks its own is not asked twice.
        if (v->property("confirmsDelete").toBool() ||
            m_ui.appMessage(deleteQuestion(*v), MsgKind::OkCancel) == MsgButton::Ok)
            v->deleteRecord();
    } else if (name == u"Edit")
        v->edit();
    else if (name == u"Post")
        v->post();
    else if (name == u"Cancel")
        v->cancel();
    else if (name == u"Refresh") {
        // Refresh happens only when checkBrowseMode() returns true; otherwise the view is left as
        // it is.
        if (v->checkBrowseMode()) v->refresh();
    }
    // Button states are recomputed after every action, including a declined delete or refresh,
    // without relying on the view to signal.
    updateButtons();
}

}  // namespace trelvax
