#pragma once

#include "maintenanceprogress.h"
#include "ui.h"

namespace trelvax {

// Passes the progress of a maintenance run on to the Ui: the gauge to its progress bar (0..100),
// status lines to its status line.
class UiProgress : public MaintenanceProgress {
public:
    explicit UiProgress(Ui& ui) : m_ui(ui) {}

    void status(const QString& text) override {
        if (!text.isEmpty()) m_ui.status(text);
    }
    void gauge(int percent) override {
        if (percent >= 0)
            m_ui.progressSet(percent);
        else
            m_ui.processEvents();
    }
    void tablePercent(int percent) override { m_ui.progressSet(percent); }

private:
    Ui& m_ui;
};

}  // namespace trelvax
