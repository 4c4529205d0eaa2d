/*
 * Writes the category index inside the shared PageSkeleton frame: its beginning, an optional
 * last-updated heading, a letter bar, the "middle" include, one linked entry per category, and an
 * ending that carries the navigation buttons. The page comes back as the writer's bytes.
 */
#include "indexpage.h"

#include "pageskeleton.h"

namespace trelvax {

QString IndexPage::fileName(const WebsiteSettings& settings) {
    return settings.genCategories ? u"machines.htm"_qs : u"delete_me.htm"_qs;
}

QByteArray IndexPage::build(const WebPageContext& context, const QList<WebCategory>& categories) {
    const WebsiteSettings& s = context.settings;
    AnsiTextWriter out;
    // Room for the fixed parts plus about 128 bytes per category; this is only a sizing hint.
    out.reserve(4096 + categories.size() * 128);
    PageSkeleton page(context, out, PageSkeleton::Kind::Index);
    page.writeBeginning();
    if (s.lastUpdated)
        out.writeLine(u"<CENTER><H3>Last Updated On "_qs + context.lastUpdated + u"</H3></CENTER>"_qs);

    // Letters A to W only: X, Y and Z have no entry of their own.
    QString bar = u"<p><center>"_qs;
    for (char16_t c = u'A'; c <= u'W'; ++c) {
        if (c != u'A') bar += u" | ";
        // Each letter links to a lower-case anchor, "#a" through "#w", which the category entries
        // below set.
        bar += u"<a href=#"_qs + QChar(c).toLower() + u'>' + QChar(c) + u"</a>"_qs;
    }
    out.writeLine(bar + u"</center></p>"_qs);
    page.writeWrappedInclude(u"middle"_qs);
    out.writeLine(u"<P><H3>Please take a few moments to explore our machinery inventory:</H3></P>");
    out.writeLine(u"<UL>");
    for (const WebCategory& c : categories) {
        // The anchor is the category's first letter, so "Tractors" gives name=t; categories that
        // share a letter each write the same name.
        const QString anchor = c.category.left(1).toLower();
        const QString d = c.dir.toLower();
        // A Dir of "Balers" links to "balers/balers.htm": the lower-cased directory and page name.
        out.writeLine(u"<P><H4><IMG SRC=bullet.gif ALT=\"\">&nbsp;&nbsp;&nbsp;<A name="_qs + anchor +
                      u"></A><A HREF=\""_qs + d + u'/' + d + u".htm\">"_qs + c.category +
                      u"</A></H4></P>"_qs);
    }
    out.writeLine(u"</UL>");

    QString buttons = u"<P><CENTER><A HREF="_qs + s.url +
                      u"><img alt=Home align=bottom src=home.gif BORDER=0></A>"
                      u"<A href=contact.htm><img alt=Contact align=bottom src=contact.gif BORDER=0></A>"_qs;
    if (s.indexPrefs.miscButton)
        buttons += u"<A href="_qs + s.miscPage + u"><img align=bottom src=miscbut.gif BORDER=0></A>"_qs;
    // writeEnding receives the buttons with "</P><CENTER>" appended.
    page.writeEnding(buttons + u"</P><CENTER>"_qs);
    return out.bytes();
}

}  // namespace trelvax
