/*
 * Shows the listing code that EbayListing::codeText builds for one stock number in a read-only,
 * unwrapped, fixed-width text box. The whole text is selected on opening, so a single copy takes
 * all of it.
 */
#include "tebaydlg.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ebaylisting.h"
#include "home.h"

namespace trelvax {

TeBayDlg::TeBayDlg(const Home& home, const QString& stockNo, QWidget* parent) : QDialog(parent) {
    setObjectName(u"eBayDlg"_qs);
    setWindowTitle(u"eBay Code"_qs);
    setSizeGripEnabled(true);
    auto* lay = new QVBoxLayout(this);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(u"htmlMemo"_qs);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The text is there to be selected and copied; the file stays as it was written.
    m_memo->setReadOnly(true);
    m_memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // When codeText gives no value, the box stays empty and the dialog still opens.
    if (const auto text = EbayListing::codeText(home, stockNo)) m_memo->setPlainText(*text);
    lay->addWidget(m_memo, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"OkBtn"_qs);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    lay->addWidget(buttons);
    resize(760, 520);
    // Centred on the screen.
    if (QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // Focus and select-all come after the text is set, so they cover the full listing.
    m_memo->setFocus();
    m_memo->selectAll();
}

}  // namespace trelvax
