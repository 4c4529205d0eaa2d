#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "currencyformat.h"
#include "inifile.h"
#include "mergewriter.h"
#include "money.h"

namespace trelvax {

// One specification line of a piece of equipment.
struct SpecLine {
    QString specification;
    QString description;
};

// One job cost of a piece of equipment.
struct JobCostLine {
    QDate expDate;
    QString expId;
    std::optional<Money> amount;
    QString costDescrip;
};

// The multi-line values of the merges, built as pieces so that they can be checked without a
// document and written into one with MergeWriter.
class MergeLines {
public:
    // Three blanks or a tab.
    static DocPiece separator(bool spaces);

    // Quote documents: "Spaces" of "Word Preferences", tab unless exactly "Yes".
    static bool quoteUsesSpaces(const IniFile& ini);
    // Detail documents: "Spaces" of "Specifications Doc Preferences" when set; when absent, Format
    // One uses tabs inside lines and blanks around the job-cost underline and total, Format Two
    // blanks everywhere.
    static bool detailUsesSpaces(const IniFile& ini, bool formatTwo, bool aroundTotal);

    // Specification, separator, description, new paragraph, per line.
    static DocPieces specifications(const QList<SpecLine>& specs, bool spaces);
    // Per cost: date, sep, code, sep, amount, sep, description, new paragraph; then two
    // separators, ten underscores, new paragraph, two separators and the total.
    static DocPieces jobCosts(const QList<JobCostLine>& costs, Money total, bool inLineSpaces,
                              bool aroundTotalSpaces, const CurrencyFormat& format);

    // The photos of a quoted piece of equipment: the main photo, or a new paragraph when it is
    // missing; then each further photo 1 .. count-1 that exists, after two new paragraphs.
    // With reduced photos on, the "bg_" copies are used.
    static DocPieces quotePhotos(const QString& photoDir, const QString& stockNo, bool reduced, int count);

    // The equipment page address: URL/dir/stock.htm, all lower case.
    static QString equipmentLink(const QString& websiteUrl, const QString& categoryDir,
                                 const QString& stockNo);
    // The video or brochure lines, or a blank when there is no address.
    static DocPieces videoLines(const QString& url);
    static DocPieces brochureLines(const QString& url);
};

}  // namespace trelvax
