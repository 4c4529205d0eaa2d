/*
 * A dialog that shows the broadcast recipient list as free text in one editor, with OK and Cancel
 * buttons. setText fills the editor and text reads it back unchanged, so the caller parses the
 * "e-mail, name" lines.
 */
#include "tmaillist.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace trelvax {

TMailList::TMailList(QWidget* parent) : QDialog(parent) {
    setWindowTitle(u"Recipient List"_qs);
    auto* layout = new QVBoxLayout(this);
    auto* instruction = new QLabel(
        u"Type the recipients below, one per line, e-mail and name separated by a comma, for instance:"_qs);
    instruction->setWordWrap(true);
    layout->addWidget(instruction);
    auto* example = new QLabel(u"john.smith@example.com, John Smith"_qs);
    example->setObjectName(u"Example"_qs);
    layout->addWidget(example);
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(u"Memo1"_qs);
    // No wrapping, so each recipient stays on one visible line, as the one-per-line format
    // expects.
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_memo, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(480, 360);
}

void TMailList::setText(const QString& text) {
    m_memo->setPlainText(text);
}

QString TMailList::text() const {
    return m_memo->toPlainText();
}

}  // namespace trelvax
