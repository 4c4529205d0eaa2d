#pragma once

#include <QString>

namespace trelvax {

class TTrelvaxDM;

// What the listing generators and the broadcast e-mail ask of the main window: its broadcast
// selection mode over the equipment list, its browser page and the "eBay Code" dialog. This
// default acts on the data module alone, for the command line and the tests; the main window
// derives from it, calls the base and adds its widgets.
class ListingHost {
public:
    explicit ListingHost(TTrelvaxDM& dm) : m_dm(dm) {}
    virtual ~ListingHost() = default;

    // Multi-select on the equipment list; with sortByCategory the list is put in "CategorySI"
    // order (the e-mail's list layout).
    virtual void beginSelectionMode(bool sortByCategory);
    // Ends the mode: the list returns to the order it had before and its selection is cleared.
    virtual void endSelectionMode();
    bool inSelectionMode() const { return m_active; }

    // Switches to the browser page and shows the file there.
    virtual void showInBrowser(const QString& path) { m_shown = path; }
    // Opens the "eBay Code" dialog, which shows the file.
    virtual void showEbayCode(const QString& path) { m_shown = path; }
    // The last file handed to the browser page or the dialog.
    const QString& lastShown() const { return m_shown; }

protected:
    TTrelvaxDM& m_dm;

private:
    bool m_active = false;
    QString m_savedOrder;
    bool m_orderChanged = false;
    QString m_shown;
};

}  // namespace trelvax
