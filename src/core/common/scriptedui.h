#pragma once

#include <QList>
#include <QQueue>
#include <functional>

#include "ui.h"

namespace trelvax {

// A Ui that answers from a script and records everything shown: the tests' and the command
// line's stand-in for the user. Unscripted questions get the default answer (the first button:
// OK or Yes) unless a default is set.
class ScriptedUi : public Ui {
public:
    struct Shown {
        enum Type { Message, Question, Input, File } type;
        QString text;
        int kind = 0;  // MsgKind for messages, MsgIcon for questions
        QString caption;
    };

    // Queue answers in the order the questions will come.
    void answer(MsgButton b) { m_buttons.enqueue(b); }
    void answerInput(std::optional<QString> text) { m_inputs.enqueue(std::move(text)); }
    void answerFile(const QString& path) { m_files.enqueue(path); }
    void setDefaultAnswer(std::optional<MsgButton> b) { m_default = b; }

    // Called for every message and question as it is shown (the CLI prints them).
    std::function<void(const Shown&)> onShown;

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    bool wasShown(const QString& text) const;
    void clear() { m_shown.clear(); }
    int busyDepth() const { return m_busy; }
    int progressMax() const { return m_progressMax; }
    int progressPosition() const { return m_progressPos; }
    int progressResets() const { return m_progressResets; }
    const QStringList& openedDocuments() const { return m_opened; }
    const QStringList& statusTexts() const { return m_status; }

    MsgButton appMessage(const QString& text, MsgKind kind) override;
    MsgButton ask(const QString& text, MsgIcon icon, MsgButtons buttons,
                  const QString& caption = {}) override;
    std::optional<QString> inputBox(const QString& caption, const QString& prompt,
                                    const QString& value = {}) override;
    QString chooseFile(const FileRequest& request) override;
    void progressStart(int maximum) override;
    void progressStep(int by = 1) override;
    void progressSet(int position) override;
    void progressReset() override;
    void status(const QString& text) override;
    void beginBusy() override { ++m_busy; }
    void endBusy() override { --m_busy; }
    bool openDocument(const QString& pathOrUrl) override;

private:
    MsgButton next(MsgButtons buttons);
    void record(Shown s);

    QQueue<MsgButton> m_buttons;
    QQueue<std::optional<QString>> m_inputs;
    QQueue<QString> m_files;
    std::optional<MsgButton> m_default;
    QList<Shown> m_shown;
    QStringList m_opened;
    QStringList m_status;
    int m_busy = 0;
    int m_progressMax = 0;
    int m_progressPos = 0;
    int m_progressResets = 0;
};

}  // namespace trelvax
