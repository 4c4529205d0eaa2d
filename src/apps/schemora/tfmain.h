#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "maintenanceprogress.h"
#include "schemorasession.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace trelvax {

// Schemora's window: the structure update, the repair pass and the copy of sales persons, with
// a bar for the table being worked on, one for the whole run, and a gauge while a table is repaired.
class TfMain : public QMainWindow, private MaintenanceProgress {
    Q_OBJECT

public:
    // Message kinds as the main program numbers them: 1 information, 2 warning, 3 error.
    using MessageHandler = std::function<void(const QString& text, int kind)>;
    // A Yes/No question; true for Yes.
    using QuestionHandler = std::function<bool(const QString& text)>;

    explicit TfMain(const Home& home, QWidget* parent = nullptr);
    ~TfMain() override;

    // Connects and decides whether "Copy Sales Persons" is offered. A damaged database is offered
    // the salvage first. False with the reason when the database cannot be opened; the program then
    // does not start.
    bool startUp(QString* error);

    // Messages go to a box; tests record them instead.
    void setMessageHandler(MessageHandler handler) { m_message = std::move(handler); }
    void setQuestionHandler(QuestionHandler handler) { m_ask = std::move(handler); }
    // Starts the repair pass as soon as the window is shown (the main program's "Repair Tables").
    void setRepairOnShow(bool on) { m_repairOnShow = on; }

    static QString instructionText();

public Q_SLOTS:
    void UpdateBTNClick();
    void CopyBTNClick();
    // The check and repair of every table; true when every table came through. Damaged pages are
    // offered the salvage.
    bool runRepairPass();
    // Asks, then recovers what can be read of a damaged database into a new one; true when the
    // recovered database is in place (and open).
    bool offerSalvage(const QString& why);

Q_SIGNALS:
    void runFinished(bool ok);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // MaintenanceProgress
    void overall(int position, int maximum) override;
    void tableLabel(const QString& text) override;
    void tablePercent(int percent) override;
    void status(const QString& text) override;
    void gauge(int percent) override;

    void message(const QString& text, int kind);
    bool ask(const QString& text);
    void resetProgress();
    void setBusy(bool busy);

    SchemoraSession m_session;
    MessageHandler m_message;
    QuestionHandler m_ask;
    bool m_busy = false;
    bool m_repairOnShow = false;
    bool m_shownOnce = false;

    QLabel* m_instruction = nullptr;
    QPushButton* m_update = nullptr;
    QLabel* m_tableName = nullptr;
    QProgressBar* m_tableBar = nullptr;
    QProgressBar* m_overallBar = nullptr;
    QPushButton* m_copy = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_gauge = nullptr;
};

}  // namespace trelvax
