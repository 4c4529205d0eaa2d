/*
 * Implements the Ui interface with Qt widgets. Message calls map the core's MsgKind, MsgIcon and
 * MsgButtons onto a QMessageBox and map the pressed button back to a MsgButton. Boxes and choosers
 * show an arrow cursor while they are open, even inside a busy span. The progress methods drive
 * the optional status-bar bar and let pending non-input events run, and beginBusy and endBusy
 * count nested calls so that only the outermost pair sets and restores the wait cursor.
 */
#include "widgetui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QUrl>

namespace trelvax {

namespace {
QMessageBox::Icon iconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return QMessageBox::Information;
        case MsgIcon::Warning:
            return QMessageBox::Warning;
        case MsgIcon::Error:
            return QMessageBox::Critical;
        case MsgIcon::Question:
            return QMessageBox::Question;
        // MsgIcon::None, and any other value, shows no icon.
        default:
            return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons buttonsOf(MsgButtons b) {
    switch (b) {
        case MsgButtons::Ok:
            return QMessageBox::Ok;
        case MsgButtons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case MsgButtons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case MsgButtons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only when b holds a value outside the four named ones.
    return QMessageBox::Ok;
}

// The normal arrow while a box is up, whatever long job is running underneath.
class ArrowCursor {
public:
    // Pushes onto Qt's override-cursor stack and pops it in the destructor, so a wait cursor from
    // beginBusy comes back once the box closes.
    ArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

MsgButton WidgetUi::appMessage(const QString& text, MsgKind kind) {
    // Each kind becomes an icon and a set of buttons; only YesNoCancel and OkCancel offer more
    // than OK.
    switch (kind) {
        case MsgKind::Information:
            return ask(text, MsgIcon::Information, MsgButtons::Ok);
        case MsgKind::Warning:
            return ask(text, MsgIcon::Warning, MsgButtons::Ok);
        case MsgKind::Error:
            return ask(text, MsgIcon::Error, MsgButtons::Ok);
        case MsgKind::Plain:
            return ask(text, MsgIcon::None, MsgButtons::Ok);
        case MsgKind::YesNoCancel:
            return ask(text, MsgIcon::Question, MsgButtons::YesNoCancel);
        case MsgKind::OkCancel:
            return ask(text, MsgIcon::Question, MsgButtons::OkCancel);
    }
    return MsgButton::Ok;
}

MsgButton WidgetUi::ask(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& caption) {
    // Every box beeps first, the information ones included.
    beep();
    ArrowCursor arrow;
    // A carriage return alone breaks the line, as the messages were written for.
    const QString shown = QString(text).replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n');
    QMessageBox box(iconOf(icon), caption.isEmpty() ? QApplication::applicationName() : caption, shown,
                    buttonsOf(buttons), m_parent);
    switch (box.exec()) {
        case QMessageBox::Cancel:
            return MsgButton::Cancel;
        case QMessageBox::Yes:
            return MsgButton::Yes;
        case QMessageBox::No:
            return MsgButton::No;
        // Any other result becomes Cancel for yes/no boxes and Ok for the rest, so a yes/no caller
        // never reads Ok.
        default:
            return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgButton::Cancel
                                                                                      : MsgButton::Ok;
    }
}

std::optional<QString> WidgetUi::inputBox(const QString& caption, const QString& prompt,
                                          const QString& value) {
    ArrowCursor arrow;
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, value, &ok);
    // A cancelled input dialog gives nullopt, which is distinct from an accepted empty string.
    if (!ok) return std::nullopt;
    return text;
}

QString WidgetUi::chooseFile(const FileRequest& r) {
    ArrowCursor arrow;
    switch (r.mode) {
        case FileRequest::Open:
            return QFileDialog::getOpenFileName(m_parent, r.title, r.directory, r.filter);
        case FileRequest::Directory:
            return QFileDialog::getExistingDirectory(m_parent, r.title, r.directory);
        case FileRequest::Save: {
            QFileDialog dlg(m_parent, r.title, r.directory, r.filter);
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setDefaultSuffix(r.defaultSuffix);
            if (!r.fileName.isEmpty()) dlg.selectFile(r.fileName);
            // A cancelled save dialog returns an empty string, as the open and folder choosers do
            // when cancelled.
            return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
        }
    }
    return {};
}

void WidgetUi::progressStart(int maximum) {
    if (!m_bar) return;
    // A negative maximum is clamped to 0, and a 0 to 0 range makes QProgressBar show a busy
    // indicator instead of a percentage.
    m_bar->setRange(0, std::max(0, maximum));
    m_bar->setValue(0);
    m_bar->show();
}

void WidgetUi::progressStep(int by) {
    // A step never takes the bar past its maximum, and events are still processed when no bar is
    // set.
    if (m_bar) m_bar->setValue(std::min(m_bar->maximum(), m_bar->value() + by));
    processEvents();
}

void WidgetUi::progressSet(int position) {
    if (m_bar) m_bar->setValue(std::min(m_bar->maximum(), position));
    processEvents();
}

void WidgetUi::progressReset() {
    if (m_bar) m_bar->setValue(0);
}

void WidgetUi::beginBusy() {
    // For example, begin, begin, end leaves the count at 1 with the wait cursor still up; the
    // second end restores it.
    if (m_busy++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void WidgetUi::endBusy() {
    // An unmatched endBusy at zero does nothing, so the cursor stack is never popped too far.
    if (m_busy > 0 && --m_busy == 0) QApplication::restoreOverrideCursor();
}

bool WidgetUi::openDocument(const QString& pathOrUrl) {
    // A path that exists on disk becomes a file URL; anything else goes through fromUserInput,
    // which reads a bare host name as a web address.
    const QUrl url =
        QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl::fromUserInput(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

void WidgetUi::beep() {
    QApplication::beep();
}

void WidgetUi::processEvents() {
    // Only non-input events run, so the bar repaints while clicks and keys stay queued during the
    // job.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace trelvax
