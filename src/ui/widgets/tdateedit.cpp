/*
 * A line edit for mm/dd/yyyy text next to a button that opens a calendar popup, kept in step
 * through the text last shown. Typed text is parsed only when editing finishes: unchanged text is
 * ignored, empty text reports a null date, unreadable text reports invalidDate, and a readable
 * date is rewritten in the fixed format before dateEdited is emitted. A click in the calendar sets
 * and reports the date the same way.
 */
#include "tdateedit.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace trelvax {

namespace {
const QString kFormat = u"MM/dd/yyyy"_qs;
}

TDateEdit::TDateEdit(QWidget* parent) : QWidget(parent) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    m_edit = new QLineEdit(this);
    // Digits and slashes only; whether it is a date is checked when the user leaves the box.
    m_edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(u"[0-9]{0,2}/?[0-9]{0,2}/?[0-9]{0,4}"_qs), m_edit));
    m_edit->setPlaceholderText(u"mm/dd/yyyy"_qs);
    // Sized to a full date with one spare character plus 16 pixels, so the box does not stretch
    // with the layout.
    m_edit->setMaximumWidth(m_edit->fontMetrics().horizontalAdvance(u"00/00/00000"_qs) + 16);
    m_button = new QToolButton(this);
    m_button->setText(u"\u25BE"_qs);
    m_button->setToolTip(u"Choose a date"_qs);
    // Clicking the button leaves the keyboard focus in the line edit.
    m_button->setFocusPolicy(Qt::NoFocus);
    lay->addWidget(m_edit);
    lay->addWidget(m_button);
    lay->addStretch(1);
    // Focus given to the widget goes to the line edit.
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::editingFinished, this, &TDateEdit::finished);
    connect(m_button, &QToolButton::clicked, this, &TDateEdit::popUp);
}

QDate TDateEdit::parse(const QString& text) {
    const QString t = text.trimmed();
    // The single-digit form is tried first; both forms accept only four-digit years.
    for (const QString& f : {u"M/d/yyyy"_qs, u"MM/dd/yyyy"_qs}) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid()) return d;
    }
    // Two-digit years are this century.
    const QDate d = QDate::fromString(t, u"M/d/yy"_qs);
    // Qt reads yy as 1900 to 1999, so "1/2/26" parses as 1926-01-02 and the added hundred years
    // make it 2026-01-02.
    return d.isValid() ? d.addYears(100) : QDate();
}

QDate TDateEdit::date() const {
    return parse(m_edit->text());
}

QString TDateEdit::text() const {
    return m_edit->text();
}

void TDateEdit::setDate(const QDate& date) {
    // m_shown is the text last put in the box and is what finished() compares against; the text is
    // only set when it differs, which avoids a needless reset of the box.
    m_shown = date.isValid() ? date.toString(kFormat) : QString();
    if (m_edit->text() != m_shown) m_edit->setText(m_shown);
}

void TDateEdit::setReadOnly(bool on) {
    m_edit->setReadOnly(on);
    m_button->setEnabled(!on);
}

void TDateEdit::finished() {
    const QString t = m_edit->text().trimmed();
    // Leaving the box without changing the shown text emits nothing.
    if (t == m_shown) return;
    if (t.isEmpty()) {
        m_shown.clear();
        Q_EMIT dateEdited(QDate());
        return;
    }
    const QDate d = parse(t);
    // m_shown keeps the last good text, so leaving the same bad text again reports it again.
    if (!d.isValid()) {
        Q_EMIT invalidDate(t);
        return;
    }
    // Rewrites the text in the fixed format and updates m_shown, e.g. "1/2/26" becomes
    // "01/02/2026".
    setDate(d);
    Q_EMIT dateEdited(d);
}

void TDateEdit::popUp() {
    // A Qt::Popup window closes when the user clicks outside it, and WA_DeleteOnClose frees it
    // whichever way it closes.
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(popup);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* cal = new QCalendarWidget(popup);
    cal->setFirstDayOfWeek(Qt::Sunday);
    if (date().isValid()) cal->setSelectedDate(date());
    lay->addWidget(cal);
    connect(cal, &QCalendarWidget::clicked, popup, [this, popup](const QDate& d) {
        popup->close();
        setDate(d);
        Q_EMIT dateEdited(d);
    });
    // Opens just below the widget's left edge.
    popup->move(mapToGlobal(QPoint(0, height())));
    popup->show();
    cal->setFocus();
}

}  // namespace trelvax
