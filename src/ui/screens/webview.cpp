/*
 * Offers two WebView implementations behind one factory. The plain view uses a QTextBrowser: it
 * shows local files and sends other addresses to a link for the user's browser. The engine view
 * uses a QWebEngineView and exists only when the program is built with Qt WebEngine. Both turn
 * typed addresses into URL text with addressToUrlText and report beforeNavigate, loadStarted and
 * loadFinished through the Events callbacks, each of which may be empty. create chooses the engine
 * only on a real display platform and for a user other than root.
 */
#include "webview.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextBrowser>
#include <QUrl>

#ifdef TRELVAX_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

namespace trelvax {

// Spaces are trimmed first; an empty address stays empty.
QString addressToUrlText(const QString& address) {
    const QString a = address.trimmed();
    if (a.isEmpty()) return a;
    // Text with a scheme, or an about: page, is passed through unchanged, e.g. "about:blank".
    if (a.contains(u"://"_qs) || a.startsWith(u"about:"_qs)) return a;
    if (QDir::isAbsolutePath(a)) return QUrl::fromLocalFile(QDir::cleanPath(a)).toString();
    // A bare name like "www.example.com" is a web address.
    return u"http://"_qs + a;
}

namespace {

// The plain view: local HTML files with their pictures, links followed inside it.
class PlainView : public WebView {
public:
    // The browser widget is a child of parent; PlainView is no QObject and does not delete it.
    PlainView(QWidget* parent, const Events& events) : m_events(events) {
        m_view = new QTextBrowser(parent);
        m_view->setObjectName(u"PlainBrowser"_qs);
        // Links are not followed by the browser itself but through open, so that every click
        // raises the events.
        m_view->setOpenLinks(false);
        QObject::connect(m_view, &QTextBrowser::anchorClicked, m_view, [this](const QUrl& url) {
            open(url.isRelative() ? m_view->source().resolved(url).toString() : url.toString());
        });
    }
    // The widget can outlive this object, so the click handler that captures this is cut off here.
    ~PlainView() override { QObject::disconnect(m_view, nullptr, nullptr, nullptr); }
    QWidget* widget() override { return m_view; }
    void open(const QString& address) override {
        const QUrl url(addressToUrlText(address));
        // Everything runs at once, in this order: beforeNavigate, loadStarted, the page is set,
        // loadFinished.
        if (m_events.beforeNavigate) m_events.beforeNavigate(url.toString());
        if (m_events.loadStarted) m_events.loadStarted();
        // A local file is shown only if it exists; otherwise a message names its path,
        // HTML-escaped.
        if (url.isLocalFile()) {
            if (QFileInfo::exists(url.toLocalFile()))
                m_view->setSource(url);
            else
                m_view->setHtml(u"<p>The page <b>"_qs + url.toLocalFile().toHtmlEscaped() +
                                u"</b> does not exist.</p>"_qs);
        } else {
            // Any address that is not a local file shows only as a link, escaped both in href and
            // text.
            m_view->setHtml(u"<p>This page is shown in your web browser: <a href=\""_qs +
                            url.toString().toHtmlEscaped() + u"\">"_qs + url.toString().toHtmlEscaped() +
                            u"</a></p>"_qs);
        }
        // The address is kept even when the file was missing.
        m_address = url.toString();
        if (m_events.loadFinished) m_events.loadFinished();
    }
    // The plain view loads at once, so there is nothing to stop.
    void stop() override {}
    bool isWebEngine() const override { return false; }
    QString address() const override { return m_address; }

private:
    Events m_events;
    QTextBrowser* m_view;
    QString m_address;
};

#ifdef TRELVAX_HAVE_WEBENGINE
class EnginePage : public QWebEnginePage {
public:
    EnginePage(QObject* parent, std::function<void(const QString&)> before)
        : QWebEnginePage(parent), m_before(std::move(before)) {}

protected:
    // Only main-frame navigations are reported, and every request is let through.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (isMainFrame && m_before) m_before(url.toString());
        return true;
    }

private:
    std::function<void(const QString&)> m_before;
};

class EngineView : public WebView {
public:
    EngineView(QWidget* parent, const Events& events) : m_events(events) {
        m_view = new QWebEngineView(parent);
        m_view->setObjectName(u"WebEngineBrowser"_qs);
        // The page is a child of the view and reports navigations to beforeNavigate.
        m_view->setPage(new EnginePage(m_view, events.beforeNavigate));
        QObject::connect(m_view, &QWebEngineView::loadStarted, m_view, [this] {
            if (m_events.loadStarted) m_events.loadStarted();
        });
        QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, [this](bool) {
            if (m_events.loadFinished) m_events.loadFinished();
        });
        QObject::connect(m_view->page(), &QWebEnginePage::renderProcessTerminated, m_view,
                         [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                             // A normal end of the render process is ignored; any other end is
                             // reported through failed.
                             if (status == QWebEnginePage::NormalTerminationStatus) return;
                             if (m_events.failed)
                                 m_events.failed(u"The web engine stopped on this computer."_qs);
                         });
    }
    // The handlers capture this, so they are cut off from both the page and the view, which the
    // parent may keep.
    ~EngineView() override {
        QObject::disconnect(m_view->page(), nullptr, nullptr, nullptr);
        QObject::disconnect(m_view, nullptr, nullptr, nullptr);
    }
    QWidget* widget() override { return m_view; }
    // Load events come from the engine's own signals, not from this call.
    void open(const QString& address) override { m_view->setUrl(QUrl(addressToUrlText(address))); }
    void stop() override { m_view->stop(); }
    bool isWebEngine() const override { return true; }
    // The address is the view's current URL, so it follows redirects and clicked links.
    QString address() const override { return m_view->url().toString(); }

private:
    Events m_events;
    QWebEngineView* m_view;
};
#endif

}  // namespace

WebView* WebView::createPlain(QWidget* parent, const Events& events) {
    return new PlainView(parent, events);
}

WebView* WebView::create(QWidget* parent, const Events& events) {
#ifdef TRELVAX_HAVE_WEBENGINE
    // Without a real display (tests, a server) the engine cannot draw: the plain view stands in.
    // As the system administrator the engine refuses to start with its sandbox and would end the
    // whole program; the sandbox is never switched off, so the plain view stands in there too.
    const QString platform = QGuiApplication::platformName();
    // The engine is used only on a platform other than offscreen or minimal and for an effective
    // user id other than 0; every other case falls back to the plain view.
    if (platform != u"offscreen" && platform != u"minimal" && ::geteuid() != 0)
        return new EngineView(parent, events);
#endif
    return createPlain(parent, events);
}

}  // namespace trelvax
