/*
 * Dials a contact's number through a modem on a serial device. Dialer::dial maps the stored port
 * setting to a device path, keeping the previous device when the setting names none. It then opens
 * the port, writes the AT dial command, shows the "Pick up the phone" message, writes the hang-up
 * command and closes the port. The free functions build those commands and the name and label the
 * dialer shows. The port sits behind DialerPort, so tests can replace the QSerialPort-based one
 * from makeSerialDialerPort.
 */
#include "dialer.h"

#include <QFileInfo>
#include <QSerialPort>

#include "ui.h"

namespace trelvax {

namespace {

// One QSerialPort is reused across open and close calls for every dial made through this object.
class SerialDialerPort : public DialerPort {
public:
    bool open(const QString& device) override {
        // Only a device that is there: QtSerialPort would take a bare name for one under /dev.
        if (!QFileInfo::exists(device)) return false;
        m_port.setPortName(device);
        return m_port.open(QIODevice::WriteOnly);
    }
    bool write(const QByteArray& bytes) override {
        // A short write counts as a failure, the same as writing to a closed port.
        if (!m_port.isOpen() || m_port.write(bytes) != bytes.size()) return false;
        // Waits until the output buffer has drained, up to 3000 ms per wait, so the command has
        // left before the caller shows its message or closes the port.
        while (m_port.bytesToWrite() > 0)
            if (!m_port.waitForBytesWritten(3000)) return false;
        return true;
    }
    void close() override {
        if (m_port.isOpen()) m_port.close();
    }

private:
    QSerialPort m_port;
};

}  // namespace

std::unique_ptr<DialerPort> makeSerialDialerPort() {
    return std::make_unique<SerialDialerPort>();
}

QString phoneField(PhoneTarget which) {
    switch (which) {
        case PhoneTarget::Phone:
            return u"Phone"_qs;
        case PhoneTarget::Mobile:
            return u"MobilePhone"_qs;
        case PhoneTarget::Alternate:
            return u"AltPhone"_qs;
    }
    // Reached only for a value outside the enum, which gives an empty string.
    return {};
}

QString blankNumberMessage(PhoneTarget which) {
    switch (which) {
        case PhoneTarget::Phone:
            return u"Phone number is blank!"_qs;
        case PhoneTarget::Mobile:
            return u"Mobile number is blank!"_qs;
        case PhoneTarget::Alternate:
            return u"Alternate number is blank!"_qs;
    }
    return {};
}

namespace dialer {

QString contactName(const QString& firstName, const QString& lastName) {
    const QString name =
        (firstName.isEmpty() ? u" "_qs : firstName) + u' ' + (lastName.isEmpty() ? u" "_qs : lastName);
    // Each empty part becomes one blank, so both empty gives blank, separator, blank, three blanks
    // in all; "Ann" and "" give "Ann" followed by two blanks.
    return name == u"   " ? u"current contact"_qs : name;
}

QString label(const QString& name, const QString& number) {
    return u"Phone '"_qs + name + u"'\nat "_qs + number;
}

QByteArray dialCommand(const QString& number, bool prefix) {
    // For "555-1234" with the prefix this gives "ATDT1555-1234\r\n"; the number is sent as stored,
    // punctuation included.
    return (prefix ? QByteArrayLiteral("ATDT1") : QByteArrayLiteral("ATDT")) + number.toLatin1() + "\r\n";
}

QByteArray hangUpCommand() {
    return QByteArrayLiteral("ATH\r\n");
}

// The comparison is case-sensitive, so "COM1" gives 0.
int portItem(const QString& stored) {
    for (int i = 1; i <= 4; ++i)
        if (stored == portSetting(i)) return i;
    return 0;
}

QString portSetting(int item) {
    return u"com"_qs + QString::number(item);
}

QString deviceFor(const QString& stored) {
    // Item numbers start at 1 and devices at 0: "com3" gives /dev/ttyS2.
    if (const int item = portItem(stored)) return u"/dev/ttyS"_qs + QString::number(item - 1);
    if (stored.startsWith(u'/')) return stored;
    return {};
}

}  // namespace dialer

bool Dialer::dial(const QString& number, const QString& storedPort,
                  const std::function<void()>& beforeConfirm) {
    if (number.isEmpty()) return false;
    // An empty device keeps m_device from the previous call, or /dev/ttyS0 at first.
    if (const QString device = dialer::deviceFor(storedPort); !device.isEmpty()) m_device = device;
    if (!m_port.open(m_device)) {
        m_ui.appMessage(u"Unable to open "_qs + m_device, MsgKind::Error);
        return false;
    }
    // The result reflects only the dial command; the hang-up write below does not change it.
    bool dialled = m_port.write(dialer::dialCommand(number, m_prefix));
    if (dialled) {
        if (beforeConfirm) beforeConfirm();
        m_ui.appMessage(u"Pick up the phone.\rClick OK after dialing has completed."_qs,
                        MsgKind::Information);
        m_port.write(dialer::hangUpCommand());
    } else {
        m_ui.appMessage(u"Unable to dial number."_qs, MsgKind::Error);
    }
    // Reached after both success and a failed dial; only a failed open returns without closing.
    m_port.close();
    return dialled;
}

}  // namespace trelvax
