/*
 * Builds an HTML broadcast e-mail of the machines selected in the machine table, in one of two
 * layouts. The list layout groups the machines by category under a jump menu; the detail layout
 * gives one block per machine, with price, photo, descriptions and specs as the e-mail preferences
 * choose. run gathers the settings, the document name, the selected rows with their category
 * folders, missing ad lines, photo copies, header and footer into a Content. The anonymous Writer
 * turns that Content into bytes through HtmlWriter on an AnsiTextWriter. The bytes are saved in
 * the home's email folder and shown in the browser. selectStockNumbers and selectWebInventory add
 * to the selection before run.
 */
#include "broadcastemaildocument.h"

#include <QDir>
#include <memory>

#include "adline.h"
#include "ansitextwriter.h"
#include "boxfit.h"
#include "dealeraddressblock.h"
#include "equipmentpage.h"
#include "htmlwriter.h"
#include "listingfiles.h"
#include "listinghost.h"
#include "makertexts.h"
#include "photostore.h"
#include "safefile.h"
#include "specsreader.h"
#include "trelvaxdm.h"
#include "ui.h"
#include "webformat.h"

namespace trelvax {
namespace {

const QString kNbsp4 = u"&nbsp;&nbsp;&nbsp;&nbsp;"_qs;
const QString kNbsp6 = u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"_qs;

// Every carriage return becomes "<br>" (its line feed stays). A line ending in a line feed alone
// (typed into this program's own editors) is a line break too.
QString withBreaks(const QString& text) {
    // CR LF pairs are parked as QChar(1) so their two halves do not each become a break. Example:
    // "a\r\nb\rc\nd" gives "a<br>\nb<br>c<br>\nd".
    QString s = text;
    s.replace(u"\r\n"_qs, QString(QChar(1)));
    s.replace(u'\r', u"<br>"_qs);
    s.replace(u'\n', u"<br>\n"_qs);
    s.replace(QChar(1), u"<br>\n"_qs);
    return s;
}

// Holds references to the settings and the content, so both must outlive it; build is meant to run
// once.
class Writer {
public:
    Writer(const ListingSettings& s, bool list, const BroadcastEmailDocument::Content& c)
        : m_s(s.web), m_prefs(s.email), m_list(list), m_c(c), m_w(m_out) {}

    QByteArray build();

private:
    void pageStart();
    void detailBlock(const ListingRow& m);
    void quoteLink(const QString& stem);
    void listBody();
    void pageEnd();
    QString folder(const ListingRow& m) const { return m.dir.toLower(); }
    // With dir "Tractors" and stock number "AB12" this gives the site URL followed by
    // "/tractors/ab12.htm".
    QString pageUrl(const ListingRow& m) const {
        return m_s.url + u'/' + folder(m) + u'/' + m.stockNo.toLower() + u".htm"_qs;
    }

    const WebsiteSettings& m_s;
    const EmailPrefs& m_prefs;
    bool m_list;
    const BroadcastEmailDocument::Content& m_c;
    AnsiTextWriter m_out;
    // Declared after m_out because members are built in declaration order and m_w is built on
    // m_out.
    HtmlWriter m_w;
};

void Writer::pageStart() {
    m_w.rawLines({u"<html>"_qs, u"<head>"_qs, u"<title>"_qs + m_c.name + u"</title>"_qs, u"</head>"_qs});
    m_w.rawLine(u"<body background=\""_qs + m_s.url + u"/bground.gif\" bgcolor="_qs +
                colourToHtml(m_s.pageBackground) + u" text="_qs + colourToHtml(m_s.textColour) +
                u" link="_qs + colourToHtml(m_s.linkColour) + u" vlink="_qs +
                colourToHtml(m_s.visitedColour) + u'>');
    m_w.beginParagraph();
    m_w.beginLink(m_s.url);
    // The banner sits left in the list layout and in the middle in the detail layout.
    m_w.image(m_s.url + u"/banner.gif"_qs, m_s.company, m_list ? u"left"_qs : u"middle"_qs);
    m_w.endLink();
    m_w.endParagraph();
    // Only the list layout gets the six breaks and the site map link.
    if (m_list) {
        for (int i = 0; i < 6; ++i) m_w.lineBreak();
        m_w.text(u"<a href=\"site_map.htm\" name=\"site map\">"_qs);
        m_w.image(MakerTexts::siteMapImage(), QString());
        m_w.text(u"</a>"_qs);
        m_w.flush();
    }
    m_w.beginFont(u"+1"_qs, m_s.font);
    m_w.heading(1, QString(), QString());
    m_w.heading(2, QString(), QString());
    m_w.heading(3, QString(), QString());
    // The header, when set, keeps the dealer's line breaks as <br>.
    if (!m_c.header.isEmpty()) m_w.heading(4, withBreaks(m_c.header), u"left"_qs);
}

void Writer::quoteLink(const QString& stem) {
    // The mailto subject carries the lowercased stock number so the reply names the machine.
    m_w.beginLink(u"Mailto:"_qs + m_s.email + u"?Subject=Inquiry about Stock Number: "_qs + stem);
    m_w.image(m_s.url + u"/email.gif"_qs, u"Request a quote on Stock Number: "_qs + stem);
    m_w.endLink();
    m_w.text(u"Request A Quote On This Item"_qs);
}

void Writer::detailBlock(const ListingRow& m) {
    const QString stem = m.stockNo.toLower();
    m_w.rawLine(u"<table border=1 width=630 cellpadding=15 bgcolor="_qs + colourToHtml(m_s.specsBackground) +
                u'>');
    m_w.rawLine(u"<tr>"_qs);
    m_w.rawLine(u"<td>"_qs);
    m_w.beginLink(pageUrl(m));
    m_w.heading(3, m.machDescrip);
    m_w.heading(4, QString());
    m_w.endLink();
    m_w.flush();
    if (const auto line = BroadcastEmailDocument::detailLine(m_prefs, m)) m_w.heading(5, *line);
    // The price needs both the preference and an asking price on the row.
    if (m_prefs.price && m.askingPrice)
        m_w.heading(4, u"<i>Price: "_qs + formatWebPrice(*m.askingPrice) + u"</i>"_qs);
    // With photos off, every block gets the quote link. With photos on, only machines whose stem
    // is in withPhoto get the thumbnail and the link; the rest get neither.
    if (!m_prefs.photo) {
        quoteLink(stem);
        m_w.lineBreak();
        m_w.lineBreak();
    } else if (m_c.withPhoto.contains(stem)) {
        // The thumbnail links to the reduced copy when reducePhotos is set, otherwise to the full
        // photo.
        m_w.beginLink(m_s.url + (m_s.reducePhotos ? u"/photos/bg_"_qs : u"/photos/"_qs) + stem + u".jpg"_qs);
        m_w.image(m_s.url + u"/photos_th/th_"_qs + stem + u".jpg"_qs, u"Click to view larger photo..."_qs);
        m_w.endLink();
        m_w.text(kNbsp6);
        quoteLink(stem);
        m_w.lineBreak();
        m_w.lineBreak();
    }
    if (m_prefs.indepth) {
        m_w.text(u"<b><u>Indepth Description:</u></b>"_qs);
        m_w.heading(5, m_s.indepthCR ? lineBreaksToHtml(m.indepthDescrip) : m.indepthDescrip, QString());
    }
    if (m_prefs.equipped) {
        m_w.lineBreak();
        m_w.text(u"<b><u>Equipped With:</u></b>"_qs);
        m_w.heading(5, m_s.equippedWithCR ? lineBreaksToHtml(m.equippedWith) : m.equippedWith, QString());
    }
    if (m_prefs.specs) {
        // No specs callback, or no specs for the machine, means no table.
        const QList<WebSpec> specs = m_c.specs ? m_c.specs(m.machId) : QList<WebSpec>();
        if (!specs.isEmpty()) m_w.rawLines(EquipmentPage::specsTable(m_s, specs));
    }
    m_w.rawLines({u"</td>"_qs, u"</tr>"_qs, u"</table>"_qs});
    m_w.lineBreak();
}

void Writer::listBody() {
    m_w.rawLine(u"<table border=\"0\" cellpadding=\"0\" cell spacing=\"0\" width=\"380\"><tr>"_qs);
    m_w.rawLine(u"<td><form><p><b>Equipment Type:   </b>"_qs);
    m_w.rawLine(
        u"<select name=\"intraJump\" size=\"1\" onchange=\"location.href=this.options[this.selectedIndex].value\">"_qs);
    m_w.text(u"<option value=\"#here\">SELECT A TYPE</option>"_qs);
    m_w.lineBreak();
    QString previous;
    // Only neighbouring rows are compared, so a category whose rows are not adjacent gets a second
    // option.
    for (const ListingRow& m : m_c.rows) {
        if (folder(m) == previous) continue;
        previous = folder(m);
        m_w.text(u"<option value=\"#"_qs + previous + u"\">"_qs + m.category.toUpper() + u"</option>"_qs);
        m_w.lineBreak();
    }
    m_w.rawLine(u"</select></p></form></td></tr></table>"_qs);
    m_w.rawLine(u"<table border=1 width=630 cellpadding=15 bgcolor="_qs + colourToHtml(m_s.specsBackground) +
                u'>');
    m_w.rawLine(u"<tr>"_qs);
    m_w.rawLine(u"<td>"_qs);
    previous.clear();
    for (const ListingRow& m : m_c.rows) {
        if (folder(m) != previous) {
            previous = folder(m);
            // The anchor names match the option values of the jump menu above.
            m_w.text(u"<a name=\""_qs + previous + u"\"></a>"_qs);
            m_w.heading(4, u"***"_qs + m.category.toUpper() + u"***"_qs, u"left"_qs);
        }
        m_w.beginLink(pageUrl(m));
        m_w.heading(5, m.adLine, u"left"_qs);
        m_w.endLink();
        m_w.flush();
    }
    m_w.rawLines({u"</td>"_qs, u"</tr>"_qs, u"</table>"_qs});
}

void Writer::pageEnd() {
    if (!m_c.footer.isEmpty()) m_w.heading(4, withBreaks(m_c.footer), u"left"_qs);
    writeDealerAddressBlock(m_w, m_s, m_list);
    m_w.endFont();
    m_w.lineBreak();
    m_w.lineBreak();
    m_w.beginParagraph();
    m_w.beginFont(u"3"_qs, m_s.font);
    m_w.text(m_s.company + u" respects the rights of our customers"_qs);
    m_w.lineBreak();
    m_w.text(u"If you do not wish to receive updated inventory e-mails, "_qs);
    m_w.lineBreak();
    m_w.beginLink(u"Mailto:"_qs + m_s.email + u"?Subject=Please remove from email list"_qs);
    m_w.text(u"please reply to "_qs + m_s.email);
    m_w.endLink();
    m_w.lineBreak();
    m_w.endFont();
    m_w.endParagraph();
    m_w.rawLines({u"</body>"_qs, u"</html>"_qs});
}

// Header, body and footer always come in this order; finish closes the writer before the bytes are
// taken.
QByteArray Writer::build() {
    pageStart();
    if (m_list) {
        listBody();
    } else {
        for (const ListingRow& m : m_c.rows) detailBlock(m);
    }
    pageEnd();
    m_w.finish();
    return m_out.bytes();
}

}  // namespace

// The chosen fields decide the branch, and within it the first present field decides the text.
// With all three chosen, a set model prints manufacturer, model, serial and age even when serial
// or age are empty. An empty model but a set serial gives "Serial No. X" plus six spaces plus the
// age. Nothing chosen, or nothing present, gives nullopt.
std::optional<QString> BroadcastEmailDocument::detailLine(const EmailPrefs& p, const ListingRow& m) {
    const bool M = p.model, S = p.serial, A = p.age;
    const bool model = !m.model.isEmpty(), serial = !m.serialNo.isEmpty(), age = !m.age.isEmpty();
    const QString mfgModel = u"Manufacturer: "_qs + m.manufacturer + kNbsp4 + u"Model: "_qs + m.model;
    const QString sn = u"Serial No. "_qs + m.serialNo;
    const QString ag = u"Age: "_qs + m.age;
    if (M && S && A) {
        if (model) return mfgModel + kNbsp4 + sn + kNbsp4 + ag;
        if (serial) return sn + kNbsp6 + ag;
        if (age) return ag;
    } else if (M && S) {
        if (model) return mfgModel + kNbsp6 + sn;
        if (serial) return sn;
    } else if (M && A) {
        if (model) return mfgModel + kNbsp6 + ag;
        if (age) return ag;
    } else if (S && A) {
        if (serial) return sn + kNbsp6 + ag;
        if (age) return ag;
    } else if (M) {
        if (model) return mfgModel;
    } else if (S) {
        if (serial) return sn;
    } else if (A) {
        if (age) return ag;
    }
    return std::nullopt;
}

QByteArray BroadcastEmailDocument::build(const ListingSettings& s, bool listStyle, const Content& content) {
    return Writer(s, listStyle, content).build();
}

QStringList BroadcastEmailDocument::selectStockNumbers(DataView& machines, const QStringList& stocks) {
    if (!machines.isOpen()) machines.open();
    // Stock numbers are matched case-folded; when two rows share one, the later row wins.
    QHash<QString, qint64> keys;
    for (int r = 0; r < machines.recordCount(); ++r)
        keys.insert(machines.valueAt(r, u"StockNo"_qs).toString().toCaseFolded(), machines.keyAt(r));
    QStringList missing;
    // Input entries are trimmed before matching and come back untrimmed when unmatched. The
    // selection is added to, never cleared.
    for (const QString& s : stocks) {
        const auto it = keys.constFind(s.trimmed().toCaseFolded());
        if (it == keys.constEnd())
            missing << s;
        else
            machines.setSelected(*it, true);
    }
    return missing;
}

void BroadcastEmailDocument::selectWebInventory(DataView& machines) {
    if (!machines.isOpen()) machines.open();
    // Adds every row flagged WebGen to the existing selection.
    for (int r = 0; r < machines.recordCount(); ++r)
        if (machines.valueAt(r, u"WebGen"_qs).toBool()) machines.setSelected(machines.keyAt(r), true);
}

bool BroadcastEmailDocument::run(std::optional<QString> name) {
    const Home& home = m_dm.home();
    const ListingSettings s = ListingSettings::read(home);
    // A set style overrides the settings: any nonzero value means the list layout.
    const bool list = m_style ? *m_style != 0 : s.email.listStyle();
    m_host.beginSelectionMode(list);

    const QString photosDir = home.path(u"html/photos"_qs);
    const QString emailDir = home.path(u"email"_qs);
    ListingFiles::ensureDir(m_ui, photosDir, ListingFiles::createdText(photosDir));
    ListingFiles::ensureDir(m_ui, emailDir, ListingFiles::createdText(emailDir));
    // The thumbnail folder is only needed by the detail layout.
    if (!list)
        ListingFiles::ensureDir(m_ui, home.path(u"html/photos_th"_qs),
                                u"New Feature!  photos_th subdirectory created"_qs);

    // No name given means the dealer is asked; cancelling leaves it empty.
    if (!name) name = m_ui.inputBox(u"Broadcast Email"_qs, u"Name of email document:"_qs, u"Email"_qs);
    if (!name) {
        m_host.endSelectionMode();
        m_ui.appMessage(u"Email Cancelled!"_qs, MsgKind::Information);
        return false;
    }
    // The name becomes a file name inside the email folder and nowhere else.
    if (!isPlainFileName(*name)) {
        m_ui.appMessage(
            u"\""_qs + *name + u"\" is not a plain file name; the e-mail document was not written."_qs,
            MsgKind::Warning);
        return false;
    }

    BusyCursor busy(m_ui);
    DataView& machines = m_dm.MachTB();
    machines.checkBrowseMode();
    Content c;
    c.name = *name;
    const QHash<QString, QString> dirs = readCategoryDirs(m_dm.database());
    // The list layout goes by category in list order; the detail blocks come in the order the
    // dealer picked the machines.
    QList<int> picked;
    // rowOf maps a selected key to its row so the selection order can be turned back into rows;
    // keys without a row are skipped.
    QHash<qint64, int> rowOf;
    for (int r = 0; r < machines.recordCount(); ++r) {
        if (!machines.isSelected(machines.keyAt(r))) continue;
        picked.append(r);
        rowOf.insert(machines.keyAt(r), r);
    }
    if (!list) {
        picked.clear();
        for (qint64 key : machines.selectionOrder())
            if (const int r = rowOf.value(key, -1); r >= 0) picked.append(r);
    }
    for (int r : picked) {
        ListingRow row = ListingRow::at(machines, r);
        row.dir = dirs.value(row.category);
        c.rows.append(row);
    }
    if (list) {
        bool refused = false;
        for (ListingRow& row : c.rows) {
            // Only rows without an ad line are rebuilt.
            if (!row.adLine.isEmpty()) continue;
            if (const auto line = AdLine::rebuildRow(machines, row.key, s.adLineLayout, &refused))
                row.adLine = *line;
            // The database said why once; the next rows would only hear it again.
            if (refused) return false;
        }
    } else if (s.email.photo) {
        // The thumbnails and reduced copies the document links, made where missing.
        PhotoStore photos(photosDir, home.htmlDir());
        // A stem that is not a plain file name, or a machine without a source photo, gets no photo
        // in the e-mail.
        for (const ListingRow& row : c.rows) {
            const QString stem = row.stockNo.toLower();
            if (!isPlainFileName(stem)) continue;
            const QString source = photos.photoPath(stem, 0);
            if (source.isEmpty()) continue;
            QList<BoxFit::Target> targets;
            // The thumbnail is fitted to 150 by 100; the reduced copy to the configured photo
            // size, and only when reduced photos are on.
            if (!photos.hasThumbnail(stem, 0)) targets.append({photos.thumbnailTarget(stem, 0), 150, 100});
            if (s.web.reducePhotos && !photos.hasReduced(stem, 0))
                targets.append({photos.reducedTarget(stem, 0), s.web.photoWidth, s.web.photoHeight});
            if (!targets.isEmpty()) {
                const QString error = BoxFit::makeAll(source, targets);
                // Any failed copy stops the run before anything is written.
                if (!error.isEmpty()) {
                    m_ui.appMessage(error, MsgKind::Error);
                    return false;
                }
                m_ui.processEvents();
            }
            // A stem is listed once its source photo exists, whether its copies were made now or
            // earlier.
            c.withPhoto.insert(stem);
        }
    }
    DataView& nums = m_dm.NextNumTB();
    if (!nums.isOpen()) nums.open();
    // The header and footer come from the first record only; an empty table leaves both empty.
    if (nums.recordCount() > 0) {
        c.header = nums.valueAt(0, u"BroadcastEmailHeader"_qs).toString();
        c.footer = nums.valueAt(0, u"BroadcastEmailFooter"_qs).toString();
    }
    // Held by a shared pointer so the reader lives as long as any copy of the specs callback.
    auto reader = std::make_shared<SpecsReader>(m_dm.database());
    c.specs = [reader](qint64 machId) { return reader->specs(machId); };

    // The file name is the checked document name plus ".htm" in the email folder.
    m_path = emailDir + u'/' + *name + u".htm"_qs;
    QString error;
    // A failed save is reported with the path and the writer's error, and nothing is shown in the
    // browser.
    if (!SafeFile::save(m_path, build(s, list, c), &error)) {
        m_ui.appMessage(u"Cannot write "_qs + QDir::toNativeSeparators(m_path) + u": "_qs + error,
                        MsgKind::Error);
        return false;
    }
    m_ui.appMessage(u"Email Generated!"_qs, MsgKind::Information);
    m_host.showInBrowser(m_path);
    return true;
}

// Each call builds a fresh document object and runs it once.
bool generateBroadcastEmail(TTrelvaxDM& dm, Ui& ui, ListingHost& host, std::optional<QString> name) {
    return BroadcastEmailDocument(dm, ui, host).run(std::move(name));
}

}  // namespace trelvax
