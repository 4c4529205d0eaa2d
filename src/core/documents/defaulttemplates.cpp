/*
 * Generates the built-in Word templates as zipped .dotx packages in memory and writes the missing
 * ones into the data directory. build() picks a body builder by template name. The builder appends
 * paragraphs, tables and empty bookmarks to a single Body, and a merge later fills those bookmarks
 * with values. package() then wraps the body XML with styles, settings, a font table, two headers
 * and document properties. The style IDs named by the builders, such as Address, Small and
 * DetailTable, must match those defined in styles(). The header relationship IDs must match
 * between sectPr() and the document relationships part.
 */
#include "defaulttemplates.h"

#include <QDateTime>
#include <QDir>

#include "docxpackage.h"
#include "safefile.h"
#include "templatelocator.h"

namespace trelvax {

namespace {

// These namespace declarations go into the document, styles, header, settings and font-table
// roots. The r prefix is needed for the header references in sectPr.
constexpr const char* kNs =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
// Every XML part begins with this declaration, and each part is encoded as UTF-8 to match it.
constexpr const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kAccent = "1F3864";  // dark blue of headings and the letterhead
// This grey is used by the small-print, caption, ad-line, list-detail and letterhead-line styles,
// and the fax cover uses it for its pages note.
constexpr const char* kMuted = "595959";

QString esc(const QString& s) {
    // Text and attribute values both pass through here, so &, <, > and " cannot break the
    // generated XML.
    return s.toHtmlEscaped();
}
QString ns() {
    return QString::fromLatin1(kNs);
}

// Builds the body of a template: paragraphs, tables and bookmarks. Bookmarks hold one empty run
// whose formatting the filled-in value takes.
class Body {
public:
    // The body XML accumulates here, through p() and through direct appends of grid() tables.
    // package() takes it unchanged.
    QString xml;

    // An empty bookmark carrying the run formatting `rPr`.
    QString bm(const QString& name, const QString& rPr = {}) {
        // Every call uses a new ID, so IDs are unique within one Body and start and end tags pair
        // up. The empty run carries the formatting that the merged text will take, such as bold
        // prices.
        const QString id = QString::number(m_next++);
        return u"<w:bookmarkStart w:id=\""_qs + id + u"\" w:name=\""_qs + esc(name) + u"\"/><w:r>"_qs +
               (rPr.isEmpty() ? QString() : u"<w:rPr>"_qs + rPr + u"</w:rPr>"_qs) +
               u"</w:r><w:bookmarkEnd w:id=\""_qs + id + u"\"/>"_qs;
    }
    // Start and end of a bookmark around several paragraphs.
    QString open(const QString& name) {
        // The ID is remembered under the name so that close() can emit the matching end. take() in
        // close() drops the entry, so the same name can be opened again later.
        m_open.insert(name, m_next);
        return u"<w:bookmarkStart w:id=\""_qs + QString::number(m_next++) + u"\" w:name=\""_qs + esc(name) +
               u"\"/>"_qs;
    }
    QString close(const QString& name) {
        return u"<w:bookmarkEnd w:id=\""_qs + QString::number(m_open.take(name)) + u"\"/>"_qs;
    }
    // xml:space="preserve" keeps leading and trailing spaces, such as the "   ·   " separators,
    // which Word would otherwise drop.
    static QString t(const QString& text, const QString& rPr = {}) {
        return u"<w:r>"_qs + (rPr.isEmpty() ? QString() : u"<w:rPr>"_qs + rPr + u"</w:rPr>"_qs) +
               u"<w:t xml:space=\"preserve\">"_qs + esc(text) + u"</w:t></w:r>"_qs;
    }
    static QString label(const QString& text) { return t(text, u"<w:rStyle w:val=\"Label\"/>"_qs); }
    // A pPr element is written even when it is empty. extraPPr follows pStyle, so spacing,
    // keepNext or borders given here override the style.
    static QString para(const QString& style, const QString& inner, const QString& extraPPr = {}) {
        return u"<w:p><w:pPr>"_qs +
               (style.isEmpty() ? QString() : u"<w:pStyle w:val=\""_qs + style + u"\"/>"_qs) + extraPPr +
               u"</w:pPr>"_qs + inner + u"</w:p>"_qs;
    }
    void p(const QString& style, const QString& inner, const QString& extraPPr = {}) {
        xml += para(style, inner, extraPPr);
    }
    // Widths are in twips (dxa). extra is inserted into the cell properties after the width.
    static QString cell(int width, const QString& paragraphs, const QString& extra = {}) {
        return u"<w:tc><w:tcPr><w:tcW w:w=\""_qs + QString::number(width) + u"\" w:type=\"dxa\"/>"_qs +
               extra + u"</w:tcPr>"_qs + paragraphs + u"</w:tc>"_qs;
    }
    // A table of label/value pairs in `columns` pairs per row.
    static QString grid(const QList<int>& widths, const QList<QStringList>& rows) {
        // Fixed layout with explicit gridCol widths keeps the columns at the given widths whatever
        // the merged values are.
        QString x =
            u"<w:tbl><w:tblPr><w:tblStyle w:val=\"DetailTable\"/><w:tblW w:w=\"0\" w:type=\"auto\"/>"
            "<w:tblLayout w:type=\"fixed\"/><w:tblLook w:val=\"0000\"/></w:tblPr><w:tblGrid>"_qs;
        for (int w : widths) x += u"<w:gridCol w:w=\""_qs + QString::number(w) + u"\"/>"_qs;
        x += u"</w:tblGrid>"_qs;
        for (const QStringList& row : rows) {
            // cantSplit keeps a label/value row from breaking across pages.
            x += u"<w:tr><w:trPr><w:cantSplit/></w:trPr>"_qs;
            // Cell c takes widths[c], so no row may have more cells than widths has entries. Every
            // value is wrapped in one TableText paragraph.
            for (qsizetype c = 0; c < row.size(); ++c) x += cell(widths[c], para(u"TableText"_qs, row[c]));
            x += u"</w:tr>"_qs;
        }
        return x + u"</w:tbl>"_qs;
    }

private:
    // IDs start at 1, and this counter is shared by bm() and open().
    int m_next = 1;
    QMap<QString, int> m_open;
};

// rId5 and rId4 refer to header2 and header1 in the document relationships. With a letterhead,
// titlePg shows header1 on the first page only and header2 on later pages; without one, header2 is
// on every page. A width of 12240 minus two 1080 margins leaves the 10080 text width that the
// tables and the running header's tab assume.
QString sectPr(bool letterhead) {
    return u"<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId5\"/>"_qs +
           (letterhead ? u"<w:headerReference w:type=\"first\" r:id=\"rId4\"/>"_qs : QString()) +
           u"<w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1080\" w:right=\"1080\" w:bottom=\"1080\" "
           "w:left=\"1080\" w:header=\"540\" w:footer=\"540\" w:gutter=\"0\"/><w:cols w:space=\"720\"/>"_qs +
           (letterhead ? u"<w:titlePg/>"_qs : QString()) + u"</w:sectPr>"_qs;
}

// The page text is 10080 twips wide (7 inches).
const QList<int> kPairs = {1900, 3140, 1900, 3140};

// ---- shared pieces -------------------------------------------------------------------------------

void addressBlock(Body& b) {
    // These bookmark names are the keys the merge fills, so they must stay as they are. The same
    // names recur in the quote, letter and for-sale templates.
    b.p(u"DateLine"_qs, b.bm(u"Date"_qs));
    b.p(u"AddressFirst"_qs, b.bm(u"ContactName"_qs));
    b.p(u"Address"_qs, b.bm(u"Title"_qs));
    b.p(u"Address"_qs, b.bm(u"CompanyName"_qs, u"<w:b/>"_qs));
    b.p(u"Address"_qs, b.bm(u"Division"_qs));
    b.p(u"Address"_qs, b.bm(u"AddressLine1"_qs));
    b.p(u"Address"_qs, b.bm(u"AddressLine2"_qs));
    // City, state and zip share one paragraph and are joined by literal ", " and " " runs.
    b.p(u"Address"_qs,
        b.bm(u"City"_qs) + Body::t(u", "_qs) + b.bm(u"State"_qs) + Body::t(u" "_qs) + b.bm(u"Zip"_qs));
    b.p(u"Address"_qs, b.bm(u"Country"_qs));
    // The contact line closes the address block. Its extra 240 after-spacing separates the block
    // from what follows.
    b.p(u"Small"_qs,
        Body::t(u"Phone "_qs) + b.bm(u"Phone"_qs) + Body::t(u"   \u00b7   Fax "_qs) + b.bm(u"Fax"_qs) +
            Body::t(u"   \u00b7   "_qs) + b.bm(u"Email"_qs),
        u"<w:spacing w:before=\"60\" w:after=\"240\"/>"_qs);
}

void greeting(Body& b) {
    // The paragraph has no style, so it uses Normal.
    b.p(QString(), Body::t(u"Dear "_qs) + b.bm(u"DearName"_qs) + Body::t(u","_qs));
}

void signature(Body& b) {
    // keepNext ties "Sincerely," to the name paragraph, which keeps it with the e-mail line. This
    // keeps the closing together on one page, with 480 twips of space above the name.
    b.p(QString(), Body::t(u"Sincerely,"_qs),
        u"<w:keepNext/><w:spacing w:before=\"240\" w:after=\"480\"/>"_qs);
    b.p(u"Address"_qs, b.bm(u"SalesPerson"_qs, u"<w:b/>"_qs), u"<w:keepNext/>"_qs);
    b.p(u"Address"_qs, b.bm(u"SalesPersonEmail"_qs));
}

// The filing line: "Smith, Mr. John · ..." in small print.
QString fileLine(Body& b) {
    // Only runs are returned. Callers wrap them in a Small paragraph after appending their own
    // items.
    return Body::t(u"File: "_qs) + b.bm(u"ContactLastName"_qs) + Body::t(u", "_qs) + b.bm(u"Salutation"_qs) +
           Body::t(u" "_qs) + b.bm(u"ContactFirstName"_qs);
}

void quoteEquipment(Body& b) {
    // The Body bookmark opens in this heading and closes in the last MUser paragraph. It spans the
    // whole machine section, and the End bookmark follows in its own paragraph.
    b.p(u"Heading1"_qs, b.open(u"Body"_qs) + Body::t(u"Stock # "_qs) + b.bm(u"StockNumber"_qs) +
                            Body::t(u"   "_qs) + b.bm(u"MachineTitle"_qs));
    // The pairs are label, value, label, value. The four widths add up to 1900+3140+1900+3140 =
    // 10080, which is the full text width.
    b.xml += Body::grid(
        kPairs,
        {
            {Body::label(u"Manufacturer"_qs), b.bm(u"Manufacturer"_qs), Body::label(u"Model"_qs),
             b.bm(u"Model"_qs)},
            {Body::label(u"Serial number"_qs), b.bm(u"SerialNumber"_qs), Body::label(u"Age"_qs),
             b.bm(u"Age"_qs)},
            {Body::label(u"Condition"_qs), b.bm(u"Condition"_qs), Body::label(u"Location"_qs),
             b.bm(u"Location"_qs)},
            {Body::label(u"Category"_qs), b.bm(u"Category"_qs) + Body::t(u" / "_qs) + b.bm(u"Subcategory"_qs),
             Body::label(u"Sort"_qs), b.bm(u"SubcatSort"_qs)},
            {Body::label(u"Price"_qs), b.bm(u"Price"_qs, u"<w:b/><w:color w:val=\"1F3864\"/>"_qs),
             Body::label(u"Reference"_qs), b.bm(u"MUser1"_qs) + Body::t(u" "_qs) + b.bm(u"MUser2"_qs)},
        });
    b.p(u"AdLine"_qs, b.bm(u"AdLine"_qs, u"<w:i/>"_qs));
    b.p(QString(), b.bm(u"IndepthDescription"_qs));
    b.p(u"Heading2"_qs, Body::t(u"Equipped with"_qs));
    b.p(QString(), b.bm(u"EquippedWith"_qs));
    b.p(u"Heading2"_qs, Body::t(u"Specifications"_qs));
    // SpecLines sets a tab stop at 3600 so that tab-separated specification values line up.
    b.p(u"SpecLines"_qs, b.bm(u"Specifications"_qs));
    b.p(QString(), b.bm(u"Warranty"_qs), u"<w:spacing w:before=\"120\"/>"_qs);
    b.p(QString(), b.bm(u"YouTubeURL"_qs));
    b.p(QString(), b.bm(u"BrochureURL"_qs));
    b.p(u"Small"_qs, Body::t(u"More photos and details: "_qs) + b.bm(u"Link"_qs));
    b.p(u"Photo"_qs, b.bm(u"Photo"_qs));
    // The caption uses StockNumber2 and MachineTitle2 because a bookmark name can appear only once
    // in a document.
    b.p(u"Caption"_qs, b.bm(u"StockNumber2"_qs) + Body::t(u" "_qs) + b.bm(u"MachineTitle2"_qs));
    // The Body span is closed inside this same paragraph, after the last bookmark it covers.
    b.p(u"Small"_qs, b.bm(u"MUser3"_qs) + Body::t(u" "_qs) + b.bm(u"MUser4"_qs) + b.close(u"Body"_qs));
    // End gets its own paragraph outside the Body span.
    b.p(QString(), b.bm(u"End"_qs));
}

// hiddenFaxCover is true only for the stand-alone quote. The fax template writes the real fax
// cover bookmarks first and passes false, so no name is repeated.
void quoteLetter(Body& b, bool hiddenFaxCover) {
    addressBlock(b);
    b.p(u"Title"_qs, Body::t(u"Quotation"_qs));
    greeting(b);
    b.p(QString(),
        Body::t(u"Thank you for your interest. We are pleased to offer you the following equipment:"_qs));
    quoteEquipment(b);
    // The quote note is placed after the Body span.
    b.p(QString(), b.bm(u"QuoteNote"_qs), u"<w:spacing w:before=\"120\"/>"_qs);
    b.p(QString(),
        Body::t(u"This quotation is subject to prior sale. Prices exclude taxes, loading and freight "
                "unless stated otherwise."_qs));
    signature(b);
    // The filing line adds the document name, the time and four CUser fields, with 360 twips of
    // space before it.
    b.p(u"Small"_qs,
        fileLine(b) + Body::t(u"   \u00b7   Quote "_qs) + b.bm(u"DocumentName"_qs) +
            Body::t(u"   \u00b7   "_qs) + b.bm(u"Time"_qs) + Body::t(u"   "_qs) + b.bm(u"CUser1"_qs) +
            Body::t(u" "_qs) + b.bm(u"CUser2"_qs) + Body::t(u" "_qs) + b.bm(u"CUser3"_qs) + Body::t(u" "_qs) +
            b.bm(u"CUser4"_qs),
        u"<w:spacing w:before=\"360\"/>"_qs);
    if (hiddenFaxCover) {
        // The merge fills the fax cover section for every quote; the plain quote keeps those
        // bookmarks hidden so that it raises no warnings.
        QString inner;
        // These are the same sixteen FC names that faxCover() places, each hidden with vanish.
        for (const char* n : {"FCDate", "FCTime", "FCCompanyName", "FCDivision", "FCContactName",
                              "FCAddressLine1", "FCAddressLine2", "FCCity", "FCState", "FCZip", "FCCountry",
                              "FCPhone", "FCFax", "FCEmail", "FCSalesPerson", "FCSalesPersonEmail"})
            inner += b.bm(QString::fromLatin1(n), u"<w:vanish/>"_qs);
        // The Hidden style also sets vanish, a 2-half-point size and an exact line height of 20,
        // so the paragraph takes almost no room.
        b.p(u"Hidden"_qs, inner);
    }
}

// The dealer's fax and phone are written as literal text when the template is built, not as
// bookmarks. An installed template keeps the values it was built with.
void faxCover(Body& b, const DealerLetterhead& d) {
    // Before spacing of 0 overrides the Title style's 360, because this is the first paragraph on
    // the page.
    b.p(u"Title"_qs, Body::t(u"Fax"_qs), u"<w:spacing w:before=\"0\"/>"_qs);
    b.xml += Body::grid(
        kPairs,
        {
            {Body::label(u"To"_qs), b.bm(u"FCContactName"_qs, u"<w:b/>"_qs), Body::label(u"From"_qs),
             b.bm(u"FCSalesPerson"_qs, u"<w:b/>"_qs)},
            {Body::label(u"Company"_qs),
             b.bm(u"FCCompanyName"_qs) + Body::t(u" "_qs) + b.bm(u"FCDivision"_qs), Body::label(u"Email"_qs),
             b.bm(u"FCSalesPersonEmail"_qs)},
            {Body::label(u"Fax"_qs), b.bm(u"FCFax"_qs), Body::label(u"Date"_qs),
             b.bm(u"FCDate"_qs) + Body::t(u"  "_qs) + b.bm(u"FCTime"_qs)},
            {Body::label(u"Phone"_qs), b.bm(u"FCPhone"_qs), Body::label(u"Our fax"_qs), Body::t(d.fax)},
            {Body::label(u"Email"_qs), b.bm(u"FCEmail"_qs), Body::label(u"Our phone"_qs), Body::t(d.phone)},
            {Body::label(u"Address"_qs),
             b.bm(u"FCAddressLine1"_qs) + Body::t(u" "_qs) + b.bm(u"FCAddressLine2"_qs) +
                 u"<w:r><w:br/></w:r>"_qs + b.bm(u"FCCity"_qs) + Body::t(u", "_qs) + b.bm(u"FCState"_qs) +
                 Body::t(u" "_qs) + b.bm(u"FCZip"_qs) + Body::t(u" "_qs) + b.bm(u"FCCountry"_qs),
             Body::label(u"Pages"_qs),
             Body::t(u"including this cover"_qs, u"<w:color w:val=\"595959\"/>"_qs)},
        });
    b.p(u"Heading2"_qs, Body::t(u"Re: Equipment quotation"_qs), u"<w:spacing w:before=\"480\"/>"_qs);
    b.p(QString(), Body::t(u"Please find our quotation on the following pages."_qs));
    // The dealer phone is joined into the text before escaping, so t() escapes it with the rest.
    b.p(u"Small"_qs,
        Body::t(u"If you do not receive all pages, please call "_qs + d.phone +
                u". This fax is intended only for "
                "the addressee named above."_qs),
        u"<w:spacing w:before=\"240\"/>"_qs);
    // This page break makes the quotation that follows start on page two. With titlePg, only this
    // cover page shows the letterhead header.
    b.p(QString(), u"<w:r><w:br w:type=\"page\"/></w:r>"_qs);
}

void letter(Body& b) {
    addressBlock(b);
    greeting(b);
    // These two empty Normal paragraphs, each with 240 after-spacing, are the letter's open
    // writing space between the greeting and the closing.
    b.p(QString(), QString(), u"<w:spacing w:after=\"240\"/>"_qs);
    b.p(QString(), QString(), u"<w:spacing w:after=\"240\"/>"_qs);
    signature(b);
    b.p(u"Small"_qs, fileLine(b) + Body::t(u"   \u00b7   "_qs) + b.bm(u"Time"_qs),
        u"<w:spacing w:before=\"360\"/>"_qs);
}

void forSale(Body& b) {
    addressBlock(b);
    greeting(b);
    b.p(QString(),
        Body::t(u"Thank you for listing your equipment with us. We are currently offering the following "
                "items for sale on your behalf:"_qs),
        u"<w:spacing w:after=\"160\"/>"_qs);
    // The Body span opens at the list item and closes at the end of the detail line, covering the
    // two paragraphs of one listing. The tab jumps to the List Item style's stop at 1800.
    b.p(u"ListItem"_qs, b.open(u"Body"_qs) + Body::t(u"Stock # "_qs, u"<w:b/>"_qs) +
                            b.bm(u"StockNumber"_qs, u"<w:b/>"_qs) + Body::t(u"\t"_qs) +
                            b.bm(u"MachineTitle"_qs));
    b.p(u"ListDetail"_qs, b.bm(u"MUser1"_qs) + Body::t(u"  "_qs) + b.bm(u"MUser2"_qs) + Body::t(u"  "_qs) +
                              b.bm(u"MUser3"_qs) + Body::t(u"  "_qs) + b.bm(u"MUser4"_qs) +
                              b.close(u"Body"_qs));
    // End follows the span in its own paragraph, as in the quote.
    b.p(QString(), b.bm(u"End"_qs));
    b.p(QString(),
        Body::t(u"Please let us know if anything has changed or if an item is no longer available, so "
                "that we can keep our listings current."_qs),
        u"<w:spacing w:before=\"160\"/>"_qs);
    signature(b);
    b.p(u"Small"_qs, fileLine(b) + Body::t(u"   \u00b7   "_qs) + b.bm(u"Time"_qs),
        u"<w:spacing w:before=\"360\"/>"_qs);
}

// formatTwo, used for machineA, leaves out DateListed, the Notes section and the purchased-from
// contact lines. Several names differ from the quote's, such as SerialNo and SubCategory, so each
// template must keep its own spelling.
void detail(Body& b, bool formatTwo) {
    // Before spacing of 0 overrides the Title style so that the title starts at the top of the
    // page.
    b.p(u"Title"_qs, b.bm(u"MachineTitle"_qs), u"<w:spacing w:before=\"0\"/>"_qs);
    QString ids = Body::t(u"Stock # "_qs) + b.bm(u"StockNumber"_qs) +
                  Body::t(u"   \u00b7   Equipment ID "_qs) + b.bm(u"MachID"_qs) +
                  Body::t(u"   \u00b7   Status "_qs) + b.bm(u"Status"_qs);
    if (!formatTwo) ids += Body::t(u"   \u00b7   Listed "_qs) + b.bm(u"DateListed"_qs);
    b.p(u"Small"_qs, ids, u"<w:spacing w:after=\"160\"/>"_qs);
    b.xml += Body::grid(kPairs, {
                                    {Body::label(u"Category"_qs), b.bm(u"Category"_qs),
                                     Body::label(u"Subcategory"_qs), b.bm(u"SubCategory"_qs)},
                                    {Body::label(u"Sort"_qs), b.bm(u"SubCategorySort"_qs),
                                     Body::label(u"Location"_qs), b.bm(u"Location"_qs)},
                                    {Body::label(u"Manufacturer"_qs), b.bm(u"Manufacturer"_qs),
                                     Body::label(u"Model"_qs), b.bm(u"Model"_qs)},
                                    {Body::label(u"Serial number"_qs), b.bm(u"SerialNo"_qs),
                                     Body::label(u"Age"_qs), b.bm(u"Age"_qs)},
                                    {Body::label(u"Condition"_qs), b.bm(u"Condition"_qs),
                                     Body::label(u"Asking price"_qs), b.bm(u"AskingPrice"_qs, u"<w:b/>"_qs)},
                                });
    b.p(u"Photo"_qs, b.bm(u"Photo"_qs));
    b.p(u"Heading2"_qs, Body::t(u"Description"_qs));
    b.p(QString(), b.bm(u"IndepthDescription"_qs));
    b.p(u"Heading2"_qs, Body::t(u"Equipped with"_qs));
    b.p(QString(), b.bm(u"EquippedWith"_qs));
    b.p(u"Heading2"_qs, Body::t(u"Specifications"_qs));
    b.p(u"SpecLines"_qs, b.bm(u"Specifications"_qs));
    if (!formatTwo) {
        b.p(u"Heading2"_qs, Body::t(u"Notes"_qs));
        b.p(QString(), b.bm(u"Notes"_qs));
    }
    b.p(u"Heading2"_qs, Body::t(u"Job costs"_qs));
    // CostLines has left, right and left tab stops at 1400, 3700 and 4000, which suit
    // tab-separated cost lines.
    b.p(u"CostLines"_qs, b.bm(u"JobCosts"_qs));
    b.p(u"Heading2"_qs, Body::t(u"Purchase and sale"_qs));
    // This is the same colour as kAccent. It is written out literally because it goes into run
    // properties, not a style.
    const QString ours = u"<w:color w:val=\"1F3864\"/>"_qs;
    // The widths add up to 2400+2200+2200+3280 = 10080. The first row's empty first and last cells
    // make a header row over the Amount and Our share columns.
    b.xml += Body::grid(
        {2400, 2200, 2200, 3280},
        {
            {QString(), Body::label(u"Amount"_qs), Body::label(u"Our share"_qs), QString()},
            {Body::label(u"Purchase price"_qs), b.bm(u"PurchasePrice"_qs),
             b.bm(u"PurchasePriceOurs"_qs, ours), Body::t(u"Purchased "_qs) + b.bm(u"PurchaseDate"_qs)},
            {Body::label(u"Delivery cost"_qs), b.bm(u"DeliveryCost"_qs), b.bm(u"DeliveryCostsOurs"_qs, ours),
             QString()},
            {Body::label(u"Job costs"_qs), b.bm(u"JobCostsTotal"_qs), b.bm(u"JobCostsOurs"_qs, ours),
             QString()},
            {Body::label(u"Sold price"_qs), b.bm(u"SoldPrice"_qs), b.bm(u"SoldPriceOurs"_qs, ours),
             Body::t(u"Sold "_qs) + b.bm(u"SoldDate"_qs) + Body::t(u" by "_qs) + b.bm(u"SoldBy"_qs)},
            {Body::label(u"Net profit"_qs), b.bm(u"NetProfit"_qs, u"<w:b/>"_qs),
             b.bm(u"NetProfitOurs"_qs, u"<w:b/><w:color w:val=\"1F3864\"/>"_qs), QString()},
        });
    // The percent sign is literal text after the JointVenturePercent bookmark.
    b.p(u"Small"_qs,
        Body::t(u"Sold to "_qs) + b.bm(u"SoldTo"_qs) + Body::t(u"   \u00b7   Joint venture with "_qs) +
            b.bm(u"JointVentureWith"_qs) + Body::t(u" at "_qs) + b.bm(u"JointVenturePercent"_qs) +
            Body::t(u" %"_qs),
        u"<w:spacing w:before=\"80\"/>"_qs);
    b.p(u"Heading2"_qs, Body::t(u"Purchased from"_qs));
    b.p(u"Address"_qs, b.bm(u"PurchasedFrom"_qs, u"<w:b/>"_qs));
    if (!formatTwo) {
        b.p(u"Address"_qs, b.bm(u"PFromFName"_qs) + Body::t(u" "_qs) + b.bm(u"PFromLName"_qs));
        b.p(u"Address"_qs, b.bm(u"PFromAddress"_qs));
        b.p(u"Address"_qs, b.bm(u"PFromCity"_qs) + Body::t(u", "_qs) + b.bm(u"PFromState"_qs) +
                               Body::t(u" "_qs) + b.bm(u"PFromZip"_qs));
        b.p(u"Small"_qs, Body::t(u"Phone "_qs) + b.bm(u"PFromPhone"_qs) + Body::t(u"   \u00b7   "_qs) +
                             b.bm(u"PFromEmail"_qs));
    }
    b.p(u"Heading2"_qs, Body::t(u"Further details"_qs));
    b.p(u"Address"_qs, b.bm(u"User1"_qs) + Body::t(u"   "_qs) + b.bm(u"User2"_qs));
    b.p(u"Address"_qs, b.bm(u"User3"_qs) + Body::t(u"   "_qs) + b.bm(u"User4"_qs));
}

// ---- package parts -------------------------------------------------------------------------------

QString style(const QString& type, const QString& id, const QString& name, const QString& pPr,
              const QString& rPr, const QString& extra = {}) {
    // Paragraph styles are based on Normal and character styles on DefaultParagraphFont. Both base
    // styles are defined in styles(), so they exist in the package. Empty pPr or rPr arguments
    // write no element at all.
    return u"<w:style w:type=\""_qs + type + u"\" w:customStyle=\"1\" w:styleId=\""_qs + id +
           u"\"><w:name w:val=\""_qs + name + u"\"/><w:basedOn w:val=\""_qs +
           (type == u"paragraph" ? u"Normal"_qs : u"DefaultParagraphFont"_qs) + u"\"/>"_qs + extra +
           u"<w:qFormat/>"_qs + (pPr.isEmpty() ? QString() : u"<w:pPr>"_qs + pPr + u"</w:pPr>"_qs) +
           (rPr.isEmpty() ? QString() : u"<w:rPr>"_qs + rPr + u"</w:rPr>"_qs) + u"</w:style>"_qs;
}

QString styles() {
    const QString accent = QString::fromLatin1(kAccent), muted = QString::fromLatin1(kMuted);
    const QString color = u"<w:color w:val=\""_qs + accent + u"\"/>"_qs;
    const QString grey = u"<w:color w:val=\""_qs + muted + u"\"/>"_qs;
    // The document defaults set Arial at size 20, which is 10 point because sizes are in
    // half-points, plus 80 twips of after-spacing. The base styles Normal, DefaultParagraphFont
    // and TableNormal are written out so that the custom styles have something to build on.
    QString x =
        QString::fromLatin1(kDecl) + u"<w:styles "_qs + ns() + u">"_qs +
        u"<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" "
        u"w:eastAsia=\"Arial\" "
        "w:cs=\"Arial\"/><w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/><w:lang w:val=\"en-US\" "
        "w:eastAsia=\"en-US\" "
        "w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"80\" "
        "w:line=\"264\" w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name "
        "w:val=\"Normal\"/><w:qFormat/></w:style>"
        "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\"><w:name "
        "w:val=\"Default Paragraph Font\"/><w:uiPriority "
        "w:val=\"1\"/><w:semiHidden/><w:unhideWhenUsed/></w:style>"
        "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
        "<w:uiPriority w:val=\"99\"/><w:semiHidden/><w:unhideWhenUsed/><w:tblPr><w:tblInd w:w=\"0\" "
        "w:type=\"dxa\"/>"
        "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom "
        "w:w=\"0\" "
        "w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"_qs;
    // Title is bold, in capitals and in the accent colour at 18 point, and keepNext holds it with
    // the following paragraph.
    x += style(u"paragraph"_qs, u"Title"_qs, u"Title"_qs,
               u"<w:keepNext/><w:spacing w:before=\"360\" w:after=\"160\"/>"_qs,
               u"<w:b/><w:caps/>"_qs + color +
                   u"<w:spacing w:val=\"20\"/><w:sz w:val=\"36\"/><w:szCs w:val=\"36\"/>"_qs);
    // Heading1 draws an accent rule above itself and is outline level 0. quoteEquipment() uses it
    // for the stock line.
    x += style(
        u"paragraph"_qs, u"Heading1"_qs, u"heading 1"_qs,
        u"<w:keepNext/><w:keepLines/><w:pBdr><w:top w:val=\"single\" w:sz=\"6\" w:space=\"6\" w:color=\""_qs +
            accent +
            u"\"/></w:pBdr><w:spacing w:before=\"360\" w:after=\"120\"/><w:outlineLvl w:val=\"0\"/>"_qs,
        u"<w:b/>"_qs + color + u"<w:sz w:val=\"26\"/><w:szCs w:val=\"26\"/>"_qs);
    x += style(
        u"paragraph"_qs, u"Heading2"_qs, u"heading 2"_qs,
        u"<w:keepNext/><w:keepLines/><w:spacing w:before=\"200\" w:after=\"60\"/><w:outlineLvl w:val=\"1\"/>"_qs,
        u"<w:b/>"_qs + color + u"<w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/>"_qs);
    // Small has no paragraph properties, so only its grey 8-point font differs from Normal.
    x += style(u"paragraph"_qs, u"Small"_qs, u"Small Print"_qs, QString(),
               grey + u"<w:sz w:val=\"16\"/><w:szCs w:val=\"16\"/>"_qs);
    // The letterhead styles set after-spacing to 0 so the header lines stack tightly.
    x += style(u"paragraph"_qs, u"LetterheadName"_qs, u"Letterhead Name"_qs, u"<w:spacing w:after=\"0\"/>"_qs,
               u"<w:b/>"_qs + color + u"<w:sz w:val=\"40\"/><w:szCs w:val=\"40\"/>"_qs);
    x += style(u"paragraph"_qs, u"LetterheadLine"_qs, u"Letterhead Line"_qs, u"<w:spacing w:after=\"0\"/>"_qs,
               grey + u"<w:sz w:val=\"17\"/><w:szCs w:val=\"17\"/>"_qs);
    // The date line is right-aligned, with space above and below it that separates it from the
    // letterhead and the address.
    x += style(u"paragraph"_qs, u"DateLine"_qs, u"Date Line"_qs,
               u"<w:spacing w:before=\"240\" w:after=\"360\"/><w:jc w:val=\"right\"/>"_qs, QString());
    x += style(u"paragraph"_qs, u"AddressFirst"_qs, u"Address First"_qs, u"<w:spacing w:after=\"0\"/>"_qs,
               u"<w:b/>"_qs);
    x += style(u"paragraph"_qs, u"Address"_qs, u"Address"_qs, u"<w:spacing w:after=\"0\"/>"_qs, QString());
    x += style(u"paragraph"_qs, u"TableText"_qs, u"Table Text"_qs,
               u"<w:spacing w:before=\"40\" w:after=\"40\"/>"_qs, QString());
    x += style(u"paragraph"_qs, u"SpecLines"_qs, u"Specification Lines"_qs,
               u"<w:tabs><w:tab w:val=\"left\" w:pos=\"3600\"/></w:tabs><w:spacing w:after=\"20\"/>"_qs,
               QString());
    x += style(u"paragraph"_qs, u"CostLines"_qs, u"Job Cost Lines"_qs,
               u"<w:tabs><w:tab w:val=\"left\" w:pos=\"1400\"/><w:tab w:val=\"right\" w:pos=\"3700\"/>"
               "<w:tab w:val=\"left\" w:pos=\"4000\"/></w:tabs><w:spacing w:after=\"20\"/>"_qs,
               QString());
    x += style(u"paragraph"_qs, u"AdLine"_qs, u"Ad Line"_qs,
               u"<w:spacing w:before=\"80\" w:after=\"80\"/>"_qs, grey);
    x += style(u"paragraph"_qs, u"Photo"_qs, u"Photo"_qs,
               u"<w:keepNext/><w:spacing w:before=\"160\" w:after=\"40\"/><w:jc w:val=\"center\"/>"_qs,
               QString());
    x += style(u"paragraph"_qs, u"Caption"_qs, u"Photo Caption"_qs, u"<w:jc w:val=\"center\"/>"_qs,
               grey + u"<w:sz w:val=\"16\"/><w:szCs w:val=\"16\"/>"_qs);
    x += style(
        u"paragraph"_qs, u"ListItem"_qs, u"List Item"_qs,
        u"<w:keepNext/><w:tabs><w:tab w:val=\"left\" w:pos=\"1800\"/></w:tabs><w:spacing w:before=\"120\" "
        "w:after=\"0\"/><w:ind w:left=\"360\"/>"_qs,
        QString());
    // The 2160 indent puts the detail line to the right of the list item's tab stop.
    x += style(u"paragraph"_qs, u"ListDetail"_qs, u"List Detail"_qs, u"<w:ind w:left=\"2160\"/>"_qs,
               grey + u"<w:sz w:val=\"16\"/><w:szCs w:val=\"16\"/>"_qs);
    x += style(u"paragraph"_qs, u"Hidden"_qs, u"Hidden"_qs,
               u"<w:spacing w:after=\"0\" w:line=\"20\" w:lineRule=\"exact\"/>"_qs,
               u"<w:vanish/><w:sz w:val=\"2\"/><w:szCs w:val=\"2\"/>"_qs);
    // This is the character style that Body::label() applies to table labels.
    x += style(u"character"_qs, u"Label"_qs, u"Label"_qs, QString(), u"<w:b/><w:color w:val=\"404040\"/>"_qs);
    // DetailTable is the table style that grid() names. It draws light top, bottom and inside
    // horizontal rules and narrows the cell margins to 80.
    x +=
        u"<w:style w:type=\"table\" w:customStyle=\"1\" w:styleId=\"DetailTable\"><w:name w:val=\"Detail "
        u"Table\"/>"
        "<w:basedOn w:val=\"TableNormal\"/><w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" "
        "w:space=\"0\" "
        "w:color=\"BFBFBF\"/><w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" "
        "w:color=\"BFBFBF\"/><w:insideH "
        "w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"D9D9D9\"/></w:tblBorders><w:tblCellMar><w:left "
        "w:w=\"80\" w:type=\"dxa\"/><w:right w:w=\"80\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr></w:style>"_qs;
    return x + u"</w:styles>"_qs;
}

QString header(const QString& inner) {
    // Both header parts share this wrapper.
    return QString::fromLatin1(kDecl) + u"<w:hdr "_qs + ns() + u">"_qs + inner + u"</w:hdr>"_qs;
}

QString letterheadHeader(const DealerLetterhead& d) {
    // The letterhead's contact line shows phone and fax. The website is added only when it is not
    // empty, and e-mail is not printed here.
    QString contact = u"Phone "_qs + d.phone + u"   \u00b7   Fax "_qs + d.fax;
    if (!d.website.isEmpty()) contact += u"   \u00b7   "_qs + d.website;
    // The last line carries a bottom border in the accent colour, which rules off the letterhead
    // from the page body.
    return header(Body::para(u"LetterheadName"_qs, Body::t(d.company)) +
                  Body::para(u"LetterheadLine"_qs, Body::t(d.addressLine())) +
                  Body::para(u"LetterheadLine"_qs, Body::t(contact),
                             u"<w:pBdr><w:bottom w:val=\"single\" w:sz=\"8\" w:space=\"6\" w:color=\""_qs +
                                 QString::fromLatin1(kAccent) + u"\"/></w:pBdr>"_qs));
}

// Later pages: the company and the page number on one ruled line.
QString runningHeader(const DealerLetterhead& d, const QString& what) {
    // The right tab at 10080 matches the text width, so "Page n" sits flush with the right margin.
    // The PAGE field's cached "1" shows until Word updates the field. An empty what produces an
    // empty run rather than the separator.
    return header(Body::para(
        u"LetterheadLine"_qs,
        Body::t(d.company, u"<w:b/>"_qs) + Body::t(what.isEmpty() ? QString() : u"   \u00b7   "_qs + what) +
            Body::t(u"\tPage "_qs) +
            u"<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple>"_qs,
        u"<w:pBdr><w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"4\" w:color=\"BFBFBF\"/></w:pBdr>"
        "<w:tabs><w:tab w:val=\"right\" w:pos=\"10080\"/></w:tabs><w:spacing w:after=\"240\"/>"_qs));
}

// All parts are assembled in a DocxPackage and zipped. The title goes into core properties, and
// runningTitle goes into the header on later pages.
QByteArray package(const QString& title, const DealerLetterhead& d, const QString& bodyXml, bool letterhead,
                   const QString& runningTitle) {
    DocxPackage pkg;
    const QString docType = u"application/vnd.openxmlformats-officedocument.wordprocessingml."_qs;
    // The content types list every part written below. Declaring document.xml as template.main
    // makes the package a template rather than a plain document.
    pkg.setEntry(u"[Content_Types].xml"_qs,
                 (QString::fromLatin1(kDecl) +
                  u"<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                  "<Default Extension=\"rels\" "
                  "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                  "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                  "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
                  "<Override PartName=\"/word/document.xml\" ContentType=\""_qs +
                  docType +
                  u"template.main+xml\"/>"
                  "<Override PartName=\"/word/styles.xml\" ContentType=\""_qs +
                  docType +
                  u"styles+xml\"/>"
                  "<Override PartName=\"/word/settings.xml\" ContentType=\""_qs +
                  docType +
                  u"settings+xml\"/>"
                  "<Override PartName=\"/word/fontTable.xml\" ContentType=\""_qs +
                  docType +
                  u"fontTable+xml\"/>"
                  "<Override PartName=\"/word/header1.xml\" ContentType=\""_qs +
                  docType +
                  u"header+xml\"/>"
                  "<Override PartName=\"/word/header2.xml\" ContentType=\""_qs +
                  docType +
                  u"header+xml\"/>"
                  "<Override PartName=\"/docProps/core.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
                  "<Override PartName=\"/docProps/app.xml\" "
                  "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
                  "</Types>"_qs)
                     .toUtf8());
    // The package-level relationships point to the main part and the two property parts.
    pkg.setEntry(u"_rels/.rels"_qs,
                 (QString::fromLatin1(kDecl) +
                  u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                  "officeDocument\" Target=\"word/document.xml\"/>"
                  "<Relationship Id=\"rId2\" "
                  "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                  "core-properties\" Target=\"docProps/core.xml\"/>"
                  "<Relationship Id=\"rId3\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                  "extended-properties\" Target=\"docProps/app.xml\"/>"
                  "</Relationships>"_qs)
                     .toUtf8());
    // rId4 and rId5 here are the IDs sectPr() uses for the first-page and running headers, so both
    // places must change together.
    pkg.setEntry(u"word/_rels/document.xml.rels"_qs,
                 (QString::fromLatin1(kDecl) +
                  u"<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                  "Target=\"styles.xml\"/>"
                  "<Relationship Id=\"rId2\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
                  "Target=\"settings.xml\"/>"
                  "<Relationship Id=\"rId3\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable\" "
                  "Target=\"fontTable.xml\"/>"
                  "<Relationship Id=\"rId4\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
                  "Target=\"header1.xml\"/>"
                  "<Relationship Id=\"rId5\" "
                  "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
                  "Target=\"header2.xml\"/>"
                  "</Relationships>"_qs)
                     .toUtf8());
    // The section properties are placed after the body, as the last child of w:body.
    pkg.setEntry(u"word/document.xml"_qs,
                 (QString::fromLatin1(kDecl) + u"<w:document "_qs + ns() + u"><w:body>"_qs + bodyXml +
                  sectPr(letterhead) + u"</w:body></w:document>"_qs)
                     .toUtf8());
    pkg.setEntry(u"word/styles.xml"_qs, styles().toUtf8());
    // Compatibility mode 15 is recorded in the settings, and the default tab stop is 720.
    pkg.setEntry(
        u"word/settings.xml"_qs,
        (QString::fromLatin1(kDecl) + u"<w:settings "_qs + ns() +
         u"><w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"720\"/><w:characterSpacingControl "
         "w:val=\"doNotCompress\"/><w:compat><w:compatSetting w:name=\"compatibilityMode\" "
         "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"15\"/></w:compat></w:settings>"_qs)
            .toUtf8());
    pkg.setEntry(
        u"word/fontTable.xml"_qs,
        (QString::fromLatin1(kDecl) + u"<w:fonts "_qs + ns() +
         u"><w:font w:name=\"Arial\"><w:panose1 w:val=\"020B0604020202020204\"/><w:charset w:val=\"00\"/>"
         "<w:family w:val=\"swiss\"/><w:pitch w:val=\"variable\"/></w:font></w:fonts>"_qs)
            .toUtf8());
    pkg.setEntry(u"word/header1.xml"_qs, letterheadHeader(d).toUtf8());
    pkg.setEntry(u"word/header2.xml"_qs, runningHeader(d, runningTitle).toUtf8());
    // The same UTC timestamp in ISO form is used for both created and modified.
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    pkg.setEntry(u"docProps/core.xml"_qs,
                 (QString::fromLatin1(kDecl) +
                  u"<cp:coreProperties "
                  u"xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                  "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:title>"_qs +
                  esc(title) + u"</dc:title><dc:creator>"_qs + esc(d.company) +
                  u"</dc:creator><dcterms:created xsi:type=\"dcterms:W3CDTF\">"_qs + now +
                  u"</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">"_qs + now +
                  u"</dcterms:modified></cp:coreProperties>"_qs)
                     .toUtf8());
    pkg.setEntry(
        u"docProps/app.xml"_qs,
        (QString::fromLatin1(kDecl) +
         u"<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
         "<Application>Trelvax</Application><Company>"_qs +
         esc(d.company) + u"</Company></Properties>"_qs)
            .toUtf8());
    // The finished template is returned as zip bytes, and nothing is written to disk here.
    return pkg.toZip();
}

}  // namespace

QStringList DefaultTemplates::names() {
    // This list's order sets the order in which installMissing() tries the templates.
    return {u"QUOTE.DOT"_qs,   u"FAX.DOT"_qs,     u"Comm.dot"_qs,
            u"forsale.dot"_qs, u"machine.dot"_qs, u"machineA.dot"_qs};
}

QByteArray DefaultTemplates::build(const QString& name, const DealerLetterhead& dealer) {
    Body b;
    // The key is the text before the first dot, in lower case. For example, "machineA.dot" gives
    // "machinea" and "QUOTE.DOT" gives "quote".
    const QString key = name.section(u'.', 0, 0).toLower();
    if (key == u"quote") {
        quoteLetter(b, true);
        return package(u"Quotation"_qs, dealer, b.xml, true, u"Quotation"_qs);
    }
    if (key == u"fax") {
        faxCover(b, dealer);
        // The fax cover comes first, and quoteLetter() then appends to the same Body, so all
        // bookmark IDs stay unique across both parts.
        quoteLetter(b, false);
        return package(u"Fax quotation"_qs, dealer, b.xml, true, u"Quotation"_qs);
    }
    if (key == u"comm") {
        letter(b);
        return package(u"Letter"_qs, dealer, b.xml, true, QString());
    }
    if (key == u"forsale") {
        forSale(b);
        return package(u"Equipment for sale"_qs, dealer, b.xml, true, QString());
    }
    if (key == u"machine" || key == u"machinea") {
        // Both machine names share one builder, and only "machinea" selects the shorter format.
        detail(b, key == u"machinea");
        return package(u"Equipment detail"_qs, dealer, b.xml, true, u"Equipment detail"_qs);
    }
    // An unknown name returns an empty array, which installMissing() reports as a build failure.
    return {};
}

QStringList DefaultTemplates::installMissing(const QString& dataDir, const DealerLetterhead& dealer,
                                             QString* error) {
    // This collects the paths written so far and is returned both on success and on the first
    // failure.
    QStringList written;
    QDir().mkpath(dataDir);
    for (const QString& name : names()) {
        // Templates that are already present are skipped and not overwritten.
        if (TemplateLocator::present(dataDir, name)) continue;
        const QString path = QDir(dataDir).filePath(TemplateLocator::modernName(name));
        const QByteArray bytes = build(name, dealer);
        // An empty build result is turned into an error message, so the same reporting path
        // handles both build and save failures.
        QString why = bytes.isEmpty() ? u"the template could not be built"_qs : QString();
        // The save is requested with synced durability. On the first failure, the remaining names
        // are not attempted, and error is set only when the caller passed one.
        if (!why.isEmpty() || !SafeFile::save(path, bytes, &why, SafeFile::Durability::Synced)) {
            if (error)
                *error = u"The template %1 cannot be written: %2"_qs.arg(QDir::toNativeSeparators(path), why);
            return written;
        }
        written << path;
    }
    return written;
}

}  // namespace trelvax
