/*
 * Declares the widget-based Ui. It keeps the parent for its dialogs and the optional progress bar
 * as QPointers, so a deleted widget reads as null, and setParentWidget and setProgressBar can
 * attach either one after construction.
 */
#pragma once

#include <QPointer>
#include <QProgressBar>

#include "ui.h"

class QWidget;

namespace trelvax {

// The GUI's Ui: message boxes with the matching beep, file choosers, the status-bar progress bar
// and the hourglass.
class WidgetUi : public Ui {
public:
    explicit WidgetUi(QWidget* parent = nullptr) : m_parent(parent) {}

    void setParentWidget(QWidget* parent) { m_parent = parent; }
    void setProgressBar(QProgressBar* bar) { m_bar = bar; }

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
    void beginBusy() override;
    void endBusy() override;
    bool openDocument(const QString& pathOrUrl) override;
    void beep() override;
    void processEvents() override;

private:
    // The parent of every box and chooser; while null, they belong to no window.
    QPointer<QWidget> m_parent;
    QPointer<QProgressBar> m_bar;
    // Nesting depth of beginBusy calls; the wait cursor is set only while it is above zero.
    int m_busy = 0;
};

}  // namespace trelvax
