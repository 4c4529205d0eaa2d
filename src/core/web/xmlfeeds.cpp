/*
 * Writes XML feeds of equipment rows into the home's XML folder: an equipment export, an inventory
 * feed and a listings feed in two variants. Each public entry takes a view and copies its rows
 * into ListingRow values. It then builds a Context from the settings file and the database and
 * hands both to the matching builder, which writes through one AnsiTextWriter. Finally it passes
 * the bytes to save, which writes XML/<name>, records it in m_path and reports the outcome.
 */
#include "xmlfeeds.h"

#include <QDir>
#include <memory>

#include "ansitextwriter.h"
#include "inifile.h"
#include "listingfiles.h"
#include "safefile.h"
#include "specsreader.h"
#include "trelvaxdm.h"
#include "ui.h"
#include "webinventoryscope.h"
#include "xmltext.h"

namespace trelvax {
namespace {

const QString kDeclaration = u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_qs;

QString esc(const QString& s) {
    return xmlEscaped(s);
}

// "     <name>" value "</name>", the value escaped.
void element(AnsiTextWriter& out, const char* name, const QString& value) {
    // The tag name is written as given and unescaped, so callers pass a literal valid tag; only
    // the value goes through xmlEscaped.
    const QString n = QString::fromLatin1(name);
    out.writeLine(u"     <"_qs + n + u'>' + esc(value) + u"</"_qs + n + u'>');
}

void specLines(AnsiTextWriter& out, const QList<WebSpec>& specs) {
    // Each spec gets one text line, ten spaces in, with name and description each escaped; an
    // empty list writes nothing between the caller's tags.
    for (const WebSpec& s : specs)
        out.writeLine(u"          "_qs + esc(s.specification) + u": "_qs + esc(s.description));
}

void specsBlock(AnsiTextWriter& out, const QList<WebSpec>& specs) {
    out.writeLine(u"     <specs>"_qs);
    specLines(out, specs);
    out.writeLine(u"     </specs>"_qs);
}

void specSheet(AnsiTextWriter& out, const ListingRow& r, const QList<WebSpec>& specs) {
    out.writeLine(u"     <spec-sheet>"_qs);
    out.writeLine(u"          EQUIPPED WITH"_qs);
    out.writeLine(u"          "_qs + esc(r.equippedWith));
    // A line of eleven spaces separates the equipped-with text from the specifications.
    out.writeLine(QString(11, u' '));
    out.writeLine(u"          SPECIFICATIONS"_qs);
    specLines(out, specs);
    out.writeLine(u"     </spec-sheet>"_qs);
}

// Every listing of the equipment export and the listings feeds carries these same fixed country
// and currency values.
void countryAndCurrency(AnsiTextWriter& out) {
    out.writeLine(u"     <country>"_qs);
    out.writeLine(u"          <code>us</code>"_qs);
    out.writeLine(u"     </country>"_qs);
    out.writeLine(u"     <currency>usd</currency>"_qs);
}

QList<WebSpec> specsOf(const XmlFeeds::Context& c, const ListingRow& r) {
    // With no lookup set in the context, rows get no specs, so the builders also work on a Context
    // without a database.
    return c.specs ? c.specs(r.machId) : QList<WebSpec>();
}

QList<ListingRow> rowsOf(const DataView& v) {
    // Rows are copied by index in the view's record order, so the builders take a plain list.
    QList<ListingRow> rows;
    rows.reserve(v.recordCount());
    for (int r = 0; r < v.recordCount(); ++r) rows.append(ListingRow::at(v, r));
    return rows;
}

}  // namespace

void XmlFeeds::writeImages(AnsiTextWriter& out, const Context& c, const QString& stockNo) {
    const QString stock = esc(stockNo);
    // When photosPath is set, it replaces the whole folder part and is appended to url as is, so
    // it supplies its own slashes. Otherwise reduced photos use the bg_ prefix inside /photos/.
    const QString base = !c.photosPath.isEmpty() ? esc(c.url) + esc(c.photosPath)
                         : c.reducePhotos        ? esc(c.url) + u"/photos/bg_"_qs
                                                 : esc(c.url) + u"/photos/"_qs;
    out.writeLine(u"     <images>"_qs);
    for (int n = 0; n < 10; ++n) {
        out.writeLine(u"       <image>"_qs);
        out.writeLine(u"       <source>"_qs + base + stock + (n ? u'_' + QString::number(n) : QString()) +
                      u".jpg</source>"_qs);
        out.writeLine(u"       </image>"_qs);
    }
    out.writeLine(u"     </images>"_qs);
}

QByteArray XmlFeeds::equipmentXml(const Context& c, const QList<ListingRow>& rows) {
    AnsiTextWriter out;
    out.writeLine(kDeclaration);
    out.writeLine(u" <feed>"_qs);
    for (const ListingRow& r : rows) {
        // Specs are fetched once per row and used both in the specs block and in the spec sheet.
        const QList<WebSpec> specs = specsOf(c, r);
        out.writeLine(u"   <listing>"_qs);
        element(out, "machid", QString::number(r.machId));
        element(out, "stock-number", r.stockNo);
        element(out, "description", r.machDescrip);
        element(out, "adline", r.adLine);
        element(out, "manufacturer", r.manufacturer);
        element(out, "model", r.model);
        element(out, "category", r.category);
        element(out, "subcategory", r.subCategory);
        element(out, "location", r.location);
        countryAndCurrency(out);
        element(out, "price", r.priceText());
        element(out, "serial-number", r.serialNo);
        element(out, "umcc", r.mcode);
        specsBlock(out, specs);
        element(out, "equippedwith", r.equippedWith);
        specSheet(out, r, specs);
        element(out, "year", r.age);
        // The page address follows the equipment pages' naming, Dir then the lower-cased stock
        // number; QHash::value gives an empty Dir for a category missing from the map.
        element(out, "pageurl",
                c.url + u'/' + c.dirs.value(r.category) + u'/' + r.stockNo.toLower() + u".htm"_qs);
        element(out, "youtubeurl", r.youTubeUrl);
        element(out, "brochureurl", r.brochureUrl);
        writeImages(out, c, r.stockNo);
        out.writeLine(u"   </listing>"_qs);
    }
    out.writeLine(u" </feed>"_qs);
    return out.bytes();
}

// Each row becomes one flat item with the web flag as True or False. Specs appear only in the
// specs block, and there are no images or page address.
QByteArray XmlFeeds::inventoryXml(const Context& c, const QList<ListingRow>& rows) {
    AnsiTextWriter out;
    out.writeLine(kDeclaration);
    out.writeLine(u" <feed>"_qs);
    for (const ListingRow& r : rows) {
        out.writeLine(u"   <item>"_qs);
        element(out, "machid", QString::number(r.machId));
        element(out, "stocknumber", r.stockNo);
        element(out, "status", r.status);
        element(out, "category", r.category);
        element(out, "subcategory", r.subCategory);
        element(out, "description", r.machDescrip);
        element(out, "headline", r.adLine);
        element(out, "indepthdescrip", r.indepthDescrip);
        element(out, "equippedwith", r.equippedWith);
        element(out, "manufacturer", r.manufacturer);
        element(out, "model", r.model);
        element(out, "serial-number", r.serialNo);
        element(out, "year", r.age);
        element(out, "price", r.priceText());
        element(out, "location", r.location);
        element(out, "web", r.webGen ? u"True"_qs : u"False"_qs);
        element(out, "condition", r.condition);
        element(out, "umcc", r.mcode);
        element(out, "youtube", r.youTubeUrl);
        element(out, "brochure", r.brochureUrl);
        specsBlock(out, specsOf(c, r));
        out.writeLine(u"   </item>"_qs);
    }
    out.writeLine(u" </feed>"_qs);
    return out.bytes();
}

QByteArray XmlFeeds::listingsXml(const Context& c, const QList<ListingRow>& rows, Listing variant) {
    // Select and All differ only in the order of model and condition and in the URL element, which
    // only Select writes.
    const bool select = variant == Listing::Select;
    AnsiTextWriter out;
    out.writeLine(kDeclaration);
    out.writeLine(u" <feed>"_qs);
    for (const ListingRow& r : rows) {
        out.writeLine(u"   <listing>"_qs);
        element(out, "guid", QString::number(r.machId));
        element(out, "manufacturer", r.manufacturer);
        if (select) {
            element(out, "model", r.model);
            element(out, "condition", r.condition);
        } else {
            element(out, "condition", r.condition);
            element(out, "model", r.model);
        }
        out.writeLine(u"     <category>used</category>"_qs);
        // Category and subcategory go into CDATA sections through xmlCdata instead of being
        // escaped.
        out.writeLine(u"     <cat>"_qs + xmlCdata(r.category) + u"</cat>"_qs);
        out.writeLine(u"     <subcat>"_qs + xmlCdata(r.subCategory) + u"</subcat>"_qs);
        element(out, "city", r.location);
        countryAndCurrency(out);
        element(out, "description", r.machDescrip);
        out.writeLine(u"     <in-stock></in-stock>"_qs);
        out.writeLine(u"     <original-dimensions></original-dimensions>"_qs);
        out.writeLine(u"     <original-weight></original-weight>"_qs);
        element(out, "price", c.showPrice ? r.priceText() : QString());
        out.writeLine(u"     <price-max></price-max>"_qs);
        out.writeLine(u"     <quantity-in-stock></quantity-in-stock>"_qs);
        element(out, "serial-number", r.serialNo);
        out.writeLine(u"     <show-serial-number></show-serial-number>"_qs);
        element(out, "umcc", r.mcode);
        specSheet(out, r, specsOf(c, r));
        element(out, "stock-number", r.stockNo);
        element(out, "year", r.age);
        // Unlike pageurl in the equipment export, this URL uses the row's own Dir and the stock
        // number in its original case.
        if (select) element(out, "URL", c.url + u'/' + r.dir + u'/' + r.stockNo + u".htm"_qs);
        writeImages(out, c, r.stockNo);
        out.writeLine(u"   </listing>"_qs);
    }
    out.writeLine(u" </feed>"_qs);
    return out.bytes();
}

XmlFeeds::Context XmlFeeds::context() {
    // Settings are read anew at each call, so every export sees the file as it is now; the URL
    // comes from the dealer record, not from the file.
    const IniFile ini(m_dm.home().settingsPath());
    Context c;
    c.url = m_dm.dealer().url;
    c.photosPath = ini.readString(u"Web Photos"_qs, u"Path"_qs);
    c.reducePhotos = ini.readFlag(u"HTML"_qs, u"ReducePhotos"_qs, false);
    c.showPrice = ini.readYesNo(u"HTML"_qs, u"ShowPrice"_qs, true);
    c.dirs = readCategoryDirs(m_dm.database());
    auto reader = std::make_shared<SpecsReader>(m_dm.database());
    // The lambda shares ownership of the reader, which stays alive as long as any copy of the
    // context's lookup exists.
    c.specs = [reader](qint64 machId) { return reader->specs(machId); };
    return c;
}

bool XmlFeeds::save(const QString& fileName, const QByteArray& bytes) {
    const QString dir = m_dm.home().path(u"XML"_qs);
    if (!ListingFiles::ensureDir(m_ui, dir, u"XML subdirectory created"_qs)) {
        m_ui.appMessage(u"Cannot create the folder "_qs + QDir::toNativeSeparators(dir), MsgKind::Error);
        return false;
    }
    // m_path is set before writing, so path() names the intended file even when the write then
    // fails.
    m_path = dir + u'/' + fileName;
    QString error;
    // A file that could not be written is reported, never announced as created.
    if (!SafeFile::save(m_path, bytes, &error)) {
        m_ui.appMessage(u"Cannot write "_qs + QDir::toNativeSeparators(m_path) + u": "_qs + error,
                        MsgKind::Error);
        return false;
    }
    m_ui.appMessage(fileName + u" has been created in "_qs +
                        QDir::toNativeSeparators(m_dm.home().dir() + u'/') + u"XML"_qs,
                    MsgKind::Information);
    return true;
}

bool XmlFeeds::equipmentExport() {
    BusyCursor busy(m_ui);
    DataView& m = m_dm.MachTB();
    if (!m.isOpen()) m.open();
    m.checkBrowseMode();
    // This exports the rows the equipment view holds at this point, in its current order, without
    // adding any restriction of its own.
    return save(u"Equipment_Export.xml"_qs, equipmentXml(context(), rowsOf(m)));
}

bool XmlFeeds::inventoryFeed() {
    BusyCursor busy(m_ui);
    DataView& m = m_dm.MachTB();
    if (!m.isOpen()) m.open();
    m.checkBrowseMode();
    return save(u"inventory.xml"_qs, inventoryXml(context(), rowsOf(m)));
}

bool XmlFeeds::listingFeed(AdvertiserChooser& chooser) {
    const std::optional<Advertiser> a = chooser.choose(m_dm);
    if (!a) return false;
    // The advertiser is kept before the query opens, so it stays set even when opening fails.
    m_advertiser = a;
    BusyCursor busy(m_ui);
    DataView& q = m_dm.AdListSQL();
    q.setParam(u"pub"_qs, a->code);
    if (!q.isOpen() && !q.open()) {
        m_ui.appMessage(q.lastError().message, MsgKind::Error);
        return false;
    }
    return save(u"listings.xml"_qs, listingsXml(context(), rowsOf(q), Listing::Select));
}

bool XmlFeeds::listingFeedAll() {
    BusyCursor busy(m_ui);
    QList<ListingRow> rows;
    {
        // The scope restricts the equipment view to WebGen rows only while they are copied;
        // leaving the block restores the user's filter and row before the file is built and saved.
        WebInventoryScope web(m_dm.MachTB());
        rows = rowsOf(m_dm.MachTB());
    }
    return save(u"listings.xml"_qs, listingsXml(context(), rows, Listing::All));
}

}  // namespace trelvax
