/*
 * A modal text editor for one memo, shown read-only or editable, with the cursor placed by where
 * the memo's stamp sits. edit() builds the dialog, runs it and returns the text only when an
 * editable dialog is accepted.
 */
#include "tmemodlg.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

namespace trelvax {

TMemoDlg::TMemoDlg(const QString& caption, const QString& text, bool readOnly, QWidget* parent,
                   MemoStamp stamp)
    : QDialog(parent) {
    setObjectName(u"MemoDlg"_qs);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    auto* lay = new QVBoxLayout(this);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(u"MemoEdit"_qs);
    m_edit->setPlainText(text);
    m_edit->setReadOnly(readOnly);
    // Tab moves the focus on instead of typing a tab into the memo.
    m_edit->setTabChangesFocus(true);
    lay->addWidget(m_edit, 1);
    auto* buttons = new QDialogButtonBox(
        readOnly ? QDialogButtonBox::Close : QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    lay->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(560, 360);
    // Typing starts after the stamp: on the blank line under a stamp on top, after one at the end.
    QTextCursor c = m_edit->textCursor();
    c.movePosition(QTextCursor::Start);
    // With a stamp on top the cursor goes to the end of the second line; text of a single line
    // leaves it at the start.
    if (!readOnly && stamp == MemoStamp::OnTop && c.movePosition(QTextCursor::NextBlock))
        c.movePosition(QTextCursor::EndOfBlock);
    else if (!readOnly && stamp == MemoStamp::AtEnd)
        c.movePosition(QTextCursor::End);
    m_edit->setTextCursor(c);
}

QString TMemoDlg::text() const {
    return m_edit->toPlainText();
}

std::optional<QString> TMemoDlg::edit(const QString& caption, const QString& text, bool readOnly,
                                      QWidget* parent, MemoStamp stamp) {
    TMemoDlg dlg(caption, text, readOnly, parent, stamp);
    // Read-only text is never returned, so callers get a value only for an accepted edit.
    if (dlg.exec() != QDialog::Accepted || readOnly) return std::nullopt;
    return dlg.text();
}

}  // namespace trelvax
