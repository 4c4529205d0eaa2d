/*
 * Answers every Ui call without a person. Each message, question, input or file request is
 * recorded and passed to onShown, then answered from its own queue, oldest first, with a fallback
 * once that queue is empty. Progress, status texts and opened documents are only kept in counters
 * and lists for later inspection.
 */
#include "scriptedui.h"

namespace trelvax {

namespace {
// Information, Warning, Error and Plain all fall to the default case and offer OK alone.
MsgButtons buttonsOf(MsgKind kind) {
    switch (kind) {
        case MsgKind::YesNoCancel:
            return MsgButtons::YesNoCancel;
        case MsgKind::OkCancel:
            return MsgButtons::OkCancel;
        default:
            return MsgButtons::Ok;
    }
}

bool offered(MsgButtons buttons, MsgButton b) {
    switch (buttons) {
        case MsgButtons::Ok:
            return b == MsgButton::Ok;
        case MsgButtons::OkCancel:
            return b == MsgButton::Ok || b == MsgButton::Cancel;
        case MsgButtons::YesNo:
            return b == MsgButton::Yes || b == MsgButton::No;
        case MsgButtons::YesNoCancel:
            return b == MsgButton::Yes || b == MsgButton::No || b == MsgButton::Cancel;
    }
    // Reached only for a value outside the four enumerators.
    return false;
}
}  // namespace

QStringList ScriptedUi::texts() const {
    QStringList out;
    for (const Shown& s : m_shown) out << s.text;
    return out;
}

bool ScriptedUi::wasShown(const QString& text) const {
    for (const Shown& s : m_shown)
        if (s.text == text) return true;
    return false;
}

// onShown sees the entry before it is appended, so shown() inside the callback does not yet
// include it.
void ScriptedUi::record(Shown s) {
    if (onShown) onShown(s);
    m_shown << std::move(s);
}

// An OK-only box takes nothing from the queue, so queued answers line up only with real choices. A
// queued answer the box does not offer is used up, warned about and replaced by the fallback: the
// set default if offered, else OK for OK/Cancel and Yes otherwise. With default No, an OK/Cancel
// box gets OK.
MsgButton ScriptedUi::next(MsgButtons buttons) {
    if (buttons == MsgButtons::Ok) return MsgButton::Ok;
    if (!m_buttons.isEmpty()) {
        const MsgButton b = m_buttons.dequeue();
        if (offered(buttons, b)) return b;
        qWarning("ScriptedUi: scripted answer is not one of the offered buttons");
    }
    if (m_default && offered(buttons, *m_default)) return *m_default;
    return (buttons == MsgButtons::OkCancel) ? MsgButton::Ok : MsgButton::Yes;
}

MsgButton ScriptedUi::appMessage(const QString& text, MsgKind kind) {
    record({Shown::Message, text, int(kind), {}});
    return next(buttonsOf(kind));
}

MsgButton ScriptedUi::ask(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& caption) {
    record({Shown::Question, text, int(icon), caption});
    return next(buttons);
}

std::optional<QString> ScriptedUi::inputBox(const QString& caption, const QString& prompt,
                                            const QString& value) {
    record({Shown::Input, prompt, 0, caption});
    // A queued nullopt comes back as a cancel; with the queue empty the proposed value is accepted
    // unchanged.
    if (!m_inputs.isEmpty()) return m_inputs.dequeue();
    return value;
}

QString ScriptedUi::chooseFile(const FileRequest& request) {
    record({Shown::File, request.title, int(request.mode), {}});
    // An empty queue gives the empty path that means cancel.
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

void ScriptedUi::progressStart(int maximum) {
    m_progressMax = maximum;
    m_progressPos = 0;
}

void ScriptedUi::progressStep(int by) {
    m_progressPos += by;
}
void ScriptedUi::progressSet(int position) {
    m_progressPos = position;
}

// The maximum stays; the count lets a test check that a ProgressScope ended.
void ScriptedUi::progressReset() {
    m_progressPos = 0;
    ++m_progressResets;
}

void ScriptedUi::status(const QString& text) {
    m_status << text;
}

bool ScriptedUi::openDocument(const QString& pathOrUrl) {
    m_opened << pathOrUrl;
    return true;
}

}  // namespace trelvax
