/*
 * Tracks the browser page's visited addresses, its position among them and the address box's list,
 * and also works out the site's home page address. beforeNavigate updates the history for each
 * navigation, and it consumes the flag that markTyped sets.
 */
#include "browserhistory.h"

#include <QDir>

#include "home.h"
#include "inifile.h"
#include "websitesettings.h"

namespace trelvax {

void BrowserHistory::beforeNavigate(const QString& address) {
    // A known address only moves the position. For example, entries A, B, C at position 2
    // revisiting A set the position to 0 and keep B and C.
    const qsizetype known = m_entries.indexOf(address);
    if (known >= 0) {
        m_position = int(known);
    } else {
        // A new address after going back drops the entries ahead of the position.
        if (m_position >= 0 && m_position < m_entries.size() - 1)
            m_entries.erase(m_entries.begin() + m_position + 1, m_entries.end());
        m_entries << address;
        m_position = int(m_entries.size()) - 1;
    }
    if (m_moveToTop) {
        m_moveToTop = false;
        m_addresses.removeAll(address);
        m_addresses.prepend(address);
    }
    m_current = address;
}

// Joins the website settings' output folder with the home page name.
QString homePageAddress(const Home& home, const IniFile& settings) {
    const WebsiteSettings web = WebsiteSettings::read(settings);
    return QDir(web.outputDir(home)).filePath(web.homePage);
}

}  // namespace trelvax
