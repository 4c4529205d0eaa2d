#pragma once

#include <QDialog>
#include <memory>

#include "dialer.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace trelvax {

class Ui;

// "Dialer": whom and which number it dials, the "1" prefix and the modem's port. Made once and
// kept for the program's run, so the prefix box keeps its state.
class TfrmDialer : public QDialog {
    Q_OBJECT
public:
    // `port` is the modem's device (a serial port unless a test gives another).
    TfrmDialer(Ui& ui, std::unique_ptr<DialerPort> port = {}, QWidget* parent = nullptr);
    ~TfrmDialer() override;

    // Shows the dialer for the number (modal); true when it was dialled.
    bool dial(const QString& name, const QString& number);

    QLabel* label() const { return m_label; }
    QCheckBox* prefixBox() const { return m_prefix; }
    QPushButton* setupButton() const { return m_setup; }
    Dialer& dialer() { return m_dialer; }

    void accept() override;

private:
    void runSetup();

    Ui& m_ui;
    std::unique_ptr<DialerPort> m_port;
    Dialer m_dialer;
    QString m_number;
    bool m_dialled = false;
    QLabel* m_label;
    QCheckBox* m_prefix;
    QPushButton* m_setup;
};

// "Dialer Setup": the modem's port, COM1 to COM4 or a device path, kept per user.
class TfrmDialerSetup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDialerSetup(Ui& ui, QWidget* parent = nullptr);

    QRadioButton* portButton(int item) const;  // 1..4, 5: "Device:"
    QLineEdit* deviceEdit() const { return m_device; }
    void accept() override;

    // The stored port ("com1" unless set).
    static QString storedPort();

private:
    Ui& m_ui;
    QList<QRadioButton*> m_ports;
    QLineEdit* m_device;
};

}  // namespace trelvax
