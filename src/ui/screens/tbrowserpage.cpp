/*
 * Builds the Browser page: a toolbar with Back, Forward, Stop, Refresh and Home, an editable
 * address box and a busy bar, then a links bar, a notice label and a WebView that calls back into
 * this page. Each way of opening an address ends in go. It normalises the text, refuses invalid
 * addresses and schemes other than http, https, file and about, and hands the rest to the view.
 * The view reports back through beforeNavigate, which updates history, the address box, the status
 * and Back/Forward. It also reports through loadStarted and loadFinished, which drive the busy bar
 * and Stop. When there is no engine, or the engine fails, fallBack shows why and, if an engine
 * view was running, puts a plain view in its place.
 */
#include "tbrowserpage.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "helpfiles.h"
#include "stores.h"
#include "trelvaxdm.h"
#include "webview.h"
#include "widgetui.h"

namespace trelvax {

namespace {
// Addresses the page opens itself; anything else (a "javascript:" address typed into the box,
// say) is refused.
bool allowedScheme(const QUrl& url) {
    const QString s = url.scheme().toLower();
    return s == u"http" || s == u"https" || s == u"file" || s == u"about";
}
}  // namespace

TBrowserPage::TBrowserPage(PageHost& host, QWidget* parent) : TPage(MainPage::Browser, host, parent) {
    setObjectName(u"BrowserTabSheet"_qs);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    m_bar = new QToolBar(this);
    m_bar->setObjectName(u"BrowserBar"_qs);
    m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The name goes on both the action and its tool button, because button(name) finds the button
    // by findChild.
    auto addButton = [this](const QString& name, const QString& text, std::function<void()> fn) {
        QAction* a = m_bar->addAction(text);
        a->setObjectName(name);
        a->setToolTip(text);
        connect(a, &QAction::triggered, this, fn);
        if (auto* b = qobject_cast<QToolButton*>(m_bar->widgetForAction(a))) b->setObjectName(name);
    };
    addButton(u"Back"_qs, u"Back"_qs, [this] {
        if (m_history.canGoBack()) go(m_history.backAddress());
    });
    addButton(u"Forward"_qs, u"Forward"_qs, [this] {
        if (m_history.canGoForward()) go(m_history.forwardAddress());
    });
    addButton(u"Stop"_qs, u"Stop"_qs, [this] {
        if (m_view) m_view->stop();
    });
    // Refresh goes to whatever text is in the box, including text typed but not yet opened.
    addButton(u"Refresh"_qs, u"Refresh"_qs, [this] { go(m_address->currentText()); });
    addButton(u"Home"_qs, u"Home"_qs, [this] { openHomePage(); });
    m_address = new QComboBox(m_bar);
    m_address->setObjectName(u"URLs"_qs);
    m_address->setToolTip(u"URL"_qs);
    m_address->setEditable(true);
    // NoInsert keeps typed text out of the list; beforeNavigate fills the list from the history.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_bar->addWidget(m_address);
    m_busy = new QProgressBar(m_bar);
    m_busy->setObjectName(u"BrowserBusy"_qs);
    // A 0 to 0 range makes the bar an endless busy indicator rather than a percentage.
    m_busy->setRange(0, 0);
    m_busy->setMaximumWidth(80);
    m_busy->setTextVisible(false);
    m_busy->setVisible(false);
    m_bar->addWidget(m_busy);
    lay->addWidget(m_bar);
    // The links bar: each button's hint is its address.
    m_links = new QToolBar(this);
    m_links->setObjectName(u"LinksBar"_qs);
    m_links->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lay->addWidget(m_links);
    m_notice = new QLabel(this);
    m_notice->setObjectName(u"BrowserNotice"_qs);
    m_notice->setWordWrap(true);
    m_notice->setVisible(false);
    lay->addWidget(m_notice);

    WebView::Events events;
    events.beforeNavigate = [this](const QString& a) { beforeNavigate(a); };
    events.loadStarted = [this] { loadStarted(); };
    events.loadFinished = [this] { loadFinished(); };
    events.failed = [this](const QString& why) { fallBack(why); };
    m_view = WebView::create(this, events);
    // Without the engine this only shows the notice: fallBack returns before swapping anything
    // when the view is not an engine view.
    if (!m_view->isWebEngine())
        fallBack(
            u"Pages are shown in a plain view here: this computer cannot run the built-in web browser."_qs);
    lay->addWidget(m_view->widget(), 1);

    // Pressing Enter in the box and picking an entry from its list both end in go.
    connect(m_address->lineEdit(), &QLineEdit::returnPressed, this, [this] { go(m_address->currentText()); });
    connect(m_address, &QComboBox::activated, this, [this](int i) { go(m_address->itemText(i)); });

    const QList<std::pair<QString, QString>> links = {
        {u"Home Page"_qs, QString()},  // filled from the settings when the page shows
        {u"User Guide"_qs, userGuideIndex()},
    };
    for (const auto& [caption, address] : links) {
        QAction* a = m_links->addAction(caption);
        a->setToolTip(address);
        a->setObjectName(QString(caption).remove(u' ') + u"Link"_qs);
        connect(a, &QAction::triggered, this, [this, a] {
            // The Home Page address is read from the settings at each click, so a changed setting
            // takes effect without rebuilding the links. An empty address is ignored.
            const QString target = a->objectName() == u"HomePageLink"
                                       ? homePageAddress(dm().home(), settingsFile(dm().home()))
                                       : a->toolTip();
            if (!target.isEmpty()) navigate(target);
        });
    }
    // Sets Back and Forward from the history before any page has been opened.
    updateButtons();
}

TBrowserPage::~TBrowserPage() {
    // The page deletes the view itself; fallBack also deletes it when it swaps in the plain one.
    delete m_view;
}

bool TBrowserPage::usesWebEngine() const {
    return m_view && m_view->isWebEngine();
}

QString TBrowserPage::shownAddress() const {
    return m_view ? m_view->address() : QString();
}

QToolButton* TBrowserPage::button(const QString& name) const {
    return m_bar->findChild<QToolButton*>(name);
}

void TBrowserPage::navigate(const QString& address) {
    // The box shows the normalised address, and go then normalises that text again.
    m_address->setEditText(addressToUrlText(address));
    go(m_address->currentText());
}

void TBrowserPage::go(const QString& text) {
    const QString target = addressToUrlText(text);
    // An empty result opens nothing and shows no message.
    if (target.isEmpty()) return;
    const QUrl url(target);
    if (!url.isValid() || !allowedScheme(url)) {
        host().ui().appMessage(u"\""_qs + text + u"\" is not a web address or a file this page can open."_qs,
                               MsgKind::Warning);
        return;
    }
    m_history.markTyped();
    m_view->open(target);
    // Web pages open in the desktop's browser when only the plain view is here.
    if (!m_view->isWebEngine() && !url.isLocalFile() && url.scheme() != u"about")
        host().ui().openDocument(target);
}

void TBrowserPage::openHomePage() {
    // After the current event: a website run finishes its own work first.
    QTimer::singleShot(0, this, [this] {
        // The Browser page is brought forward before navigating, so the home page is visible when
        // it loads.
        host().showPage(MainPage::Browser);
        navigate(homePageAddress(dm().home(), settingsFile(dm().home())));
    });
}

void TBrowserPage::setDocument(const QString& path) {
    // The path is kept before it is opened, so m_document holds it even if go refuses the address.
    m_document = path;
    navigate(path);
}

void TBrowserPage::beforeNavigate(const QString& address) {
    m_history.beforeNavigate(address);
    // Blocked so that clearing and refilling the box from the history sends no signals while it is
    // rebuilt.
    const QSignalBlocker block(m_address);
    m_address->clear();
    m_address->addItems(m_history.addressList());
    m_address->setEditText(address);
    host().ui().status(address);
    updateButtons();
}

void TBrowserPage::loadStarted() {
    m_busy->setVisible(true);
    if (QToolButton* b = button(u"Stop"_qs)) b->setEnabled(true);
}

void TBrowserPage::loadFinished() {
    m_busy->setVisible(false);
    if (QToolButton* b = button(u"Stop"_qs)) b->setEnabled(false);
}

void TBrowserPage::updateButtons() {
    if (QToolButton* b = button(u"Back"_qs)) b->setEnabled(m_history.canGoBack());
    if (QToolButton* b = button(u"Forward"_qs)) b->setEnabled(m_history.canGoForward());
}

void TBrowserPage::fallBack(const QString& why) {
    m_notice->setText(u"<i>"_qs + why.toHtmlEscaped() + u"</i>"_qs);
    m_notice->setVisible(true);
    // The notice is always shown; the swap happens only while an engine view is showing.
    if (!m_view || !m_view->isWebEngine()) return;
    // The engine stopped (no display it can draw on, a sandbox that refuses it): the plain view
    // takes over on the same address.
    const QString address = m_view->address();
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    WebView::Events events;
    // The plain view is given no failed callback, so it never falls back again.
    events.beforeNavigate = [this](const QString& a) { beforeNavigate(a); };
    events.loadStarted = [this] { loadStarted(); };
    events.loadFinished = [this] { loadFinished(); };
    WebView* plain = WebView::createPlain(this, events);
    QWidget* old = m_view->widget();
    // The new widget takes the old one's place in the layout, below the bars and notice.
    layout->replaceWidget(old, plain->widget());
    old->hide();
    delete m_view;  // lets go of the engine's signals
    // The old widget goes after the current event rather than at once, since this call may still
    // be running inside one of its signals.
    old->deleteLater();
    m_view = plain;
    // The plain view reopens the address the engine had; with no address, nothing is opened.
    if (!address.isEmpty()) m_view->open(address);
}

}  // namespace trelvax
