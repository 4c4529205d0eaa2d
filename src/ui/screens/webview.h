#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace trelvax {

// What the browser page needs of a web view: open an address, stop, and tell before each
// navigation and when loading starts and ends.
class WebView {
public:
    struct Events {
        std::function<void(const QString&)> beforeNavigate;
        std::function<void()> loadStarted, loadFinished;
        std::function<void(const QString&)> failed;  // the engine cannot run here
    };
    virtual ~WebView() = default;
    virtual QWidget* widget() = 0;
    virtual void open(const QString& address) = 0;
    virtual void stop() = 0;
    virtual bool isWebEngine() const = 0;
    virtual QString address() const = 0;

    // The web engine where it is built in and can run on this display, else the plain view.
    static WebView* create(QWidget* parent, const Events& events);
    static WebView* createPlain(QWidget* parent, const Events& events);
};

// "file:///..." for a path, the address itself for a URL.
QString addressToUrlText(const QString& address);

}  // namespace trelvax
