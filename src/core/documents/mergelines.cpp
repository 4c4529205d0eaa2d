/*
 * Builds the multi-line values of the merges as DocPiece lists, which MergeWriter later writes at
 * a bookmark. Nothing here touches a document, so the lists can be compared as plain values. The
 * two preference readers decide, from the settings file, whether separator gives three blanks or a
 * tab, and the builders take that choice as a flag.
 */
#include "mergelines.h"

#include <QDir>
#include <QFileInfo>

#include "documentfiles.h"
#include "mergetext.h"

namespace trelvax {

DocPiece MergeLines::separator(bool spaces) {
    return spaces ? DocPiece::text(u"   "_qs) : DocPiece::tab();
}

bool MergeLines::quoteUsesSpaces(const IniFile& ini) {
    return ini.readYesNo(u"Word Preferences"_qs, u"Spaces"_qs, false);
}

// Example: with the key absent, Format One cost lines (formatTwo false, aroundTotal false) get
// tabs, its underline and total (aroundTotal true) get blanks, and Format Two gets blanks in both;
// a stored value decides all three cases.
bool MergeLines::detailUsesSpaces(const IniFile& ini, bool formatTwo, bool aroundTotal) {
    const bool def = formatTwo || aroundTotal;
    return ini.readYesNo(u"Specifications Doc Preferences"_qs, u"Spaces"_qs, def);
}

DocPieces MergeLines::specifications(const QList<SpecLine>& specs, bool spaces) {
    DocPieces out;
    for (const SpecLine& s : specs)
        out << DocPiece::text(s.specification) << separator(spaces) << DocPiece::text(s.description)
            << DocPiece::paragraph();
    return out;
}

DocPieces MergeLines::jobCosts(const QList<JobCostLine>& costs, Money total, bool inLineSpaces,
                               bool aroundTotalSpaces, const CurrencyFormat& format) {
    DocPieces out;
    const DocPiece sep = separator(inLineSpaces);
    // A cost without an amount still gets its empty text between separators, so the columns stay
    // in line.
    for (const JobCostLine& c : costs)
        out << DocPiece::text(MergeText::shortDate(c.expDate)) << sep << DocPiece::text(c.expId) << sep
            << DocPiece::text(c.amount ? format.format(*c.amount) : QString()) << sep
            << DocPiece::text(c.costDescrip) << DocPiece::paragraph();
    // The underline and the total each sit behind two separators; with no costs they are the only
    // pieces.
    const DocPiece around = separator(aroundTotalSpaces);
    out << around << around << DocPiece::text(u"__________"_qs) << DocPiece::paragraph() << around << around
        << DocPiece::text(format.format(total));
    return out;
}

DocPieces MergeLines::quotePhotos(const QString& photoDir, const QString& stockNo, bool reduced, int count) {
    DocPieces out;
    // A stock number that is no plain file name must not reach outside the photo folder.
    const bool usable = DocumentFiles::isPlainFileName(stockNo);
    const QString prefix = reduced ? u"bg_"_qs : QString();
    const QDir dir(photoDir);
    const QString main = dir.filePath(prefix + stockNo + u".jpg"_qs);
    // A main photo that is missing, or a stock number that is not usable, still leaves one
    // paragraph at the bookmark.
    if (usable && QFileInfo(main).isFile())
        out << DocPiece::picture(main);
    else
        out << DocPiece::paragraph();
    // A count of 0 or less acts as 1 (main photo only) and one above 99 as 99; with count 3 and
    // reduced on, "bg_S_1.jpg" and "bg_S_2.jpg" are tried after "bg_S.jpg".
    count = qBound(1, count, 99);
    for (int n = 1; usable && n < count; ++n) {
        const QString further = dir.filePath(prefix + stockNo + u'_' + QString::number(n) + u".jpg"_qs);
        if (QFileInfo(further).isFile())
            out << DocPiece::paragraph() << DocPiece::paragraph() << DocPiece::picture(further);
    }
    return out;
}

QString MergeLines::equipmentLink(const QString& websiteUrl, const QString& categoryDir,
                                  const QString& stockNo) {
    // Lower-casing covers the whole address, site part included; an empty category folder gives
    // "url//stock.htm".
    return (websiteUrl + u'/' + categoryDir + u'/' + stockNo + u".htm"_qs).toLower();
}

DocPieces MergeLines::videoLines(const QString& url) {
    // One blank rather than no pieces, so the bookmark is still written over.
    if (url.isEmpty()) return {DocPiece::text(u" "_qs)};
    return {DocPiece::text(u"VIDEO: Click the following link or copy and paste to your browser:"_qs),
            DocPiece::paragraph(), DocPiece::text(url)};
}

DocPieces MergeLines::brochureLines(const QString& url) {
    if (url.isEmpty()) return {DocPiece::text(u" "_qs)};
    return {
        DocPiece::text(u"ADDITIONAL INFO: Click the following link or copy and paste to your browser:"_qs),
        DocPiece::paragraph(), DocPiece::text(url)};
}

}  // namespace trelvax
