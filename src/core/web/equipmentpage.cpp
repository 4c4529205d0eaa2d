/*
 * Builds the HTML page of one piece of equipment. EquipmentPage::build hands an AnsiTextWriter to
 * a Builder, whose HtmlWriter writes a fixed sequence: head, facts, photos and media links,
 * inquiry, specifications, equipped-with text, embedded video, cart and footer, then finish.
 * Include files from the context are copied as raw lines straight into the same output, so the
 * HtmlWriter is flushed first to keep output in order. m_included records whether any include was
 * copied, which decides how the page is closed. Any error the HtmlWriter reports makes build
 * return an empty array.
 */
#include "equipmentpage.h"

#include "categorypage.h"
#include "htmlwriter.h"
#include "makertexts.h"
#include "webformat.h"

namespace trelvax {
namespace {

// Six non-breaking spaces separate items that share one line.
const QString kNbsp6 = u"&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"_qs;

// Holds the state for one page; construct it, call build once, then read error.
class Builder {
public:
    Builder(const WebPageContext& context, const WebEquipment& m, AnsiTextWriter& out)
        : m_c(context), m_s(context.settings), m_m(m), m_out(out), m_w(out) {
        // Photo, thumbnail and video files are named with the lower-case stock number, matching
        // the lower-case page name publicAddress gives.
        m_stock = m.stockNo.toLower();
        // Used inside attribute values such as alt text, meta content and hidden inputs, where a
        // double quote would end the attribute.
        m_plainTitle = withoutDoubleQuotes(m.machDescrip);
    }

    void build(const QList<WebSpec>& specs);
    QString error() const { return m_w.error(); }

private:
    void head();
    void facts();
    void photos();
    void inquiry();
    void cartBlock();
    void specsTable(const QList<WebSpec>& specs);
    void footer();
    // Copies an include file's lines; remembers that one was copied.
    bool include(const QString& name);

    const WebPageContext& m_c;
    const WebsiteSettings& m_s;
    const WebEquipment& m_m;
    AnsiTextWriter& m_out;
    // Writes into the same output as m_out, so it must be flushed before anything goes to m_out
    // directly.
    HtmlWriter m_w;
    QString m_stock;       // stock number in lower case
    QString m_plainTitle;  // the title without double quotes
    // Set once any include file has been copied; footer uses it to choose the closing tags.
    bool m_included = false;
};

// Returns false and writes nothing when the context has no such file. The flush puts HtmlWriter's
// pending output ahead of the raw lines.
bool Builder::include(const QString& name) {
    const auto* lines = m_c.includes.lines(name);
    if (!lines) return false;
    m_w.flush();
    for (const QByteArray& l : *lines) m_out.writeRawLine(l);
    m_included = true;
    return true;
}

void Builder::head() {
    const WebEquipment& m = m_m;
    m_w.rawLine(htmlDoctype());
    m_w.rawLine(u"<html>"_qs);
    m_w.rawLine(u"<head>"_qs);
    m_w.rawLine(u"<title>"_qs + m.category + u": "_qs + m.machDescrip + u"</title>"_qs);
    // css_d.txt, header_d.txt and middle_d.txt are optional; a missing one is simply skipped.
    include(u"css_d.txt"_qs);
    m_w.rawLine(u"<meta http-equiv=\"resource-type\" content=\"document\">"_qs);
    m_w.rawLine(u"<meta http-equiv=\"Pragma\" content=\"no-cache\">"_qs);
    m_w.rawLine(u"<meta http-equiv=\"Expires\" content=\"-1\">"_qs);
    m_w.rawLine(u"<meta name=\"generator\" content=\""_qs + generatorName() + u"\">"_qs);
    m_w.rawLine(u"<meta name=\"description\" content=\""_qs + m_plainTitle + u" - For sale by "_qs +
                m_s.company + u": "_qs + m.category + u'/' + m.subCategory + u" (#"_qs + m.stockNo +
                u")\">"_qs);
    m_w.rawLine(u"<meta name=\"keywords\" content=\""_qs + m_plainTitle + u", "_qs + m.category + u", "_qs +
                m.subCategory + u", "_qs + m.manufacturer + u", "_qs + m.model + u", "_qs + m.age + u", "_qs +
                m_s.keywords() + u"\">"_qs);
    m_w.rawLine(u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"_qs);
    m_w.rawLine(
        u"<link rel=\"stylesheet\" href=\"../css/slimbox2.css\" type=\"text/css\" media=\"screen\" />"_qs);
    m_w.rawLine(u"<script type=\"text/javascript\" src=\"../js/jquery.min.js\"></script>"_qs);
    m_w.rawLine(u"<script type=\"text/javascript\" src=\"../js/slimbox2.js\"></script>"_qs);
    m_w.rawLine(u"<meta http-equiv=\"copyright\" content=\""_qs + MakerTexts::copyright() + u"\">"_qs);
    m_w.rawLine(u"<meta name=\"robots\" content=\"follow, index\">"_qs);
    for (const QString& c : MakerTexts::comments()) m_w.rawLine(u"<!-- "_qs + c + u"-->"_qs);
    m_w.rawLine(u"</head>"_qs);
    // Each colour comes from the settings, converted by colourToHtml.
    m_w.rawLine(u"<body background=\"../bground.gif\" bgcolor="_qs + colourToHtml(m_s.pageBackground) +
                u" text="_qs + colourToHtml(m_s.textColour) + u" link="_qs + colourToHtml(m_s.linkColour) +
                u" vlink="_qs + colourToHtml(m_s.visitedColour) + u'>');
    include(u"header_d.txt"_qs);
    m_w.beginParagraph();
    m_w.lineBreak();
    m_w.beginLink(m_s.url);
    m_w.image(u"../banner.gif"_qs, m_plainTitle, true);
    m_w.endLink();
    m_w.lineBreak();
    m_w.endParagraph();
    include(u"middle_d.txt"_qs);
    m_w.rule();
}

// Opens the size +1 font that stays open for the rest of the page; footer closes it.
void Builder::facts() {
    const WebEquipment& m = m_m;
    m_w.beginFont(u"+1"_qs, m_s.font);
    m_w.heading(1, m.machDescrip);
    m_w.heading(2, QString());
    // With both values the heading is "Acme 300". With no manufacturer it is "Model: 300", which
    // is written even when the model is empty too. With only a manufacturer it is "Mfg: Acme".
    if (m_s.showModel) {
        if (!m.manufacturer.isEmpty() && !m.model.isEmpty()) {
            m_w.heading(3, m.manufacturer + u' ' + m.model);
        } else if (m.manufacturer.isEmpty()) {
            m_w.heading(3, u"Model: "_qs + m.model);
        } else {
            m_w.heading(3, u"Mfg: "_qs + m.manufacturer);
        }
    }
    // A hidden setting and an empty value both blank the field. With both shown the heading reads
    // "Serial No. 123", six spaces, then "Age: 1998"; with only one, just that part appears.
    const QString serial = m_s.showSerial ? m.serialNo : QString();
    const QString age = m_s.showAge ? m.age : QString();
    if (!age.isEmpty()) {
        m_w.heading(3, serial.isEmpty() ? u"Age: "_qs + age
                                        : u"Serial No. "_qs + serial + kNbsp6 + u"Age: "_qs + age);
    } else if (!serial.isEmpty()) {
        m_w.heading(3, u"Serial No. "_qs + serial);
    }
    if (m_s.showCondition && !m.condition.isEmpty()) m_w.heading(3, u"Condition: "_qs + m.condition);
    if (!m.stockNo.isEmpty()) m_w.heading(3, u"Stock Number: "_qs + m.stockNo);
    // The price line needs both the setting and a stored price.
    if (m_s.showPrice && m.askingPrice) m_w.heading(3, u"Price: "_qs + formatWebPrice(*m.askingPrice));
    m_w.rule();
    if (m_s.showIndepth) {
        m_w.beginFont(u"3"_qs, m_s.font);
        // With indepthCR set, line breaks in the text are turned into HTML breaks.
        m_w.text(m_s.indepthCR ? lineBreaksToHtml(m.indepthDescrip) : m.indepthDescrip);
        m_w.lineBreak();
        m_w.lineBreak();
        m_w.endFont();
    }
    // The warranty image needs both the site setting and the row's warranty flag.
    if (m_s.warranty && m.warranty) {
        m_w.beginLink(m_s.warrantyUrl);
        m_w.image(u"../warranty.gif"_qs, m_s.warrantyUrl);
        m_w.endLink();
        m_w.lineBreak();
        m_w.lineBreak();
    }
}

// Indices run from 0 to webPhotos − 1, skipping photos that do not exist. With reducePhotos the
// large image is the bg_ version.
void Builder::photos() {
    for (int n = 0; n < m_s.webPhotos; ++n) {
        if (!m_c.photos.hasPhoto(m_stock, n)) continue;
        const QString suffix = PhotoStore::suffix(n);
        const QString large =
            (m_s.reducePhotos ? u"../photos/bg_"_qs : u"../photos/"_qs) + m_stock + suffix + u".jpg"_qs;
        const QString thumb = u"../photos_th/th_"_qs + m_stock + suffix + u".jpg"_qs;
        // Every photo carries the same rel value, so the lightbox script loaded in the head can
        // treat them as one set.
        if (m_s.lightbox) {
            m_w.text(u"<a href=\""_qs + large + u"\" rel=\"lightbox-machine\" title=\"Stock#: "_qs +
                     m_m.stockNo + u" - "_qs + m_plainTitle + u"\"><img src=\""_qs + thumb +
                     u"\" alt=\"\" border=0 /></a>"_qs);
        } else {
            m_w.beginLink(large);
            m_w.image(thumb, m_plainTitle + u", Click to view larger photo..."_qs);
            m_w.endLink();
        }
        m_w.text(kNbsp6 + u' ');
    }
}

// The HtmlWriter is flushed before the cart script lines go out.
void Builder::cartBlock() {
    m_w.flush();
    for (const QString& l : cartScriptLines()) m_w.rawLine(l);
    m_w.rawLine(u"<center>"_qs);
    m_w.rawLine(u"<FORM NAME=order ACTION=\"../cart.htm\" onSubmit=\"return AddToCart(this);\">"_qs);
    m_w.rawLine(u"<input type=submit value=\"CLICK HERE TO REQUEST A QUOTE. (RFQ)\">"_qs);
    // Quantity, shipping and price are fixed values; only the stock number and plain title vary by
    // page.
    m_w.rawLine(u"<input type=hidden name=QUANTITY value=\"1\">"_qs);
    m_w.rawLine(u"<input type=hidden name=ID_NUM value=\""_qs + m_m.stockNo + u"\">"_qs);
    m_w.rawLine(u"<input type=hidden name=NAME value=\""_qs + m_plainTitle + u"\">"_qs);
    m_w.rawLine(u"<input type=hidden name=SHIPPING value=\"0.00\">"_qs);
    m_w.rawLine(u"<input type=hidden name=PRICE value=\"0.00\">"_qs);
    m_w.rawLine(u"</FORM>"_qs);
    m_w.rawLine(u"</center>"_qs);
    m_w.rawLine(u"<!-- Shopping Cart End -->"_qs);
}

// Chooses one route: form mail first, then the shopping cart, else a mailto link.
void Builder::inquiry() {
    const WebEquipment& m = m_m;
    if (m_s.formMail) {
        m_w.beginLink(m_s.formMailUrl + u"?StockNo="_qs + m.stockNo + u"&Manf="_qs + m.manufacturer +
                      u"&ModelNo="_qs + m.model);
        m_w.image(u"../email.gif"_qs, u"Request A Quote On Our Stock Number: "_qs + m_plainTitle);
        m_w.endLink();
        m_w.text(u"Request A Quote On This Item"_qs);
    } else if (m_s.shoppingCart) {
        cartBlock();
    } else {
        // In the mailto link, &amp; separates the subject from the body. %0D%0A is a line break
        // and %3A a colon, so the body lists one labelled line per contact field.
        m_w.beginLink(
            u"mailto:"_qs + m_s.email + u"?Subject=Inquiry About Stock Number: "_qs + m.stockNo +
            u"&amp;Body=Please Send a quote on stock number: "_qs + m.stockNo +
            u"%0D%0A%0D%0AMy name%3A%0D%0ACompany%3A%0D%0AAddress%3A%0D%0ACity%3A%0D%0AState%3A%0D%0A"
            u"Zip%3A%0D%0APhone%3A%0D%0AEmail%3A%0D%0A"_qs);
        m_w.image(u"../email.gif"_qs,
                  u"Request A Quote On Our Stock Number: "_qs + m.stockNo + u' ' + m_plainTitle);
        m_w.endLink();
        m_w.text(u"Request a quote on stock# "_qs + m.stockNo);
    }
}

// Uses the shared table builder, so cells pass through specCellHtml.
void Builder::specsTable(const QList<WebSpec>& specs) {
    m_w.rawLines(EquipmentPage::specsTable(m_s, specs));
}

// The buttons and address lines follow the equipment-page preferences, not the index-page ones.
void Builder::footer() {
    const WebsiteSettings& s = m_s;
    m_w.beginParagraph();
    m_w.lineBreak();
    auto button = [&](const QString& target, const QString& image, const QString& alt) {
        m_w.beginLink(target);
        m_w.image(image, alt, true);
        m_w.endLink();
    };
    button(s.url, u"../home.gif"_qs, u"Home"_qs);
    button(u"../machines.htm"_qs, u"../index.gif"_qs, u"Index"_qs);
    button(u"../contact.htm"_qs, u"../contact.gif"_qs, u"Contact"_qs);
    if (s.shoppingCart) button(u"../cart.htm"_qs, u"../cart.gif"_qs, u"View Cart"_qs);
    if (s.machinePrefs.miscButton) button(u"../"_qs + s.miscPage, u"../miscbut.gif"_qs, QString());
    m_w.lineBreak();
    m_w.lineBreak();
    m_w.lineBreak();
    button(s.url, u"../logo.gif"_qs, m_plainTitle);
    m_w.lineBreak();
    const PageAddressPrefs& p = s.machinePrefs;
    auto addressLine = [&](const QString& text) {
        m_w.text(text);
        m_w.lineBreak();
    };
    if (p.company) addressLine(s.company);
    if (p.street) addressLine(s.street);
    if (p.cityLine()) addressLine(s.city + u", "_qs + s.state + u' ' + s.zip);
    if (p.phone) addressLine(s.phone);
    if (p.fax) addressLine(s.fax);
    // The e-mail line is a mailto link showing the address.
    if (p.email) addressLine(u"<a href=\"mailto:"_qs + s.email + u"\">"_qs + s.email + u"</a>"_qs);
    m_w.endParagraph();
    include(u"lower_d.txt"_qs);
    m_w.lineBreak();
    m_w.lineBreak();
    m_w.beginParagraph();
    m_w.beginFont(u"1"_qs);
    m_w.beginItalic();
    if (s.creditLink) {
        m_w.beginLink(MakerTexts::website(), true);
        m_w.text(MakerTexts::credit());
        m_w.endLink();
    } else {
        m_w.text(MakerTexts::credit());
    }
    m_w.endItalic();
    m_w.endFont();
    m_w.endParagraph();
    m_w.endFont();  // the size +1 font around the whole page
    m_w.flush();
    // When javascript.txt exists, footer_d.txt follows and the page is closed in upper case with a
    // second HEAD block.
    if (include(u"javascript.txt"_qs)) {
        include(u"footer_d.txt"_qs);
        m_w.rawLines({u"</BODY>"_qs, u"<HEAD>"_qs, u"<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">"_qs,
                      u"<META HTTP-EQUIV=\"Expires\" CONTENT=\"-1\">"_qs, u"</HEAD>"_qs, u"</HTML>"_qs});
    }
    // The lower-case closing tags are written only when no include file was copied while building
    // the page.
    if (!m_included) m_w.rawLines({u"</body>"_qs, u"</html>"_qs});
}

// Sections are written in this fixed order.
void Builder::build(const QList<WebSpec>& specs) {
    const WebEquipment& m = m_m;
    const WebsiteSettings& s = m_s;
    head();
    facts();
    photos();
    // The local video name uses the lower-case stock number and the configured extension: stock
    // "AB12" with "mp4" gives ../videos/ab12.mp4.
    if (m_c.photos.hasVideo(m_stock, s.videoExtension)) {
        m_w.beginLink(u"../videos/"_qs + m_stock + u'.' + s.videoExtension);
        m_w.image(u"../video.gif"_qs, u"View a video of "_qs + m_plainTitle);
        m_w.endLink();
        m_w.text(kNbsp6 + u' ');
    }
    if (s.youTubeLink && !m.youTubeUrl.isEmpty()) {
        m_w.beginLink(m.youTubeUrl, true);
        m_w.image(u"../video.gif"_qs, u"View a video of "_qs + m_plainTitle);
        m_w.endLink();
    }
    if (s.brochureLink && !m.brochureUrl.isEmpty()) {
        m_w.beginLink(m.brochureUrl, true);
        m_w.image(u"../brochure.gif"_qs, u"Additional Info on "_qs + m_plainTitle);
        m_w.endLink();
    }
    m_w.lineBreak();
    // The caption appears only when the first photo exists.
    if (m_c.photos.hasPhoto(m_stock, 0)) {
        m_w.beginFont(u"1"_qs, s.font, u"#0000FF"_qs);
        m_w.text(u"Click to view larger photo"_qs);
        m_w.lineBreak();
        m_w.endFont();
    }
    m_w.lineBreak();
    inquiry();
    m_w.rule();
    if (s.showSpecs && !specs.isEmpty()) specsTable(specs);
    m_w.lineBreak();
    // The "Equipped With" label needs text, but the line break and font block are written whenever
    // showEquipped is set.
    if (s.showEquipped) {
        if (!m.equippedWith.isEmpty()) m_w.text(u"<b><u>Equipped With:</u></b>"_qs);
        m_w.lineBreak();
        m_w.beginFont(u"3"_qs, s.font);
        m_w.text(s.equippedWithCR ? lineBreaksToHtml(m.equippedWith) : m.equippedWith);
        m_w.endFont();
    }
    if (s.youTubeEmbed && !m.youTubeUrl.isEmpty()) {
        const bool wide = m.wideVideo;
        m_w.beginParagraph();
        m_w.lineBreak();
        // Wide videos get a 640×360 frame, others 425×344.
        m_w.text(
            u"<iframe width=\""_qs + (wide ? u"640"_qs : u"425"_qs) + u"\" height=\""_qs +
            (wide ? u"360"_qs : u"344"_qs) + u"\" src=\""_qs + EquipmentPage::embedAddress(m.youTubeUrl) +
            u"\" frameborder=\"0\" gesture=\"media\" allow=\"encrypted media\" allowfullscreen></iframe>"_qs);
        m_w.endParagraph();
    }
    m_w.lineBreak();
    // With the cart enabled, the cart block is written here as well as any written by inquiry.
    if (s.shoppingCart) cartBlock();
    footer();
    m_w.finish();
}

}  // namespace

// Example: settings url "U", directory "Lathes", stock "AB12" give "U/Lathes/ab12.htm".
QString EquipmentPage::publicAddress(const WebsiteSettings& settings, const QString& dir,
                                     const QString& stockNo) {
    return settings.url + u'/' + dir + u'/' + stockNo.toLower() + u".htm"_qs;
}

// Every cell passes through specCellHtml; the header row uses the header colour, and the table the
// specs background.
QStringList EquipmentPage::specsTable(const WebsiteSettings& s, const QList<WebSpec>& specs) {
    QStringList lines;
    lines << u"<table border=2 width=80% bgcolor="_qs + colourToHtml(s.specsBackground) + u'>';
    lines << u"<tr bgcolor="_qs + colourToHtml(s.headerColour) +
                 u"><th align=left>Specification</th><th align=left>Description</th></tr>"_qs;
    for (const WebSpec& row : specs) {
        lines << u"<tr><td align=left>"_qs + specCellHtml(row.specification) + u"</td><td align=left>"_qs +
                     specCellHtml(row.description) + u"</td></tr>"_qs;
    }
    lines << u"</table>"_qs;
    return lines;
}

// Keeps the text after the first '='. "watch?v=abc123" gives .../embed/abc123, and
// "watch?v=abc&t=5" gives .../embed/abc&t=5. A URL without '=' is appended whole.
QString EquipmentPage::embedAddress(const QString& videoUrl) {
    const qsizetype eq = videoUrl.indexOf(u'=');
    return u"https://www.youtube.com/embed/"_qs + (eq < 0 ? videoUrl : videoUrl.mid(eq + 1));
}

QByteArray EquipmentPage::build(const WebPageContext& context, const WebEquipment& machine,
                                const QList<WebSpec>& specs, QString* error) {
    // Output space is reserved up front, and the whole page is built into this buffer.
    AnsiTextWriter out;
    out.reserve(8192);
    Builder b(context, machine, out);
    b.build(specs);
    // On an HtmlWriter error the result is empty; the message goes to error only when a pointer
    // was passed.
    if (!b.error().isEmpty()) {
        if (error) *error = b.error();
        return {};
    }
    return out.bytes();
}

}  // namespace trelvax
