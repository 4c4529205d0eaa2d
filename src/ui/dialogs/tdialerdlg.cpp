/*
 * Two dialogs are built around a Dialer. TfrmDialer shows whom it will dial, passes each toggle of
 * the "1" prefix box on to the Dialer and, on OK, dials the number through the port read from the
 * per-user store. TfrmDialerSetup chooses that port, COM1 to COM4 or a device path, and writes it
 * to the same store. dial sets the number and the label, runs the window modally and reports what
 * the Dialer returned. Setup opens TfrmDialerSetup over the dialer, and the next dial reads
 * whatever it stored.
 */
#include "tdialerdlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "stores.h"
#include "ui.h"

namespace trelvax {

TfrmDialer::TfrmDialer(Ui& ui, std::unique_ptr<DialerPort> port, QWidget* parent)
    : QDialog(parent),
      m_ui(ui),
      m_port(port ? std::move(port) : makeSerialDialerPort()),
      m_dialer(ui, *m_port) {
    setObjectName(u"frmDialer"_qs);
    setWindowTitle(u"Dialer"_qs);
    auto* lay = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(u"DialLabel"_qs);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setMinimumWidth(320);
    m_label->setTextFormat(Qt::PlainText);
    lay->addWidget(m_label, 1);
    m_prefix = new QCheckBox(u"Add \"1\" as prefix to above number..."_qs, this);
    m_prefix->setObjectName(u"PrefixCB"_qs);
    m_prefix->setChecked(true);
    connect(m_prefix, &QCheckBox::toggled, this, [this](bool on) { m_dialer.setPrefix(on); });
    lay->addWidget(m_prefix);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(u"OkBtn"_qs);
    ok->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(u"CancelBtn"_qs);
    // A ResetRole button emits neither accepted nor rejected, so Setup only opens the setup dialog
    // and leaves this one open.
    m_setup = buttons->addButton(u"Setup..."_qs, QDialogButtonBox::ResetRole);
    m_setup->setObjectName(u"SetupBtn"_qs);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmDialer::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_setup, &QPushButton::clicked, this, &TfrmDialer::runSetup);
    lay->addWidget(buttons);
}

TfrmDialer::~TfrmDialer() = default;

bool TfrmDialer::dial(const QString& name, const QString& number) {
    m_number = number;
    // These are reset on every call because the same window is reused; Cancel leaves m_dialled
    // false.
    m_dialled = false;
    m_label->setText(dialer::label(name, number));
    // The window is fitted to the new label before it is shown.
    adjustSize();
    exec();
    return m_dialled;
}

void TfrmDialer::accept() {
    // With no number, OK just closes and dial returns false.
    if (m_number.isEmpty()) {
        QDialog::accept();
        return;
    }
    // The window goes once the number is out; the user then answers "Pick up the phone."
    m_dialled = m_dialer.dial(m_number, TfrmDialerSetup::storedPort(), [this] { hide(); });
    // The window closes with Accepted whether or not the Dialer succeeded; m_dialled carries the
    // outcome back to dial.
    QDialog::accept();
}

void TfrmDialer::runSetup() {
    TfrmDialerSetup setup(m_ui, this);
    setup.exec();
}

// ---------------------------------------------------------------------------- setup

QString TfrmDialerSetup::storedPort() {
    // Reads the dialer key under the dialer section of the per-user store, falling back to
    // dialer::kDefaultPort when nothing is stored.
    return userStore().readString(QString::fromLatin1(dialer::kSection), QString::fromLatin1(dialer::kKey),
                                  QString::fromLatin1(dialer::kDefaultPort));
}

TfrmDialerSetup::TfrmDialerSetup(Ui& ui, QWidget* parent) : QDialog(parent), m_ui(ui) {
    setObjectName(u"frmDialerSetup"_qs);
    setWindowTitle(u"Dialer Setup"_qs);
    auto* lay = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    auto* general = new QWidget(tabs);
    auto* gl = new QVBoxLayout(general);
    auto* box = new QGroupBox(u"Port"_qs, general);
    box->setObjectName(u"PortRG"_qs);
    auto* bl = new QGridLayout(box);
    auto* group = new QButtonGroup(this);
    // Button ids 1 to 4 match the COM number, and each tooltip shows the device that setting maps
    // to.
    for (int i = 1; i <= 4; ++i) {
        auto* r = new QRadioButton(u"COM"_qs + QString::number(i), box);
        r->setObjectName(u"Port"_qs + QString::number(i));
        r->setToolTip(dialer::deviceFor(dialer::portSetting(i)));
        group->addButton(r, i);
        bl->addWidget(r, i - 1, 0, 1, 2);
        m_ports << r;
    }
    // A modem on another device (a USB modem, say) by its path.
    auto* other = new QRadioButton(u"&Device:"_qs, box);
    other->setObjectName(u"PortDevice"_qs);
    // Id 5 sits at index 4 of m_ports, which accept checks as m_ports[4].
    group->addButton(other, 5);
    m_ports << other;
    m_device = new QLineEdit(box);
    m_device->setObjectName(u"DeviceEdit"_qs);
    m_device->setPlaceholderText(u"/dev/ttyACM0"_qs);
    bl->addWidget(other, 4, 0);
    bl->addWidget(m_device, 4, 1);
    // Typing a path selects "Device:", so the typed text is the value that gets saved.
    connect(m_device, &QLineEdit::textEdited, other, [other] { other->setChecked(true); });
    gl->addWidget(box);
    gl->addStretch(1);
    tabs->addTab(general, u"General"_qs);
    lay->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"OkBtn"_qs);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmDialerSetup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);

    const QString stored = storedPort();
    // portItem gives 1 to 4 for a known COM setting and 0 otherwise. In the 0 case only a stored
    // value starting with '/' is shown as a device path; any other value leaves every button
    // unchecked.
    if (const int item = dialer::portItem(stored)) {
        m_ports[item - 1]->setChecked(true);
    } else if (stored.startsWith(u'/')) {
        other->setChecked(true);
        m_device->setText(stored);
    }
}

QRadioButton* TfrmDialerSetup::portButton(int item) const {
    // QList::value returns nullptr outside 1 to 5, for example for item 0 or 6.
    return m_ports.value(item - 1);
}

void TfrmDialerSetup::accept() {
    QString value;
    // The buttons share an exclusive group, so at most one is checked and value is set at most
    // once.
    for (int i = 1; i <= 4; ++i)
        if (m_ports[i - 1]->isChecked()) value = dialer::portSetting(i);
    // For "Device:", the trimmed text must start with '/'; otherwise the warning shows, the edit
    // gets the focus and the dialog stays open.
    if (m_ports[4]->isChecked()) {
        value = m_device->text().trimmed();
        if (!value.startsWith(u'/')) {
            m_ui.appMessage(u"Please give the modem's full device path, for example /dev/ttyACM0."_qs,
                            MsgKind::Warning);
            m_device->setFocus();
            return;
        }
    }
    // Nothing chosen (a stored value the list does not know) keeps what is stored.
    if (!value.isEmpty())
        userStore().writeString(QString::fromLatin1(dialer::kSection), QString::fromLatin1(dialer::kKey),
                                value);
    // The window closes even when nothing was written.
    QDialog::accept();
}

}  // namespace trelvax
