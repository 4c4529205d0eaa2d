/*
 * Builds the HTML page of one equipment category as Windows-1252 bytes. CategoryPage::build writes
 * the page skeleton, a heading, an index of subcategory links and the "middle" include. It then
 * passes each row to a Builder, which writes a list line or, when categoryIndex is 1, a detail
 * block with thumbnail and forms, and it finishes with navigation buttons. A new group starts
 * whenever a row's subcategory differs from the previous row's, so rows must arrive grouped. The
 * Builder keeps whether an ad-line table is open, so it must see the rows in order and be closed
 * with listEnd.
 */
#include "categorypage.h"

#include "makertexts.h"
#include "pageskeleton.h"
#include "webformat.h"

namespace trelvax {
namespace {

// Eight non-breaking spaces used as the gap between parts of a list line.
const QString kS8 = u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"_qs;
// Three non-breaking spaces between facts of a detail block.
const QString kNbsp3 = u"&nbsp;&nbsp;&nbsp;"_qs;

// Keeps references to the context, settings, category and writer, so all of them must outlive the
// builder; it writes straight into the shared writer.
class Builder {
public:
    Builder(const WebPageContext& context, const WebCategory& category, AnsiTextWriter& out)
        : m_c(context), m_s(context.settings), m_category(category), m_out(out) {}

    void listRow(const WebEquipment& m, bool newGroup);
    void listEnd();
    void detailRow(const WebEquipment& m, bool newGroup);

private:
    void forms(const WebEquipment& m);
    void detailsForm(const QString& stock);
    void cartScript();

    const WebPageContext& m_c;
    const WebsiteSettings& m_s;
    const WebCategory& m_category;
    AnsiTextWriter& m_out;
    // Set when listRow opens an ad-line table, so the next group heading and listEnd know to close
    // it.
    bool m_groupOpen = false;
};

void Builder::listRow(const WebEquipment& m, bool newGroup) {
    // Anchors and file names use the lower-case stock number, while the text shown keeps its case.
    const QString stock = m.stockNo.toLower();
    if (newGroup) {
        // In ad-line mode each group gets its own table, which is closed here before the next
        // heading; before the first group none is open.
        if (m_s.useAdLine && m_groupOpen) m_out.writeLine(u"</table><br><br>");
        m_out.writeLine(u"<P><H4><IMG SRC=../tbullet.gif ALT=\"\"><A name=\""_qs + m.subCategory.toLower() +
                        u"\"></A>&nbsp;&nbsp;&nbsp;"_qs + m.subCategory + u"</H4></P>"_qs);
        if (m_s.useAdLine) {
            m_out.writeLine(u"<table border=\"0\" width=\"100%\">");
            m_groupOpen = true;
        }
    }
    // The camera icon appears only when enabled and when the row has an output photo.
    const bool camera = m_s.showCamera && m_c.photos.hasOutPhoto(stock);
    // With reducePhotos the link targets the reduced copy, named with a bg_ prefix.
    const QString photo = (m_s.reducePhotos ? u"bg_"_qs : QString()) + stock + u".jpg"_qs;
    QString line;
    if (m_s.useAdLine) {
        line =
            u"<tr><td width=\"5%\" valign=\"top\">&nbsp;&nbsp;&nbsp;&nbsp;<IMG SRC=../bullet.gif "
            u"ALT=\"\"></td>"
            u"<td><P><H5><A HREF=\""_qs +
            stock + u".htm\">"_qs + m.adLine;
        // With photoLink the camera becomes its own link to the photo; without it, the icon sits
        // inside the details link.
        if (camera && m_s.photoLink) {
            line += u"</A>&nbsp;&nbsp;<A HREF=\"../photos/"_qs + photo +
                    u"\"><IMG SRC=../photo.gif ALT=\"view a photo\" Border=\"0\"></A></td></H5></P></tr>"_qs;
        } else if (camera) {
            line +=
                u"&nbsp;&nbsp;<IMG SRC=../photo.gif ALT=\"view machine details\" Border=\"0\"></A></td></H5></P></tr>"_qs;
        } else {
            line += u"</A></td></H5></P></tr>"_qs;
        }
        m_out.writeLine(line);
        return;
    }
    line = u"<P><H5>"_qs + kS8 + u"<IMG SRC=../bullet.gif ALT=\"\">&nbsp;&nbsp;&nbsp;<A HREF=\""_qs + stock +
           u".htm\">"_qs + m.machDescrip;
    const QString model = m.manufacturer + kS8 + m.model + kS8;
    // Only this combination keeps maker, model and stock number inside the description's link.
    // Every other combination closes the link after the description and appends the optional
    // parts.
    if (m_s.showModel && !m_s.showSort && !camera) {
        // The link stays open over the whole line.
        m_out.writeLine(line + kS8 + model + u"(#"_qs + m.stockNo + u")</A></H5></P>"_qs);
        return;
    }
    line += u"</A>"_qs + kS8;
    if (m_s.showModel) line += model;
    if (m_s.showSort) line += m.subCatSort + kS8;
    if (camera) {
        line += u"(#"_qs + m.stockNo + u')' + kS8 + u"<A HREF=\"../photos/"_qs + photo +
                u"\"><IMG SRC=../photo.gif ALT=\"view a photo\" Border=\"0\"></A></H5></P>"_qs;
    } else {
        line += u"(#"_qs + m.stockNo + u")</H5></P>"_qs;
    }
    m_out.writeLine(line);
}

void Builder::listEnd() {
    if (m_s.useAdLine && m_groupOpen) m_out.writeLine(u"</table><br><br>");
}

void Builder::detailRow(const WebEquipment& m, bool newGroup) {
    const QString stock = m.stockNo.toLower();
    if (newGroup) {
        m_out.writeLine(
            u"<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" height=\"1\">");
        m_out.writeLine(u"<tr>");
        m_out.writeLine(u"<td width=\"100%\" height=\"1\" bgcolor=\""_qs + colourToHtml(m_s.headerColour) +
                        u"\">"_qs);
        m_out.writeLine(u"<A name=\""_qs + m.subCategory.toLower() + u"\"></A>&nbsp;&nbsp;&nbsp;<b>"_qs +
                        m.subCategory + u"</b></td>"_qs);
        m_out.writeLine(u"</tr>");
        m_out.writeLine(u"</table>");
    }
    // The detail title is the ad line when ad lines are used, else the description.
    const QString title = m_s.useAdLine ? m.adLine : m.machDescrip;
    const QString titleLink = u"<A HREF=\""_qs + stock + u".htm\"><H4>"_qs + title + u"</H4></a><p>"_qs;
    m_out.writeLine(u"<P><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">");
    m_out.writeLine(u"<tr><td width=\"27%\"><p align=\"center\">");
    // When hasPhoto reports picture 0, a thumbnail from photos_th is shown; photoLink decides
    // whether it opens the photo or the details page.
    if (m_c.photos.hasPhoto(stock, 0)) {
        const QString thumb = u"<img border=\"0\" src=\"../photos_th/th_"_qs + stock + u".jpg\""_qs;
        if (m_s.photoLink) {
            m_out.writeLine(u"<A HREF=\"../photos/"_qs + (m_s.reducePhotos ? u"bg_"_qs : QString()) + stock +
                            u".jpg\">"_qs + thumb + u" ALT=\"view photo\"></A></td>"_qs);
        } else {
            m_out.writeLine(u"<A HREF=\""_qs + stock + u".htm\">"_qs + thumb +
                            u" ALT=\"view specs\"></A></td>"_qs);
        }
        m_out.writeLine(u"<td width=\"73%\" valign=\"top\">");
        m_out.writeLine(titleLink);
        if (m_s.showModel) {
            QString facts;
            if (!m.manufacturer.isEmpty()) facts += u"<b>Mfg:</b> "_qs + m.manufacturer + kNbsp3;
            // Model is written when present or when the maker is empty, so at least one of the two
            // labels always appears.
            if (m.manufacturer.isEmpty() || !m.model.isEmpty())
                facts += u"<b>Model:</b> "_qs + m.model + kNbsp3;
            m_out.writeLine(facts + u"<b>Stock#:</b> "_qs + m.stockNo);
        } else {
            m_out.writeLine(u"<b>Stock#:</b> "_qs + m.stockNo);
        }
    } else {
        // Without a photo the picture cell stays empty. The asking price appears only in this
        // branch, when enabled and known.
        m_out.writeLine(u"</td>");
        m_out.writeLine(u"<td width=\"73%\" valign=\"top\">");
        m_out.writeLine(titleLink);
        if (m_s.showPrice && m.askingPrice) {
            m_out.writeLine(u"<b>Price: </b>"_qs + formatWebPrice(*m.askingPrice) + u"<br><br>"_qs);
        }
        if (m_s.showModel) {
            m_out.writeLine(u"<b>Stock#:</b> "_qs + m.stockNo + kNbsp3 + u"<b>Mfg:</b> "_qs + m.manufacturer +
                            kNbsp3 + u"<b>Model:</b> "_qs + m.model);
        } else {
            m_out.writeLine(u"<b>Stock#:</b> "_qs + m.stockNo);
        }
    }
    // forms closes the table that detailsForm opened, after which the detail block closes its own
    // cell and table.
    forms(m);
    m_out.writeLine(u"</p></td>");
    m_out.writeLine(u"</tr></table></P><hr>");
}

// Opens a table and its first cell with a details button, leaving the row and table open for forms
// to finish.
void Builder::detailsForm(const QString& stock) {
    m_out.writeLine(u"<br>");
    m_out.writeLine(
        u"&nbsp;<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse: collapse\" "
        u"bordercolor=\"#111111\" width=\"100%\">");
    m_out.writeLine(u"<tr>");
    m_out.writeLine(u"<td width=\"22%\">");
    m_out.writeLine(u"<FORM NAME=specs ACTION=\""_qs + stock + u".htm\"><p>"_qs);
    m_out.writeLine(u"<input type=submit value=\"Click here for details\"></p>");
    m_out.writeLine(u"</form>");
    m_out.writeLine(u"</td>");
}

void Builder::forms(const WebEquipment& m) {
    const QString stock = m.stockNo.toLower();
    // Without the shopping cart, only the details button is written and the table is closed at
    // once.
    if (!m_s.shoppingCart) {
        detailsForm(stock);
        m_out.writeLine(u"</tr>");
        m_out.writeLine(u"</table>");
        return;
    }
    // The cart script lines are written again for each row.
    cartScript();
    detailsForm(stock);
    m_out.writeLine(u"<td width=\"68%\">");
    m_out.writeLine(u"<FORM NAME=order ACTION=\"../cart.htm\" onSubmit=\"return AddToCart(this);\">");
    m_out.writeLine(u"<input type=submit value=\"Click here to request a quote\">");
    m_out.writeLine(u"<input type=hidden name=QUANTITY value=\"1\">");
    m_out.writeLine(u"<input type=hidden name=ID_NUM value=\""_qs + m.stockNo + u"\">"_qs);
    // The name goes through withoutDoubleQuotes because it sits inside a double-quoted attribute.
    m_out.writeLine(u"<input type=hidden name=NAME value=\""_qs +
                    withoutDoubleQuotes(m_category.category + u": "_qs + m.machDescrip) + u"\">"_qs);
    m_out.writeLine(u"<input type=hidden name=SHIPPING value=\"0.00\">");
    m_out.writeLine(u"<input type=hidden name=PRICE value=\"0.00\">");
    m_out.writeLine(u"</FORM>");
    m_out.writeLine(u"<!-- Shopping Cart End -->");
    m_out.writeLine(u"</td>");
    m_out.writeLine(u"</tr>");
    m_out.writeLine(u"</table>");
}

void Builder::cartScript() {
    for (const QString& l : cartScriptLines()) m_out.writeLine(l);
}

}  // namespace

// The cart's script includes: language-en.js, then nopcart.js, whose element carries a comment
// banner holding MakerTexts' credit line, followed by the cart's start marker.
QStringList cartScriptLines() {
    return {u"<SCRIPT SRC=\"../language-en.js\"></SCRIPT>"_qs,
            u"<SCRIPT SRC=\"../nopcart.js\">"_qs,
            u"//=====================================================================||"_qs,
            u"//               NOP Design JavaScript Shopping Cart                   ||"_qs,
            u"//---------------------------------------------------------------------||"_qs,
            MakerTexts::cartCreditLine(),
            u"//=====================================================================||"_qs,
            u"</SCRIPT>"_qs,
            u"<!--Shopping Cart Begin-->"_qs};
}

QByteArray CategoryPage::build(const WebPageContext& context, const WebCategory& category,
                               const QList<WebEquipment>& rows) {
    const WebsiteSettings& s = context.settings;
    // categoryIndex 1 selects detail blocks; any other value gives the list layout.
    const bool detail = s.categoryIndex == 1;
    AnsiTextWriter out;
    // Reserves a rough size per row to limit reallocation: 10 detail rows reserve 4096 + 15000
    // bytes.
    out.reserve(4096 + rows.size() * (detail ? 1500 : 300));
    PageSkeleton page(context, out, PageSkeleton::Kind::Category, category.category);
    page.writeBeginning();
    out.writeLine(u"<Center><H1>"_qs + category.category + u"</H1></Center>"_qs);
    if (s.lastUpdatedCategory)
        out.writeLine(u"<Center><H3>Last Updated On "_qs + context.lastUpdated + u"</H3></Center>"_qs);

    out.writeLine(u"<P><NOBR><H4>");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Writes one index link per run of equal subcategories, matching the anchors the Builder
        // writes, so unsorted rows would repeat a subcategory.
        if (i == 0 || rows[i].subCategory != rows[i - 1].subCategory) {
            out.writeLine(u"<A HREF=\"#"_qs + rows[i].subCategory.toLower() + u"\">"_qs +
                          rows[i].subCategory + u"</A><BR>"_qs);
        }
    }
    // Only the list layout draws a rule under the index.
    if (!detail) out.writeLine(u"<HR>");
    out.writeLine(u"</H4></NOBR></P>");
    page.writeWrappedInclude(u"middle"_qs);

    Builder b(context, category, out);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool newGroup = i == 0 || rows[i].subCategory != rows[i - 1].subCategory;
        if (detail) {
            b.detailRow(rows[i], newGroup);
        } else {
            b.listRow(rows[i], newGroup);
        }
    }
    // Only the list layout can leave an ad-line table open.
    if (!detail) b.listEnd();

    // Home links to the site's URL, while the other buttons point one folder up, where the shared
    // pages and images are.
    QString buttons =
        u"<P><CENTER><A HREF="_qs + s.url +
        u"><img alt=Home align=bottom src=../home.gif BORDER=0></A>"
        u"<A href=../contact.htm><img alt=Contact align=bottom src=../contact.gif BORDER=0></A>"
        u"<A href=../machines.htm><img alt=Index align=bottom src=../index.gif BORDER=0></A>"_qs;
    if (s.shoppingCart)
        buttons += u"<A href=../cart.htm><img alt=View Cart align=bottom src=../cart.gif BORDER=0></A>"_qs;
    // The misc button appears only when the category preferences enable it and links to the
    // configured misc page.
    if (s.categoryPrefs.miscButton) {
        buttons += u"<A href=../"_qs + s.miscPage + u"><img align=bottom src=../miscbut.gif BORDER=0></A>"_qs;
    }
    // writeEnding receives the button bar, so the buttons come before the page's closing part.
    page.writeEnding(buttons + u"</P><CENTER>"_qs);
    return out.bytes();
}

}  // namespace trelvax
