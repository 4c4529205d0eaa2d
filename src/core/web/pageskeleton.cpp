/*
 * Writes the shared start and end of the index page and the category pages to one AnsiTextWriter.
 * The constructor fixes the path prefix and the banner text from the page kind. writeBeginning()
 * writes the head, the body tag, the header include and the banner; the caller then writes the
 * page's own part. writeEnding() closes the page with the button bar, logo, address lines,
 * includes, credit and closing tags. Include files come from the context's include list and are
 * skipped when missing.
 */
#include "pageskeleton.h"

#include "makertexts.h"

namespace trelvax {

PageSkeleton::PageSkeleton(const WebPageContext& context, AnsiTextWriter& out, Kind kind,
                           const QString& category)
    : m_context(context), m_s(context.settings), m_out(out), m_kind(kind), m_category(category) {
    // Category pages sit one folder down, so their images go through "../"; for example, a
    // category banner is ../banner.gif.
    m_prefix = kind == Kind::Index ? QString() : u"../"_qs;
    // The index text is "Company:" and a category text is "Company: Category"; " inventory" is
    // appended when the text is written.
    m_alt = kind == Kind::Index ? m_s.company + u':' : m_s.company + u": "_qs + category;
}

QString PageSkeleton::includeName(const QString& stem) const {
    // One stem gives two files: "header" becomes header_i.txt on the index and header_c.txt on
    // category pages.
    return stem + (m_kind == Kind::Index ? u"_i.txt"_qs : u"_c.txt"_qs);
}

void PageSkeleton::writeIncludeLines(const QString& fileName) {
    if (const auto* lines = m_context.includes.lines(fileName)) {
        for (const QByteArray& l : *lines) m_out.writeRawLine(l);
    }
}

void PageSkeleton::writeWrappedIncludeFile(const QString& fileName) {
    const auto* lines = m_context.includes.lines(fileName);
    // A missing file writes nothing, not even the empty centred paragraph.
    if (!lines) return;
    m_out.writeLine(u"<p align=\"center\"><br>");
    for (const QByteArray& l : *lines) m_out.writeRawLine(l);
    m_out.writeLine(u"</p>");
}

void PageSkeleton::writeWrappedInclude(const QString& stem) {
    writeWrappedIncludeFile(includeName(stem));
}

void PageSkeleton::writeBeginning() {
    const bool index = m_kind == Kind::Index;
    const QString inventory =
        index ? m_s.company + u" Inventory"_qs : m_s.company + u": "_qs + m_category + u" Inventory"_qs;
    m_out.writeLine(htmlDoctype());
    m_out.writeLine(u"<HTML>");
    m_out.writeLine(u"<HEAD>");
    m_out.writeLine(u"<TITLE>"_qs + (index ? m_s.company + u" Inventory Index"_qs : inventory) +
                    u"</TITLE>"_qs);
    m_out.writeLine(u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    // The kind's css include is written inside the head, right after the viewport meta.
    writeIncludeLines(includeName(u"css"_qs));
    m_out.writeLine(u"<meta HTTP-EQUIV=\"resource-type\" content=\"document\">");
    m_out.writeLine(u"<meta HTTP-EQUIV=\"Pragma\" content=\"no-cache\">");
    m_out.writeLine(u"<meta HTTP-EQUIV=\"expires\" content=\"-1\">");
    m_out.writeLine(u"<meta name=\"description\" content=\""_qs + inventory + u"\">"_qs);
    m_out.writeLine(u"<meta name=\"keywords\" content=\""_qs + m_s.company + u", "_qs +
                    (index ? QString() : m_category + u", "_qs) + m_s.keywords() + u"\">"_qs);
    m_out.writeLine(u"<meta name=\"generator\" content=\""_qs + generatorName() + u"\">"_qs);
    m_out.writeLine(u"<meta name=\"copyright\" content=\""_qs + MakerTexts::copyright() + u"\">"_qs);
    m_out.writeLine(u"<meta name=\"robots\" content=\"follow, index\">");
    m_out.writeLine();
    for (const QString& c : MakerTexts::comments()) m_out.writeLine(u"<!--     "_qs + c + u" -->"_qs);
    m_out.writeLine();
    m_out.writeLine(u"</HEAD>");
    m_out.writeLine(u"<BODY TEXT=\""_qs + colourToHtml(m_s.textColour) + u"\" LINK=\""_qs +
                    colourToHtml(m_s.linkColour) + u"\" VLINK=\""_qs + colourToHtml(m_s.visitedColour) +
                    u"\" BGCOLOR=\""_qs + colourToHtml(m_s.pageBackground) + u"\" BACKGROUND=\""_qs +
                    m_prefix + u"bground.gif\">"_qs);
    const QString font = u"<FONT FACE=\""_qs + m_s.font + u"\">"_qs;
    // The index opens the font before its header include and category pages after it, so only on
    // the index does the header take the page font.
    if (index) {
        m_out.writeLine(font);
        writeIncludeLines(includeName(u"header"_qs));
    } else {
        writeIncludeLines(includeName(u"header"_qs));
        m_out.writeLine(font);
    }
    m_out.writeLine(u"<CENTER><A HREF=\""_qs + m_s.url + u"\">"_qs);
    m_out.writeLine(u"<IMG BORDER=\"0\" SRC=\""_qs + m_prefix + u"banner.gif\" ALT=\""_qs + m_alt +
                    u" inventory\"></A></CENTER>"_qs);
}

void PageSkeleton::writeAddressLines(const PageAddressPrefs& p) {
    // Each address part is written only when its preference is on. The city line joins city, state
    // and zip, with a comma after the city and a space before the zip.
    auto centre = [&](const QString& text) { m_out.writeLine(u"<Center>"_qs + text + u"</Center>"_qs); };
    if (p.company) centre(m_s.company);
    if (p.street) centre(m_s.street);
    if (p.cityLine()) centre(m_s.city + u", "_qs + m_s.state + u' ' + m_s.zip);
    if (p.phone) centre(m_s.phone);
    if (p.fax) centre(m_s.fax);
    if (p.email) {
        // The e-mail address is both the link target and the visible text.
        m_out.writeLine(u"<Center><a href=\"mailto:"_qs + m_s.email + u"\">"_qs + m_s.email +
                        u"</a></Center>"_qs);
    }
}

void PageSkeleton::writeEnding(const QString& buttonBar) {
    m_out.writeLine(buttonBar);
    m_out.writeLine(u"<CENTER><A HREF=\""_qs + m_s.url + u"\"><IMG BORDER=\"0\" SRC=\""_qs + m_prefix +
                    u"logo.gif\" ALT=\""_qs + m_alt + u" inventory\"></A></CENTER>"_qs);
    // Index and category pages each keep their own address preferences.
    writeAddressLines(m_kind == Kind::Index ? m_s.indexPrefs : m_s.categoryPrefs);
    writeWrappedInclude(u"lower"_qs);
    m_out.writeLine(u"<Br><Br>");
    // With creditLink on, the credit links to the project website in a new window; otherwise it is
    // plain text.
    const QString credit = m_s.creditLink
                               ? u"<a href=\""_qs + MakerTexts::website() + u"\" TARGET=\"_blank\">"_qs +
                                     MakerTexts::credit() + u"</a>"_qs
                               : MakerTexts::credit();
    m_out.writeLine(u"<p align=\"center\"><font size=\"1\"><b><i>"_qs + credit + u"</i></b></font></p>"_qs);
    // javascript.txt has one name for both kinds of page, while lower and footer take the kind's
    // suffix.
    writeWrappedIncludeFile(u"javascript.txt"_qs);
    writeWrappedInclude(u"footer"_qs);
    m_out.writeLine(u"</BODY>");
    m_out.writeLine(u"<HEAD>");
    m_out.writeLine(u"<meta HTTP-EQUIV=\"Pragma\" content=\"no-cache\">");
    m_out.writeLine(u"<meta HTTP-EQUIV=\"expires\" content=\"-1\">");
    m_out.writeLine(u"</HEAD>");
    m_out.writeLine(u"</HTML>");
}

}  // namespace trelvax
