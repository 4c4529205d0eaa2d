#pragma once

#include <QDialog>
#include <QTimer>
#include <optional>

#include "broadcastrun.h"
#include "home.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace trelvax {

class Ui;

// The broadcast sender's window: the message, the delivery settings and the recipient list with
// each recipient's outcome. A view over BroadcastRun, which does the work.
class TMailSrvr : public QDialog {
    Q_OBJECT
public:
    // `browserDocument`: the file the browser page shows (the body when it exists); `selection`:
    // the contacts chosen in selection mode, nullopt outside it.
    TMailSrvr(const Home& home, Ui& ui, const QString& browserDocument,
              const std::optional<QList<SelectedContact>>& selection, QWidget* parent = nullptr);
    ~TMailSrvr() override;

    BroadcastRun& run() { return m_run; }

protected:
    void reject() override;

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void showMessage();
    void showResumable();
    void rebuildList();
    void showEntry(int index);
    QIcon stateIcon(BroadcastRun::EntryState state) const;
    void showCounters();
    void showRunning(bool running);
    std::optional<QString> askRelayPassword();

    BroadcastRun m_run;
    QLineEdit* m_edFrom;
    QLineEdit* m_edSenderMail;
    QLineEdit* m_edSubject;
    QComboBox* m_edEmailType;
    QSpinBox* m_edConnections;
    QSpinBox* m_edTimeOut;
    QLineEdit* m_edDNS;
    QPlainTextEdit* m_memo;
    QTreeWidget* m_list;
    QPushButton* m_button1;
    QPushButton* m_button2;
    QPushButton* m_button3;
    QPushButton* m_button4;
    QList<QLabel*> m_panels;
    QTimer m_clock;
};

}  // namespace trelvax
