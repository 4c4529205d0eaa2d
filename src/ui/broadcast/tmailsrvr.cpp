/*
 * Builds the broadcast window and keeps it in step with its BroadcastRun member, which holds the
 * message, the delivery settings, the recipients and each recipient's result. The run's signals
 * drive the view: the message, the whole list, a single entry, the counters and the running state
 * each have their own refresh slot. Start and Resume copy the window's fields into the run before
 * calling it; Resume copies only the delivery settings. A one-second timer refreshes the status
 * panels while a run is active, and closing the window aborts a run in progress.
 */
#include "tmailsrvr.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mailrecipient.h"
#include "tmaillist.h"
#include "ui.h"

namespace trelvax {

namespace {
// The hint is used both as the tooltip and as the placeholder shown while the field is empty.
QLineEdit* lineEdit(const QString& name, const QString& hint) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setToolTip(hint);
    e->setPlaceholderText(hint);
    return e;
}

// The range is set before the value, so the value is clamped to this range and not to the spin
// box's default 0 to 99. For example, a value of 100 would otherwise be cut to 99.
QSpinBox* spinBox(const QString& name, int min, int max, int value) {
    auto* s = new QSpinBox;
    s->setObjectName(name);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

// The buddy makes the ampersand shortcut in the label move focus to the field.
QLabel* buddyLabel(const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}
}  // namespace

// The run is opened only after every widget exists and its signals are connected. The refresh
// calls that follow then fill the window from the opened run.
TMailSrvr::TMailSrvr(const Home& home, Ui& ui, const QString& browserDocument,
                     const std::optional<QList<SelectedContact>>& selection, QWidget* parent)
    : QDialog(parent), m_run(ui) {
    setWindowTitle(u"Broadcast Email"_qs);
    setModal(true);

    m_edFrom = lineEdit(u"edFrom"_qs, u"< Click here to type your name >"_qs);
    m_edSenderMail = lineEdit(u"edSenderMail"_qs, u"< Click here to type your email >"_qs);
    m_edSubject = lineEdit(u"edSubject"_qs, u"< Click here to type the subject >"_qs);
    m_edEmailType = new QComboBox;
    m_edEmailType->setObjectName(u"edEmailType"_qs);
    m_edEmailType->addItems({u"HTML"_qs, u"Text"_qs});
    m_edConnections = spinBox(u"edConnections"_qs, 1, 100, 1);
    m_edTimeOut = spinBox(u"edTimeOut"_qs, 1, 500, 60);
    m_edDNS = new QLineEdit;
    m_edDNS->setObjectName(u"edDNS"_qs);

    auto* message = new QGridLayout;
    message->addWidget(buddyLabel(u"Sender's &Name:"_qs, m_edFrom), 0, 0);
    message->addWidget(m_edFrom, 0, 1);
    message->addWidget(buddyLabel(u"Senders's &Email:"_qs, m_edSenderMail), 1, 0);
    message->addWidget(m_edSenderMail, 1, 1);
    message->addWidget(buddyLabel(u"S&ubject:"_qs, m_edSubject), 2, 0);
    message->addWidget(m_edSubject, 2, 1);
    message->addWidget(buddyLabel(u"Type:"_qs, m_edEmailType), 0, 2);
    message->addWidget(m_edEmailType, 0, 3);
    message->addWidget(buddyLabel(u"Sessions:"_qs, m_edConnections), 1, 2);
    message->addWidget(m_edConnections, 1, 3);
    message->addWidget(buddyLabel(u"Timeout:"_qs, m_edTimeOut), 2, 2);
    message->addWidget(m_edTimeOut, 2, 3);
    message->addWidget(buddyLabel(u"DNS:"_qs, m_edDNS), 3, 2);
    message->addWidget(m_edDNS, 3, 3);
    message->setColumnStretch(1, 1);

    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(u"Memo1"_qs);
    m_list = new QTreeWidget;
    m_list->setObjectName(u"ListView1"_qs);
    m_list->setHeaderLabels({u"E-mail"_qs, u"Name"_qs, u"Result"_qs});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(0, 200);
    m_list->setColumnWidth(1, 150);

    m_button1 = new QPushButton(u"&Fill Recipient List"_qs);
    m_button1->setObjectName(u"Button1"_qs);
    m_button2 = new QPushButton(u"&Start"_qs);
    m_button2->setObjectName(u"Button2"_qs);
    m_button3 = new QPushButton(u"&Abort"_qs);
    m_button3->setObjectName(u"Button3"_qs);
    // Abort starts disabled; showRunning enables it only while a run is active.
    m_button3->setEnabled(false);
    m_button4 = new QPushButton(u"&Resume"_qs);
    m_button4->setObjectName(u"Button4"_qs);
    // Auto-default is turned off so that pressing Enter in a line edit does not press Start or any
    // other button of the dialog.
    for (QPushButton* b : {m_button1, m_button2, m_button3, m_button4}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_button1);
    buttons->addStretch(1);
    buttons->addWidget(m_button2);
    buttons->addWidget(m_button4);
    buttons->addWidget(m_button3);

    auto* status = new QStatusBar;
    status->setObjectName(u"StatusBar1"_qs);
    status->setSizeGripEnabled(false);
    // There are five status panels. showCounters fills them in order from the run's statusTexts
    // and ignores any surplus texts or panels.
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel;
        panel->setObjectName(u"Panel%1"_qs.arg(i));
        status->addWidget(panel, 1);
        m_panels.append(panel);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addWidget(m_memo, 2);
    layout->addWidget(m_list, 3);
    layout->addLayout(buttons);
    layout->addWidget(status);

    connect(m_button1, &QPushButton::clicked, this, &TMailSrvr::Button1Click);
    connect(m_button2, &QPushButton::clicked, this, &TMailSrvr::Button2Click);
    connect(m_button3, &QPushButton::clicked, this, &TMailSrvr::Button3Click);
    connect(m_button4, &QPushButton::clicked, this, &TMailSrvr::Button4Click);
    connect(&m_run, &BroadcastRun::messageChanged, this, &TMailSrvr::showMessage);
    connect(&m_run, &BroadcastRun::listReset, this, &TMailSrvr::rebuildList);
    connect(&m_run, &BroadcastRun::entryChanged, this, &TMailSrvr::showEntry);
    connect(&m_run, &BroadcastRun::countersChanged, this, &TMailSrvr::showCounters);
    connect(&m_run, &BroadcastRun::runningChanged, this, &TMailSrvr::showRunning);
    m_clock.setInterval(1000);
    // The timer reuses showCounters, so the panels refresh every second even when the run emits no
    // countersChanged.
    connect(&m_clock, &QTimer::timeout, this, &TMailSrvr::showCounters);
    // The run calls back here when it needs the relay password; a cancelled prompt reaches it as
    // nullopt.
    m_run.setPasswordPrompt([this] { return askRelayPassword(); });

    m_run.setRunLogDirectory(BroadcastRunLog::directory(home));
    m_run.open(home.settingsPath(), browserDocument, selection);
    showMessage();
    // DNS is set only here from the run; showMessage does not touch it.
    m_edDNS->setText(m_run.delivery().dns);
    rebuildList();
    showCounters();
    showResumable();
    resize(720, 600);
}

void TMailSrvr::showMessage() {
    const BroadcastMessage& msg = m_run.message();
    m_edFrom->setText(msg.fromName);
    m_edSenderMail->setText(msg.senderMail);
    m_edSubject->setText(msg.subject);
    m_edEmailType->setCurrentText(msg.emailType);
    m_memo->setPlainText(msg.body);
}

void TMailSrvr::showResumable() {
    const std::optional<BroadcastRunLog::Run> run = m_run.resumable();
    // Resume needs both an idle run and a stored unfinished run. When there is no such run, the
    // tooltip only describes what the button does.
    m_button4->setEnabled(!m_run.isRunning() && run.has_value());
    if (!run) {
        m_button4->setToolTip(u"Carries on a run that stopped before every recipient had a result"_qs);
        return;
    }
    // A run without a document was sent from the typed message. Otherwise only the file name is
    // shown, so a path ending in quote.htm appears as quote.htm.
    const QString name =
        run->document.isEmpty() ? u"the typed message"_qs : QFileInfo(run->document).fileName();
    // The start time is shown in local time. resultCount is the number of recipients that already
    // have a result, set against the size of the whole list.
    m_button4->setToolTip(u"Carries on the run of %1 of %2, which stopped after %3 of %4 recipients"_qs.arg(
        name, run->started.toLocalTime().toString(u"MM/dd/yyyy hh:mm"_qs),
        QString::number(run->resultCount()), QString::number(run->recipients.size())));
}

TMailSrvr::~TMailSrvr() = default;

void TMailSrvr::reject() {
    // Closing during a run stops it first, so that no session outlives the window.
    if (m_run.isRunning()) m_run.abort();
    QDialog::reject();
}

// Edits the current recipients as text. On Cancel the run's list is untouched; on OK it is
// replaced by the parsed text.
void TMailSrvr::Button1Click() {
    TMailList editor(this);
    editor.setText(recipientListText(m_run.recipients()));
    if (editor.exec() == QDialog::Accepted) m_run.setRecipients(parseRecipientList(editor.text()));
}

// Copies every field of the window into the run's message and delivery settings, then starts the
// run. The DNS text is trimmed so that surrounding spaces are not stored.
void TMailSrvr::Button2Click() {
    BroadcastMessage& msg = m_run.message();
    msg.fromName = m_edFrom->text();
    msg.senderMail = m_edSenderMail->text();
    msg.subject = m_edSubject->text();
    msg.emailType = m_edEmailType->currentText();
    msg.body = m_memo->toPlainText();
    BroadcastDelivery& d = m_run.delivery();
    d.sessions = m_edConnections->value();
    d.timeout = m_edTimeOut->value();
    d.dns = m_edDNS->text().trimmed();
    m_run.start();
}

void TMailSrvr::Button3Click() {
    m_run.abort();
}

// The delivery settings are this window's; the message and the list are the stopped run's.
void TMailSrvr::Button4Click() {
    BroadcastDelivery& d = m_run.delivery();
    d.sessions = m_edConnections->value();
    d.timeout = m_edTimeOut->value();
    d.dns = m_edDNS->text().trimmed();
    m_run.resume();
}

// Recreates every row from the run's entries. The rows are collected first and added in one call.
// Row i matches entry i, which showEntry relies on.
void TMailSrvr::rebuildList() {
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    for (const BroadcastRun::Entry& e : m_run.entries()) {
        items.append(new QTreeWidgetItem(QStringList{e.email, e.name, e.result}));
        items.last()->setIcon(0, stateIcon(e.state));  // a resumed run's earlier results
    }
    m_list->addTopLevelItems(items);
}

// None, and any state not listed, gets an empty icon, which clears the icon of a row.
QIcon TMailSrvr::stateIcon(BroadcastRun::EntryState state) const {
    switch (state) {
        case BroadcastRun::EntryState::Sending:
            return style()->standardIcon(QStyle::SP_ArrowRight);
        case BroadcastRun::EntryState::Delivered:
            return style()->standardIcon(QStyle::SP_DialogApplyButton);
        case BroadcastRun::EntryState::Failed:
            return style()->standardIcon(QStyle::SP_MessageBoxCritical);
        case BroadcastRun::EntryState::None:
            break;
    }
    return {};
}

// Updates one row's result and icon. An index outside either the tree or the entries is ignored,
// so a tree and an entry list of different lengths cause no out-of-range access.
void TMailSrvr::showEntry(int index) {
    QTreeWidgetItem* item = m_list->topLevelItem(index);
    if (!item || index >= m_run.entries().size()) return;
    const BroadcastRun::Entry& e = m_run.entries()[index];
    item->setText(2, e.result);
    item->setIcon(0, stateIcon(e.state));
    m_list->scrollToItem(item);
}

void TMailSrvr::showCounters() {
    const QStringList texts = m_run.statusTexts();
    for (int i = 0; i < m_panels.size() && i < texts.size(); ++i) m_panels[i]->setText(texts[i]);
}

// While running, only Abort is enabled. Once stopped, Resume depends on whether an unfinished run
// is stored, and the counters get one last refresh after the timer stops.
void TMailSrvr::showRunning(bool running) {
    m_button1->setEnabled(!running);
    m_button2->setEnabled(!running);
    m_button3->setEnabled(running);
    if (running)
        m_button4->setEnabled(false);
    else
        showResumable();
    if (running)
        m_clock.start();
    else
        m_clock.stop();
    showCounters();
}

// The prompt names the relay user and host. Cancel returns nullopt, while OK on an empty field
// returns an empty password.
std::optional<QString> TMailSrvr::askRelayPassword() {
    const RelaySettings& r = m_run.delivery().relay;
    bool ok = false;
    const QString password = QInputDialog::getText(
        this, u"Broadcast Email"_qs, u"Password of %1 for the mail relay %2:"_qs.arg(r.user, r.host),
        QLineEdit::Password, {}, &ok);
    if (!ok) return std::nullopt;
    return password;
}

}  // namespace trelvax
