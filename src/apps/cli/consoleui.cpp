/*
 * The command line's Ui: information, warnings and errors go to standard error, and the last two
 * are counted. Questions are answered from the terminal, by --yes, or refused with the negative
 * button, and progress is redrawn in place as a percentage. interactive needs both standard input
 * and standard error to be terminals, so a piped or redirected run never waits for an answer.
 * --quiet silences information, status and progress, but never errors or warnings.
 */
#include "consoleui.h"

#include <unistd.h>
#include <QTextStream>
#include <cstdio>

namespace trelvax {

namespace {
QTextStream& err() {
    static QTextStream s(stderr);
    return s;
}

bool interactive() {
    return isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
}

QString readLine() {
    QTextStream in(stdin);
    return in.readLine().trimmed();
}
}  // namespace

MsgButton ConsoleUi::appMessage(const QString& text, MsgKind kind) {
    switch (kind) {
        case MsgKind::YesNoCancel:
            // Questions are handed to ask; only the other kinds fall through and return Ok.
            return ask(text, MsgIcon::Question, MsgButtons::YesNoCancel);
        case MsgKind::OkCancel:
            return ask(text, MsgIcon::Question, MsgButtons::OkCancel);
        case MsgKind::Error:
            ++m_errors;
            err() << "Error: " << text << Qt::endl;
            break;
        case MsgKind::Warning:
            ++m_warnings;
            err() << "Warning: " << text << Qt::endl;
            break;
        // Any other kind is informational and is dropped under --quiet.
        default:
            if (!m_quiet) err() << text << Qt::endl;
    }
    return MsgButton::Ok;
}

MsgButton ConsoleUi::ask(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& caption) {
    // yes is Yes for the yes/no button sets and Ok otherwise. no is No only for plain YesNo and
    // Cancel otherwise, so a refused YesNoCancel answers Cancel.
    const bool yesNo = buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel;
    const MsgButton yes = yesNo ? MsgButton::Yes : MsgButton::Ok;
    const MsgButton no = buttons == MsgButtons::YesNo ? MsgButton::No : MsgButton::Cancel;
    // An Ok-only question needs no answer: it becomes a message whose kind follows the icon, so it
    // is counted as an error or warning where the icon says so.
    if (buttons == MsgButtons::Ok)
        return appMessage(text, icon == MsgIcon::Error     ? MsgKind::Error
                                : icon == MsgIcon::Warning ? MsgKind::Warning
                                                           : MsgKind::Information);
    if (!caption.isEmpty()) err() << caption << ": ";
    err() << text;
    if (m_assumeYes) {
        // A question that comes back unchanged (a record that stays locked) would otherwise be
        // answered Yes for ever: the third time in a row is answered No.
        m_repeats = text == m_lastQuestion ? m_repeats + 1 : 1;
        m_lastQuestion = text;
        if (m_repeats >= kMaxSameAnswers) {
            err() << " [no: answered Yes twice already]" << Qt::endl;
            return no;
        }
        err() << " [yes]" << Qt::endl;
        return yes;
    }
    if (!interactive()) {
        err() << " [no: nobody to answer; use --yes]" << Qt::endl;
        return no;
    }
    err() << (yesNo ? " [y/N] " : " [o(k)/C(ancel)] ") << Qt::flush;
    const QString a = readLine().toLower();
    if (a.startsWith(u'y') || a.startsWith(u'o')) return yes;
    // Only YesNoCancel can turn an 'n' reply into No; for YesNo the negative button is already No,
    // and any unrecognised reply falls to the negative button.
    if (buttons == MsgButtons::YesNoCancel && a.startsWith(u'n')) return MsgButton::No;
    return no;
}

std::optional<QString> ConsoleUi::inputBox(const QString& caption, const QString& prompt,
                                           const QString& value) {
    // The suggested value is kept under --yes or without a terminal, and an empty reply also keeps
    // it.
    if (!interactive() || m_assumeYes) return value;
    err() << caption << " - " << prompt << " [" << value << "]: " << Qt::flush;
    const QString a = readLine();
    return a.isEmpty() ? value : a;
}

QString ConsoleUi::chooseFile(const FileRequest& request) {
    // Without a terminal no file is chosen, and the empty string is returned.
    if (!interactive()) return {};
    err() << request.title << ": " << Qt::flush;
    return readLine();
}

void ConsoleUi::progressStart(int maximum) {
    m_max = maximum;
    m_pos = 0;
    m_lastPercent = -1;
}

void ConsoleUi::progressStep(int by) {
    m_pos += by;
    showProgress();
}

void ConsoleUi::progressSet(int position) {
    m_pos = position;
    showProgress();
}

void ConsoleUi::progressReset() {
    // A newline ends the redrawn percentage line only if a percentage was printed.
    if (m_lastPercent >= 0 && !m_quiet) err() << Qt::endl;
    m_max = m_pos = 0;
    m_lastPercent = -1;
}

void ConsoleUi::showProgress() {
    if (m_max <= 0 || m_quiet) return;
    // The percentage is computed in 64 bits and capped at 100: position 250 of 1000 gives 25. Only
    // a change in the whole percent redraws the line.
    const int pct = int(qint64(std::min(m_pos, m_max)) * 100 / m_max);
    if (pct == m_lastPercent) return;
    m_lastPercent = pct;
    err() << "\r" << pct << "%" << Qt::flush;
}

void ConsoleUi::status(const QString& text) {
    if (!m_quiet) err() << text << Qt::endl;
}

bool ConsoleUi::openDocument(const QString& pathOrUrl) {
    QTextStream(stdout) << pathOrUrl << Qt::endl;
    return true;
}

int ConsoleUi::messagesOfKind(MsgKind kind) const {
    return kind == MsgKind::Error ? m_errors : kind == MsgKind::Warning ? m_warnings : 0;
}

}  // namespace trelvax
