#pragma once

#include "ui.h"

namespace trelvax {

// The command line's Ui: messages go to standard error, progress is a percentage, and questions
// are asked on the terminal, or answered by --yes, or refused when nobody can answer.
class ConsoleUi : public Ui {
public:
    void setAssumeYes(bool on) { m_assumeYes = on; }
    void setQuiet(bool on) { m_quiet = on; }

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
    void beginBusy() override {}
    void endBusy() override {}
    bool openDocument(const QString& pathOrUrl) override;

    int messagesOfKind(MsgKind kind) const;

private:
    void showProgress();

    static constexpr int kMaxSameAnswers = 3;
    bool m_assumeYes = false;
    QString m_lastQuestion;
    int m_repeats = 0;
    bool m_quiet = false;
    int m_max = 0;
    int m_pos = 0;
    int m_lastPercent = -1;
    int m_errors = 0;
    int m_warnings = 0;
};

}  // namespace trelvax
