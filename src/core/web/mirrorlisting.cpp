/*
 * Builds the mirror listing and drives its creation from the inventory. run() makes the folders,
 * gets and checks the page name, and selects every web-inventory machine. It then gathers one
 * ListingRow per selected record with its category Dir, fills empty ad lines, passes the rows to
 * the static build() and saves the bytes. build() writes the head, banner, a jump list of
 * categories, a table of linked ad lines grouped by Dir, the dealer address, the credit and an
 * optional include script. Rows must arrive grouped by Dir, because the jump list and the headings
 * only start a new entry when Dir changes.
 */
#include "mirrorlisting.h"

#include <QDir>

#include "adline.h"
#include "ansitextwriter.h"
#include "dealeraddressblock.h"
#include "htmlwriter.h"
#include "includefiles.h"
#include "listingfiles.h"
#include "listinghost.h"
#include "makertexts.h"
#include "safefile.h"
#include "trelvaxdm.h"
#include "ui.h"
#include "webformat.h"
#include "webinventoryscope.h"

namespace trelvax {
QByteArray MirrorListing::build(const ListingSettings& ls, const QList<ListingRow>& rows,
                                const QString& includeDir) {
    const WebsiteSettings& s = ls.web;
    AnsiTextWriter out;
    HtmlWriter w(out);
    w.rawLines({u"<html>"_qs, u"<head>"_qs, u"<meta http-equiv=\"resource-type\" content=\"document\">"_qs,
                u"<meta http-equiv=\"Pragma\" content=\"no-cache\">"_qs,
                u"<meta name=\"generator\" content=\"Trelvax 7.9.0.4\">"_qs,
                u"<meta name=\"description\" content=\"For sale by "_qs + s.company + u"\">"_qs,
                u"<meta name=\"keywords\" content=\""_qs + s.keywords() + u"\">"_qs,
                u"<meta http-equiv=\"copyright\" content=\""_qs + MakerTexts::copyright() + u"\">"_qs,
                u"<meta name=\"robots\" content=\"follow, index\">"_qs, QString()});
    // Each mirror comment text becomes one HTML comment line, after the blank line that ends the
    // meta block.
    for (const QString& c : MakerTexts::mirrorComments()) w.rawLine(u"<!-- "_qs + c + u"-->"_qs);
    w.rawLine(QString());
    w.rawLine(u"<title>"_qs + s.company + u"</title>"_qs);
    w.rawLine(u"</head>"_qs);
    w.rawLine(u"<body background=\""_qs + s.url + u"/bground.gif\" bgcolor="_qs +
              colourToHtml(s.pageBackground) + u" text="_qs + colourToHtml(s.textColour) + u" link="_qs +
              colourToHtml(s.linkColour) + u" vlink="_qs + colourToHtml(s.visitedColour) + u'>');
    w.beginParagraph();
    w.beginLink(s.url);
    w.image(s.url + u"/banner.gif"_qs, s.company, u"left"_qs);
    w.endLink();
    w.endParagraph();
    for (int i = 0; i < 6; ++i) w.lineBreak();
    w.text(u"<a href=\"site_map.htm\" name=\"site map\">"_qs);
    w.image(MakerTexts::siteMapImage(), QString());
    w.text(u"</a>"_qs);
    w.flush();
    w.beginFont(u"+1"_qs, s.font);
    w.heading(1, QString(), QString());
    w.heading(2, QString(), QString());
    w.heading(3, QString(), QString());

    // The jump list of categories, one entry each time the folder changes down the list.
    w.rawLine(u"<table border=\"0\" cellpadding=\"0\" cell spacing=\"0\" width=\"380\"><tr>"_qs);
    w.rawLine(u"<td><form><p><b>Equipment Type:   </b>"_qs);
    w.rawLine(
        u"<select name=\"intraJump\" size=\"1\" onchange=\"location.href=this.options[this.selectedIndex].value\">"_qs);
    w.text(u"<option value=\"#here\">SELECT A TYPE</option>"_qs);
    w.lineBreak();
    // Consecutive rows with the same Dir give one option. For example, Dirs A, A, B, A give
    // options A, B, A, so a category appears once only when its rows are adjacent.
    QString previous;
    for (const ListingRow& r : rows) {
        if (r.dir == previous) continue;
        previous = r.dir;
        w.text(u"<option value=\"#"_qs + r.dir + u"\">"_qs + r.category.toUpper() + u"</option>"_qs);
        w.lineBreak();
    }
    w.rawLine(u"</select></p></form></td></tr></table>"_qs);

    w.rawLine(u"<table border=1 width=630 cellpadding=15 bgcolor="_qs + colourToHtml(s.specsBackground) +
              u'>');
    w.rawLine(u"<tr>"_qs);
    w.rawLine(u"<td>"_qs);
    // The reset makes the table's grouping start fresh. Rows at the start of the list whose
    // category had no Dir have an empty Dir; they match the empty previous value, so they get no
    // option above and no heading here.
    previous.clear();
    for (const ListingRow& r : rows) {
        if (r.dir != previous) {
            previous = r.dir;
            w.text(u"<a name=\""_qs + r.dir + u"\"></a>"_qs);
            w.heading(4, u"***"_qs + r.category.toUpper() + u"***"_qs, u"left"_qs);
        }
        // Each ad line links to the site's Dir folder with the stock number lower-cased. For
        // example, stock AB12 in Dir tractors links to url + "/tractors/ab12.htm".
        w.beginLink(s.url + u'/' + r.dir + u'/' + r.stockNo.toLower() + u".htm"_qs);
        w.heading(5, r.adLine, u"left"_qs);
        w.endLink();
        w.flush();
    }
    w.rawLines({u"</td>"_qs, u"</tr>"_qs, u"</table>"_qs});

    writeDealerAddressBlock(w, s, true);
    w.endFont();
    w.lineBreak();
    w.lineBreak();

    w.beginParagraph();
    w.beginFont(u"1"_qs);
    w.text(u"<b>"_qs);
    w.beginItalic();
    w.beginLink(MakerTexts::website());
    w.text(MakerTexts::credit());
    w.endLink();
    w.endItalic();
    w.text(u"</b>"_qs);
    w.endFont();
    w.endParagraph();

    // mirrorscript.txt is optional. When it is present, the writer is flushed first so its pending
    // output comes before these raw lines, which then land after the credit paragraph.
    IncludeFiles includes(includeDir);
    if (const auto* lines = includes.lines(u"mirrorscript.txt"_qs)) {
        w.flush();
        for (const QByteArray& l : *lines) out.writeRawLine(l);
    }
    w.rawLines({u"</body>"_qs, u"</html>"_qs});
    w.finish();
    return out.bytes();
}

bool MirrorListing::run(std::optional<QString> name) {
    const Home& home = m_dm.home();
    const ListingSettings s = ListingSettings::read(home);
    const QString photos = home.path(u"html/photos"_qs);
    const QString mirror = home.path(u"mirror"_qs);
    // The folders are made before the name is asked for, so they exist even when the run is
    // cancelled or the name is refused.
    ListingFiles::ensureDir(m_ui, photos, ListingFiles::createdText(photos));
    ListingFiles::ensureDir(m_ui, home.path(u"html/photos_th"_qs),
                            u"New Feature!  photos_th subdirectory created"_qs);
    ListingFiles::ensureDir(m_ui, mirror, ListingFiles::createdText(mirror));

    // A given name skips the prompt; a cancelled prompt leaves name without a value.
    if (!name) name = m_ui.inputBox(u"Website Mirror"_qs, u"Name should be \"index\":"_qs, u"index"_qs);
    if (!name) {
        m_host.endSelectionMode();
        m_ui.appMessage(u"Mirror Cancelled!"_qs, MsgKind::Information);
        return false;
    }
    // The name becomes a file name inside the mirror folder and nowhere else.
    if (!isPlainFileName(*name)) {
        m_host.endSelectionMode();
        m_ui.appMessage(
            u"\""_qs + *name + u"\" is not a plain file name; the mirror listing was not written."_qs,
            MsgKind::Warning);
        return false;
    }

    // The busy cursor lasts until run returns, so it covers both the gathering and the saving.
    BusyCursor busy(m_ui);
    QList<ListingRow> rows;
    {
        // The view and its web scope live only in this block, so the scope ends before the page is
        // built and saved.
        DataView& machines = m_dm.MachTB();
        WebInventoryScope web(machines);
        m_host.beginSelectionMode(s.email.listStyle());
        // Every record of the scoped view is marked selected, so the isSelected check below keeps
        // each of them.
        for (int r = 0; r < machines.recordCount(); ++r) machines.setSelected(machines.keyAt(r), true);
        // The category-to-Dir map is read once; a category missing from it gives an empty Dir.
        const QHash<QString, QString> dirs = readCategoryDirs(m_dm.database());
        for (int r = 0; r < machines.recordCount(); ++r) {
            if (!machines.isSelected(machines.keyAt(r))) continue;
            ListingRow row = ListingRow::at(machines, r);
            row.dir = dirs.value(row.category);
            rows.append(row);
        }
        bool refused = false;
        // Only rows with an empty ad line are rebuilt, from their record key and the settings'
        // layout. A rebuild that gives no line leaves the row empty.
        for (ListingRow& row : rows) {
            if (!row.adLine.isEmpty()) continue;
            if (const auto line = AdLine::rebuildRow(machines, row.key, s.adLineLayout, &refused))
                row.adLine = *line;
            // The database said why once; the next rows would only hear it again.
            if (refused) break;
        }
        // Selection mode ends on both the refused path and the continuing path.
        m_host.endSelectionMode();
        if (refused) return false;
    }

    // The checked name becomes mirror/{name}.htm. m_path is set before saving, so path() reports
    // it even when the save fails.
    m_path = mirror + u'/' + *name + u".htm"_qs;
    QString error;
    // The home directory is passed as the include folder, where build looks for mirrorscript.txt.
    if (!SafeFile::save(m_path, build(s, rows, home.dir()), &error)) {
        m_ui.appMessage(u"Cannot write "_qs + QDir::toNativeSeparators(m_path) + u": "_qs + error,
                        MsgKind::Error);
        return false;
    }
    m_ui.appMessage(u"Mirror Generated!"_qs, MsgKind::Information);
    // The page opens in the browser only after a successful save.
    m_host.showInBrowser(m_path);
    return true;
}

}  // namespace trelvax
