#pragma once

#include "browserhistory.h"
#include "tpage.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QToolBar;
class QToolButton;

namespace trelvax {

class WebView;

// The Browser page: the generated website, the mirror listing, the e-mail document, an
// equipment's video and brochure, the user guide. Back and Forward follow the page's own history
// (BrowserHistory). Pages are shown by the desktop's web engine where it runs here, else by a plain
// HTML view with a line saying so.
class TBrowserPage : public TPage {
    Q_OBJECT
public:
    TBrowserPage(PageHost& host, QWidget* parent = nullptr);
    ~TBrowserPage() override;

    // Opens an address (a file path or a URL) as if typed into the address box.
    void navigate(const QString& address);
    // The site's home page, opened after the current event (after a website run, say).
    void openHomePage();
    // The last document written for the page (the e-mail document the mail server sends).
    void setDocument(const QString& path);
    const QString& document() const { return m_document; }

    const BrowserHistory& history() const { return m_history; }
    QComboBox* addressBox() const { return m_address; }
    QToolButton* button(const QString& name) const;
    // False when the plain view stands in for the web engine.
    bool usesWebEngine() const;
    QString shownAddress() const;

    DataView* navigatorView() const override { return nullptr; }

    // Called by the view before each navigation, with the target address.
    void beforeNavigate(const QString& address);
    void loadStarted();
    void loadFinished();

private:
    void updateButtons();
    void go(const QString& text);
    void fallBack(const QString& why);

    BrowserHistory m_history;
    QString m_document;
    QComboBox* m_address;
    QToolBar* m_bar;
    QToolBar* m_links;
    QProgressBar* m_busy;
    QLabel* m_notice;
    WebView* m_view = nullptr;
};

}  // namespace trelvax
