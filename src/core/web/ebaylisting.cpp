/*
 * Writes an eBay listing page for the equipment row the equipment view is on, and reads such pages
 * back. run checks that the view has a row in browse mode, reads the site settings and makes sure
 * the ebay folder exists. It then refuses stock numbers that are not plain file names, builds the
 * page with build and saves it through SafeFile. Only after a successful save does it ask the host
 * to show the code. codeText finds a saved page through FileIndex and decodes it from
 * Windows-1252.
 */
#include "ebaylisting.h"

#include <QDir>
#include <QFile>

#include "ansitextwriter.h"
#include "fileindex.h"
#include "includefiles.h"
#include "listingfiles.h"
#include "listinghost.h"
#include "photostore.h"
#include "safefile.h"
#include "specsreader.h"
#include "trelvaxdm.h"
#include "ui.h"
#include "webformat.h"
#include "windows1252.h"

namespace trelvax {

QByteArray EbayListing::build(const WebsiteSettings& s, const ListingRow& m, const QList<WebSpec>& specs,
                              const PhotoStore& photos, const QList<QByteArray>* policy) {
    // The header colour fills both the title cell and the specification table's header row, and
    // the specs background fills the table.
    const QString H = colourToHtml(s.headerColour), B = colourToHtml(s.specsBackground);
    const QString& font = s.font;
    const QString& STOCK = m.stockNo;
    AnsiTextWriter out;
    auto lines = [&](std::initializer_list<QString> list) {
        for (const QString& l : list) out.writeLine(l);
    };
    lines({u"<html>"_qs,
           u"<head>"_qs,
           u"<title>"_qs + m.machDescrip + u"</title>"_qs,
           u"</head>"_qs,
           u"<table border=\"2\" cellspacing=\"1\" cellpadding=\"10\">"_qs,
           u"  <tr>"_qs,
           u"    <td width=\"22%\" align=\"center\" bgcolor=\""_qs + H + u"\">"_qs,
           u"    <p align=\"center\"><b><font size=\"5\" face=\""_qs + font +
               u"\">Item Description</font></b></td>"_qs,
           u"    <td width=\"69%\" bgcolor=\"FDEAD7\">"_qs,
           u"    <div align=\"center\">"_qs,
           u"    <font size=\"3\" face=\""_qs + font + u"\">"_qs,
           u"    <h1>"_qs + m.machDescrip + u"</h1>"_qs,
           u"    <h3>Stock Number: "_qs + STOCK + u"</h3>"_qs,
           u"    <h3>"_qs + m.model + u"</h3>"_qs,
           u"    <h3>Age: "_qs + m.age + u"</h3>"_qs,
           u"    <h3>Condition: "_qs + m.condition + u"</h3>"_qs,
           u"    </div>"_qs,
           u"    <hr><strong>"_qs + m.indepthDescrip + u"</strong>"_qs,
           u"    <br><br><hr>"_qs,
           u"<table border=\"2\" width=\"80%\" bgcolor="_qs + B + u'>',
           u"<tr bgcolor ="_qs + H +
               u"><th align=\"left\">Specification</th><th align=\"left\">Description</th></tr>"_qs});
    for (const WebSpec& sp : specs)
        out.writeLine(u"    <tr><td align=\"left\">"_qs + sp.specification + u"</td><td align=\"left\">"_qs +
                      sp.description + u"</td></tr>"_qs);
    lines({u"    </table><br>"_qs, u"    <strong><u>Equipped With:</u></strong><br>"_qs,
           u"    <strong>"_qs + m.equippedWith + u"</strong>"_qs, u"    <br><br>"_qs, u"    </font>"_qs,
           u"    </td>"_qs, u"  </tr>"_qs});
    // Policy lines are copied as raw bytes after the description row closes; without policy.txt
    // nothing is written there.
    if (policy)
        for (const QByteArray& l : *policy) out.writeRawLine(l);
    out.writeLine(u"<br>"_qs);
    // Photo indices run from 0 to webPhotos − 1, and missing ones are skipped. With webPhotos 3
    // and photos only at 0 and 2, two image lines are written.
    for (int n = 0; n < s.webPhotos; ++n) {
        if (!photos.hasPhoto(STOCK, n)) continue;
        out.writeLine(u"<img src=\""_qs + s.url + u"photos/"_qs + STOCK + PhotoStore::suffix(n) +
                      u".jpg\" alt=\"\" border=0 /><br><br>"_qs);
    }
    lines({u"</body>"_qs, u"</HTML>"_qs});
    return out.bytes();
}

// An unusable stock number is refused before any file lookup. Returns nullopt when the index finds
// no file or the file cannot be opened.
std::optional<QString> EbayListing::codeText(const Home& home, const QString& stockNo) {
    if (!isPlainFileName(stockNo)) return std::nullopt;
    const QString path = FileIndex(home.path(u"ebay"_qs)).path(stockNo + u".htm"_qs);
    if (path.isEmpty()) return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = f.readAll();
    return fromWindows1252(bytes.constData(), bytes.size());
}

// Returns false without a message when the view is closed, empty or cannot reach browse mode.
bool EbayListing::run() {
    const Home& home = m_dm.home();
    DataView& machines = m_dm.MachTB();
    if (!machines.isOpen() || machines.isEmpty()) return false;
    if (!machines.checkBrowseMode()) return false;
    // Settings are read again from the settings file on each run.
    const WebsiteSettings s = WebsiteSettings::read(IniFile(home.settingsPath()));
    const QString dir = home.path(u"ebay"_qs);
    if (!ListingFiles::ensureDir(m_ui, dir, ListingFiles::createdText(dir))) {
        m_ui.appMessage(u"Cannot create the folder "_qs + QDir::toNativeSeparators(dir), MsgKind::Error);
        return false;
    }
    // Uses the row the view is currently positioned on.
    const ListingRow m = ListingRow::at(machines, machines.position());
    // The stock number names the file: it must not lead out of the ebay folder.
    if (!isPlainFileName(m.stockNo)) {
        m_ui.appMessage(u"The stock number \""_qs + m.stockNo +
                            u"\" cannot be used as a file name; no eBay listing was written."_qs,
                        MsgKind::Warning);
        return false;
    }
    // The busy cursor stays until run returns.
    BusyCursor busy(m_ui);
    SpecsReader specs(m_dm.database());
    const PhotoStore photos(home.path(u"html/photos"_qs), home.htmlDir());
    IncludeFiles includes(home.dir());
    // includes.lines yields null when policy.txt is absent, and build then writes no policy lines.
    const QByteArray bytes = build(s, m, specs.specs(m.machId), photos, includes.lines(u"policy.txt"_qs));
    // Stock numbers that differ in letter case only share one file.
    m_path = FileIndex(dir).targetPath(m.stockNo + u".htm"_qs);
    // m_path is already set here, so path() names the target even when the save below fails.
    QString error;
    if (!SafeFile::save(m_path, bytes, &error)) {
        m_ui.appMessage(error, MsgKind::Error);
        return false;
    }
    // The host is asked to show the code only after the file was saved.
    m_host.showEbayCode(m_path);
    return true;
}

}  // namespace trelvax
