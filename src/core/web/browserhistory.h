#pragma once

#include <QString>
#include <QStringList>

namespace trelvax {

class Home;
class IniFile;

// The browser page's own history: the addresses visited with a position, and the address box's
// list (most recent first). Back and Forward come from it, whatever the page's web view is.
class BrowserHistory {
public:
    const QStringList& entries() const { return m_entries; }
    int position() const { return m_position; }
    const QStringList& addressList() const { return m_addresses; }
    const QString& current() const { return m_current; }

    // The shell itself starts a navigation from the address box: the address moves to the top
    // of the box's list when the navigation begins.
    void markTyped() { m_moveToTop = true; }
    // Before each navigation, with the target address.
    void beforeNavigate(const QString& address);

    bool canGoBack() const { return !m_entries.isEmpty() && m_position > 0; }
    bool canGoForward() const { return m_position < m_entries.size() - 1; }
    // The address Back and Forward go to (empty when they cannot).
    QString backAddress() const { return canGoBack() ? m_entries.at(m_position - 1) : QString(); }
    QString forwardAddress() const { return canGoForward() ? m_entries.at(m_position + 1) : QString(); }

private:
    QStringList m_entries;
    int m_position = -1;
    QStringList m_addresses;
    QString m_current;
    bool m_moveToTop = false;
};

// The site's home page: the web drive's folder when "WebDrive" "Use" is on, else the home's "html"
// folder, then "Main Page" "Home" (default "index.htm").
QString homePageAddress(const Home& home, const IniFile& settings);

}  // namespace trelvax
