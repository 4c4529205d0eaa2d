/*
 * The window runs each maintenance step against one SchemoraSession and gets its progress through
 * the MaintenanceProgress callbacks, each of which processes events so the bars repaint during the
 * synchronous run. Every step wraps its work in a wait cursor and setBusy, which disables both
 * buttons and makes the window refuse to close. A successful update is followed by the repair
 * pass, then either the copy button or closing the window. Messages and Yes/No questions go to
 * boxes unless handlers were installed. The button handlers do nothing until the session is open,
 * so startUp comes first.
 */
#include "tfmain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "catalogue.h"
#include "databasesalvage.h"
#include "staffcopy.h"
#include "structureupdate.h"
#include "tablerepair.h"

namespace trelvax {

namespace {
// The hourglass for a scope, restored however the scope ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

QString TfMain::instructionText() {
    return u"Click 'Update Database Structure' to update your database to the latest version. This utility "
           u"only "
           "needs to be run once, but will not harm your database if run more than once.\r\n\r\nNOTE : It is "
           "always "
           "advisable to do a backup before updating your database."_qs;
}

TfMain::TfMain(const Home& home, QWidget* parent) : QMainWindow(parent), m_session(home) {
    setWindowTitle(u"Trelvax Update"_qs);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    // The instruction text uses CR LF pairs; the label wants plain line feeds.
    m_instruction = new QLabel(instructionText().replace(u"\r\n"_qs, u"\n"_qs), central);
    m_instruction->setObjectName(u"InstructionLBL"_qs);
    m_instruction->setWordWrap(true);
    layout->addWidget(m_instruction);

    m_update = new QPushButton(u"Update Database Structure"_qs, central);
    m_update->setObjectName(u"UpdateBTN"_qs);
    layout->addWidget(m_update, 0, Qt::AlignHCenter);

    auto* group = new QGroupBox(central);
    auto* groupLayout = new QVBoxLayout(group);
    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(new QLabel(u"Table : "_qs, group));
    m_tableName = new QLabel(group);
    m_tableName->setObjectName(u"TableLBL"_qs);
    tableRow->addWidget(m_tableName, 1);
    groupLayout->addLayout(tableRow);
    m_tableBar = new QProgressBar(group);
    m_tableBar->setObjectName(u"TablePB"_qs);
    // The table bar keeps a fixed 0 to 100 range that tablePercent scales into; the overall bar
    // gets its range on first show or from overall().
    m_tableBar->setRange(0, 100);
    m_tableBar->setValue(0);
    groupLayout->addWidget(m_tableBar);
    groupLayout->addWidget(new QLabel(u"Overall"_qs, group));
    m_overallBar = new QProgressBar(group);
    m_overallBar->setObjectName(u"OverallPB"_qs);
    m_overallBar->setValue(0);
    groupLayout->addWidget(m_overallBar);
    layout->addWidget(group);

    m_copy = new QPushButton(u"Copy Sales Persons"_qs, central);
    m_copy->setObjectName(u"CopyBTN"_qs);
    // Hidden until startUp, a salvage or an update finds sales persons still waiting for their
    // copy.
    m_copy->setVisible(false);
    layout->addWidget(m_copy, 0, Qt::AlignHCenter);
    setCentralWidget(central);

    m_status = new QLabel(this);
    m_status->setObjectName(u"StatusLBL"_qs);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(u"GaugePB"_qs);
    m_gauge->setRange(0, 100);
    m_gauge->setVisible(false);
    statusBar()->addWidget(m_status, 1);
    statusBar()->addPermanentWidget(m_gauge);

    connect(m_update, &QPushButton::clicked, this, &TfMain::UpdateBTNClick);
    connect(m_copy, &QPushButton::clicked, this, &TfMain::CopyBTNClick);
    resize(520, 320);
}

TfMain::~TfMain() = default;

bool TfMain::startUp(QString* error) {
    // Start-up goes on when the open succeeds, or when the file is damaged and the salvage reopens
    // a recovered database. The open error is reused as the salvage question's text.
    if (!m_session.open(error) && !(m_session.damaged() && offerSalvage(*error))) return false;
    m_copy->setVisible(m_session.copyNeeded());
    return true;
}

void TfMain::message(const QString& text, int kind) {
    // An installed handler replaces both the beep and the box.
    if (m_message) {
        m_message(text, kind);
        return;
    }
    QApplication::beep();
    const QString caption = windowTitle();
    // Any kind other than 2 or 3 shows as information.
    if (kind == 3)
        QMessageBox::critical(this, caption, text);
    else if (kind == 2)
        QMessageBox::warning(this, caption, text);
    else
        QMessageBox::information(this, caption, text);
}

bool TfMain::ask(const QString& text) {
    if (m_ask) return m_ask(text);
    QApplication::beep();
    // The box gets the window as parent only once it is shown; during startUp it stands alone.
    return QMessageBox::question(isVisible() ? this : nullptr, windowTitle(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool TfMain::offerSalvage(const QString& why) {
    // No salvage during another run; a No answer also returns false.
    if (m_busy ||
        !ask(why + u"\n\nRecover the rows that can still be read into a new database? The damaged file "
                   "is kept beside it."_qs))
        return false;
    SalvageResult result;
    {
        WaitCursor wait;
        setBusy(true);
        // The session lets go of the file before the salvage puts another in its place.
        m_session.close();
        result = DatabaseSalvage(m_session.settings()).run(this);
        setBusy(false);
        resetProgress();
    }
    QString error;
    // The reopen is tried even after a failed salvage, so the session reconnects to whatever file
    // is now there. A failed salvage still returns false.
    const bool reopened = m_session.open(&error);
    if (!result.ok) {
        message(result.error, 3);
        return false;
    }
    message(result.summary(), 1);
    if (!reopened) message(error, 3);
    // The copy button is decided again for the recovered database.
    m_copy->setVisible(reopened && m_session.copyNeeded());
    return reopened;
}

void TfMain::setBusy(bool busy) {
    m_busy = busy;
    // closeEvent and every handler read m_busy to turn work away.
    m_update->setEnabled(!busy);
    m_copy->setEnabled(!busy);
}

void TfMain::resetProgress() {
    m_tableBar->setValue(0);
    m_overallBar->setValue(0);
    m_gauge->setVisible(false);
    m_status->clear();
}

void TfMain::UpdateBTNClick() {
    // Clicks while busy or without an open database are ignored.
    if (m_busy || !m_session.isOpen()) return;
    StructureUpdateResult result;
    {
        WaitCursor wait;
        setBusy(true);
        result = StructureUpdate(m_session.db(), m_session.dialect()).run(this);
        setBusy(false);
    }
    if (!result.ok) {
        // The tables done so far stay done; the repair pass waits for a good update.
        resetProgress();
        // The failed table is named by its catalogue file name when findTable knows it, otherwise
        // by the raw name; with no name the error stands alone.
        const TableDef* t = findTable(result.failedTable);
        const QString where = t ? t->fileName() : result.failedTable;
        message((where.isEmpty() ? QString() : where + u": "_qs) + result.error, 3);
        emit runFinished(false);
        return;
    }
    // The repair pass only follows a good update; it shows its own messages.
    if (!runRepairPass()) {
        emit runFinished(false);
        return;
    }
    // An older database whose sales persons still wait for their copy keeps the window for it.
    if (m_session.copyNeeded()) {
        m_copy->setVisible(true);
        emit runFinished(true);
        return;
    }
    emit runFinished(true);
    // The window closes only when nothing is left to copy.
    close();
}

bool TfMain::runRepairPass() {
    if (m_busy || !m_session.isOpen()) return false;
    RepairResult result;
    {
        WaitCursor wait;
        setBusy(true);
        // The whole window is disabled during the repair, not just the two buttons.
        setEnabled(false);
        result = TableRepair(m_session.db(), m_session.dialect()).run(this);
        setEnabled(true);
        setBusy(false);
        resetProgress();
    }
    if (!result.ok()) {
        message(result.summary(), 3);
        // False is returned whatever the salvage does, so the caller does not go on.
        if (result.salvageAdvised()) offerSalvage(u"Some tables have damaged pages."_qs);
        return false;
    }
    // Problems that were found and repaired are reported as information; a clean pass says
    // nothing.
    if (result.problemsFound()) message(result.summary(), 1);
    return true;
}

void TfMain::CopyBTNClick() {
    if (m_busy || !m_session.isOpen()) return;
    StaffCopyResult result;
    {
        WaitCursor wait;
        setBusy(true);
        result = StaffCopy(m_session.db(), m_session.dialect()).run();
        setBusy(false);
    }
    // The button disappears after any attempt, failed or not. A failure lists the row errors
    // first, then the overall error, one per line.
    m_copy->setVisible(false);
    if (!result.ok()) {
        QStringList lines = result.rowErrors;
        if (!result.error.isEmpty()) lines << result.error;
        message(lines.join(u'\n'), 3);
    }
}

void TfMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shownOnce) return;
    m_shownOnce = true;
    // Done on the first show only; the range is the number of core tables.
    m_overallBar->setRange(0, int(coreTableNames().size()));
    if (m_repairOnShow)
        QTimer::singleShot(0, this, [this] {
            // The zero-delay timer starts the repair after the show event returns, so the window
            // paints first. It closes only when the repair succeeded and Resources holds rows.
            if (runRepairPass() && m_session.resourcesHaveRows()) close();
        });
}

void TfMain::closeEvent(QCloseEvent* event) {
    // Half a run must not end with the window.
    if (m_busy)
        event->ignore();
    else
        QMainWindow::closeEvent(event);
}

// processEvents also lets clicks through mid-run; the m_busy checks turn them away.
void TfMain::overall(int position, int maximum) {
    m_overallBar->setRange(0, maximum);
    m_overallBar->setValue(position);
    QCoreApplication::processEvents();
}

void TfMain::tableLabel(const QString& text) {
    m_tableName->setText(text);
    QCoreApplication::processEvents();
}

void TfMain::tablePercent(int percent) {
    // Scaled to the bar's maximum; with its 0 to 100 range, 37 stays 37.
    m_tableBar->setValue(m_tableBar->maximum() * percent / 100);
    QCoreApplication::processEvents();
}

void TfMain::status(const QString& text) {
    m_status->setText(text);
    QCoreApplication::processEvents();
}

void TfMain::gauge(int percent) {
    // A negative percent, such as -1, hides the gauge instead of setting it.
    if (percent < 0) {
        m_gauge->setVisible(false);
    } else {
        m_gauge->setValue(percent);
        m_gauge->setVisible(true);
    }
    QCoreApplication::processEvents();
}

}  // namespace trelvax
