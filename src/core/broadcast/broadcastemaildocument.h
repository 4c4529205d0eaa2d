#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "listingrow.h"
#include "listingsettings.h"
#include "websitesource.h"

namespace trelvax {

class DataView;
class ListingHost;
class TTrelvaxDM;
class Ui;

// The HTML document of a broadcast e-mail, email/{name}.htm, made from the equipment selected in
// the equipment list (in the list's order). Detail layout: one framed block per machine with
// title, details, price, thumbnail, quote-request link, descriptions and specifications. List
// layout: a jump menu of equipment types and one linked ad line per machine. Every link and
// picture points at the dealer's published website, so the document works when mailed.
class BroadcastEmailDocument {
public:
    BroadcastEmailDocument(TTrelvaxDM& dm, Ui& ui, ListingHost& host) : m_dm(dm), m_ui(ui), m_host(host) {}

    // The layout instead of the settings' "Style" (0 detail, 1 list).
    void setStyle(int style) { m_style = style; }
    // Turns selection mode on and writes the document of the selected equipment; asks for the
    // name unless given. False when cancelled or not written.
    bool run(std::optional<QString> name = {});
    const QString& path() const { return m_path; }

    // What a document is made of besides the settings.
    struct Content {
        QString name;             // the title
        QString header, footer;   // "NextNums" texts, carriage returns not yet converted
        QList<ListingRow> rows;   // in selection order, "Dir" filled in
        QSet<QString> withPhoto;  // stems (stock numbers in lower case) whose main photo exists
        std::function<QList<WebSpec>(qint64 machId)> specs;
    };
    static QByteArray build(const ListingSettings& s, bool listStyle, const Content& content);
    // The detail line of the switches Model, SN and Age, or nullopt for none.
    static std::optional<QString> detailLine(const EmailPrefs& prefs, const ListingRow& m);

    // Selects the rows of the equipment view with these stock numbers (the command line's
    // selection); returns the stock numbers not found.
    static QStringList selectStockNumbers(DataView& machines, const QStringList& stocks);
    // Selects every row whose "WebGen" is on.
    static void selectWebInventory(DataView& machines);

private:
    TTrelvaxDM& m_dm;
    Ui& m_ui;
    ListingHost& m_host;
    std::optional<int> m_style;
    QString m_path;
};

// Broadcast, "&Generate Email": the document of the selected equipment in the configured layout.
bool generateBroadcastEmail(TTrelvaxDM& dm, Ui& ui, ListingHost& host, std::optional<QString> name = {});

}  // namespace trelvax
