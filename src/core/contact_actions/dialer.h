#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace trelvax {

class Ui;

// The modem's end of a dial: a device opened for writing only. The real one is a serial port;
// tests put a pseudo-terminal or a recording behind it.
class DialerPort {
public:
    virtual ~DialerPort() = default;
    // Opens an existing device exclusively, without changing its line settings; false when it
    // is missing, in use or not a terminal.
    virtual bool open(const QString& device) = 0;
    // Writes every byte (waiting until they have gone); false on failure.
    virtual bool write(const QByteArray& bytes) = 0;
    virtual void close() = 0;
};

// A serial device through QtSerialPort.
std::unique_ptr<DialerPort> makeSerialDialerPort();

// Which of the contact's numbers a "Dial this number" button dials.
enum class PhoneTarget { Phone, Mobile, Alternate };

QString phoneField(PhoneTarget which);          // "Phone", "MobilePhone", "AltPhone"
QString blankNumberMessage(PhoneTarget which);  // "Phone number is blank!" ...

namespace dialer {
// "com1" ... "com4" as the per-user store keeps them.
inline constexpr char kSection[] = "Dialer";
inline constexpr char kKey[] = "DialerPort";
inline constexpr char kDefaultPort[] = "com1";

// The contact as the dialer names it: first and last name joined by a blank, an empty part
// counting as one blank; both empty gives "current contact".
QString contactName(const QString& firstName, const QString& lastName);
// The dialer's label: "Phone '" + name + "'", a line break, "at " + number.
QString label(const QString& name, const QString& number);
// "ATDT" (and "1" with the prefix), the number as stored, CR LF.
QByteArray dialCommand(const QString& number, bool prefix);
QByteArray hangUpCommand();
// The setup window's radio item of a stored port: 1..4 for "com1".."com4", 0 for anything else
// (letter case counts, as it always did).
int portItem(const QString& stored);
QString portSetting(int item);  // "com1".."com4"
// The device of a stored port: "com1".."com4" are /dev/ttyS0../dev/ttyS3; a full path is taken
// as it is; anything else is empty (the previous port is used).
QString deviceFor(const QString& stored);
}  // namespace dialer

// Dials a number and hangs up once the user has picked up the handset. The device used last
// stays for a stored port that names none, as the port number did.
class Dialer {
public:
    Dialer(Ui& ui, DialerPort& port) : m_ui(ui), m_port(port) {}

    QString device() const { return m_device; }
    // The "Add "1" as prefix" box; ticked when the dialer is made, kept for the program's run.
    bool prefix() const { return m_prefix; }
    void setPrefix(bool on) { m_prefix = on; }

    // Opens the port of the stored setting, writes the dial command and, after the user has
    // confirmed "Pick up the phone.", the hang-up command. `beforeConfirm` runs once the number
    // is dialled (the dialer window hides). False when nothing was dialled (messages shown).
    bool dial(const QString& number, const QString& storedPort,
              const std::function<void()>& beforeConfirm = {});

private:
    Ui& m_ui;
    DialerPort& m_port;
    QString m_device = u"/dev/ttyS0"_qs;
    bool m_prefix = true;
};

}  // namespace trelvax
