/*
 * Builds the banded layouts of the invoice, purchase order, shipping request and bill of lading,
 * and lays each out against a `MapReportSource` of the document's data. Helpers in the unnamed
 * namespace make bands in points across a 540-point content width. They cover the heading with the
 * dealer block and number boxes, side-by-side party boxes, a ruled info row, section headers,
 * splittable memo sections and the page footer. `salesDocument` puts its lines into two
 * sub-details whose names match the list keys of the map source, and ends with a totals summary.
 * One builder serves both shipping papers; the bill of lading differs in captions, box order, the
 * missing sales person cell and a signature block.
 */
#include "documentforms.h"

#include <QImageReader>

#include "bandedreport.h"
#include "mapreportsource.h"
#include "reportlayouter.h"
#include "reporttextmeasure.h"

namespace trelvax {

namespace {

// 612-point Letter width minus the 36-point side margins set in `formReport`.
constexpr double kWidth = 540;  // Letter between half-inch side margins
// Used as the pitch between stacked text lines.
constexpr double kLine = 11;    // one 9-point line
const QColor kShade(0xe6, 0xe6, 0xe6);
const QColor kRule(0xbb, 0xbb, 0xbb);

ReportValue lit(const QString& s) {
    return ReportValue::text(s);
}

bool filled(const QString& s) {
    return !s.trimmed().isEmpty();
}

// The font, from `font` down to `smallest` points, in which the text fits the width.
ReportFont fitted(const QString& text, ReportFont font, double smallest, double width) {
    // Shrinks half a point at a time. Example: 13 down to 10 takes at most six steps. Text still
    // too wide at the smallest size keeps that size. A start not on a half-point step from
    // `smallest` can end up to half a point below it.
    const ReportTextMeasure measure;
    while (font.size > smallest && measure.width(ReportDocument::qfont(font), text) > width) font.size -= 0.5;
    return font;
}

BandedReport formReport(const QString& title, const FormSettings& settings) {
    BandedReport r;
    r.documentTitle = title;
    // The side margins are 36 points; the top margin comes from settings in inches times 72; the
    // bottom margin is 30 points.
    r.margins = QMarginsF(36, settings.topMargin * 72, 36, 30);
    r.printDate = QDate::currentDate();
    return r;
}

// The dealer's heading (unless on letterhead paper) and the title with the number and date.
ReportBand heading(const FormSettings& s, const QString& title,
                   const QList<QPair<QString, QString>>& numbers) {
    ReportBand band;
    double leftBottom = 0;
    // On letterhead paper the whole dealer block is left out, and only the title and number boxes
    // print.
    if (!s.letterhead) {
        double x = 0;
        // A missing or unreadable logo leaves the heading without it.
        QImage logo;
        if (!s.logoPath.isEmpty()) {
            QImageReader reader(s.logoPath);
            logo = reader.read();
        }
        // The logo is drawn into a 120 by 60 box, and the dealer text starts after its scaled
        // width plus 12. Example: a 300 by 100 logo scales to 120 by 40, so x is 132.
        if (!logo.isNull()) {
            ReportItem pic = ReportItem::picture(QRectF(0, 0, 120, 60), QString());
            pic.image = logo;
            band.add(pic);
            x = QSizeF(logo.size()).scaled(QSizeF(120, 60), Qt::KeepAspectRatio).width() + 12;
            leftBottom = 60;
        }
        // The dealer's block keeps clear of the title's column.
        const double w = kWidth - 250 - x;
        double y = 0;
        band.add(ReportItem::text(x, y, w, lit(s.company), fitted(s.company, ReportFont::strong(13), 10, w)));
        y += 17;
        // Street and city lines always take a line, even when empty; phone and fax lines appear
        // only when filled.
        QStringList lines{s.street, s.cityLine()};
        if (filled(s.phone)) lines.append(u"Phone: "_qs + s.phone);
        if (filled(s.fax)) lines.append(u"Fax: "_qs + s.fax);
        for (const QString& l : lines) {
            band.add(ReportItem::text(x, y, w, lit(l)));
            y += kLine;
        }
        leftBottom = std::max(leftBottom, y);
    }
    // The title is right-aligned in the last 244 points and shrinks from 20 to 12 points to fit.
    band.add(ReportItem::text(kWidth - 244, 0, 244, lit(title),
                              fitted(title, ReportFont::strong(20), 12, 244), Qt::AlignRight));
    // Number rows start under the title, 15 points each: a shaded label cell from 360 to 450 and a
    // value cell to 540. A zero-width box draws the divider at 450.
    double y = 32;
    for (const auto& [label, value] : numbers) {
        band.add(ReportItem::fill(QRectF(360, y, 90, 15), kShade));
        band.add(ReportItem::box(QRectF(360, y, 180, 15)));
        band.add(ReportItem::box(QRectF(450, y, 0, 15)));
        band.add(ReportItem::text(364, y + 2, 82, lit(label), ReportFont::strong(), Qt::AlignRight));
        band.add(ReportItem::text(456, y + 2, 80, lit(value)));
        y += 15;
    }
    // Tallest of the dealer block and the number rows, plus 14. Example: a logo (60) against two
    // number rows (32 + 30 = 62) gives 76.
    band.height = std::max(leftBottom, y) + 14;
    return band;
}

struct PartyBox {
    QString caption;
    QStringList lines;
};

// Boxes side by side, each a shaded caption over its lines; empty lines print blank.
ReportBand partyBoxes(const QList<PartyBox>& boxes, int minLines) {
    ReportBand band;
    const double gap = 14;
    // Callers pass two or three boxes. Two boxes are (540 - 14) / 2 = 263 points wide each; three
    // are about 170.7.
    const double w = (kWidth - gap * (boxes.size() - 1)) / boxes.size();
    int lines = minLines;
    // Every box takes the height of the longest one, never fewer than `minLines` lines. Five lines
    // give h = 16 + 55 + 4 = 75.
    for (const PartyBox& b : boxes) lines = std::max(lines, int(b.lines.size()));
    const double h = 16 + lines * kLine + 4;
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        const double x = i * (w + gap);
        band.add(ReportItem::fill(QRectF(x, 0, w, 15), kShade));
        band.add(ReportItem::box(QRectF(x, 0, w, h)));
        band.add(ReportItem::hline(x, 15, x + w));
        band.add(ReportItem::text(x + 5, 2.5, w - 10, lit(boxes.at(i).caption), ReportFont::strong()));
        for (qsizetype k = 0; k < boxes.at(i).lines.size(); ++k)
            band.add(ReportItem::text(x + 5, 18 + k * kLine, w - 10, lit(boxes.at(i).lines.at(k))));
    }
    // Leaves 12 points below the boxes.
    band.height = h + 12;
    return band;
}

// One row of shaded headings over their values, as a ruled grid across the page.
ReportBand infoRow(const QList<QPair<QString, QString>>& cells) {
    ReportBand band;
    // Cells share the width equally, e.g. 108 points each for five cells.
    const double w = kWidth / cells.size();
    band.add(ReportItem::fill(QRectF(0, 0, kWidth, 15), kShade));
    band.add(ReportItem::box(QRectF(0, 0, kWidth, 30)));
    band.add(ReportItem::hline(0, 15, kWidth));
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const double x = i * w;
        // The outer box draws the left edge, so dividers start at the second cell.
        if (i > 0) band.add(ReportItem::box(QRectF(x, 0, 0, 30)));
        const QString& head = cells.at(i).first;
        // Long headings shrink to as small as 7 points; values stay at the default font on one
        // line.
        band.add(ReportItem::text(x + 4, 2.5, w - 8, lit(head), fitted(head, ReportFont::strong(), 7, w - 8),
                                  Qt::AlignHCenter));
        band.add(ReportItem::text(x + 4, 17.5, w - 8, lit(cells.at(i).second), {}, Qt::AlignHCenter));
    }
    // A fixed 30-point grid plus a 12-point gap.
    band.height = 30 + 12;
    return band;
}

struct Column {
    QString heading;
    // Offset and width in points from the content's left edge, matching the detail items placed
    // under it.
    double x;
    double w;
    Qt::Alignment align = Qt::AlignLeft;
};

// A section's caption and its shaded column headings.
ReportBand sectionHeader(const QString& caption, const QList<Column>& columns) {
    ReportBand band;
    // The caption is worked out at layout time, so a header repeated on a later page carries
    // "(continued)" whenever the context reports `continued()`.
    band.add(ReportItem::text(0, 4, 0, ReportValue([caption](const ReportContext& c) {
                                  return c.continued() ? caption + u" (continued)"_qs : caption;
                              }),
                              ReportFont::strong(10)));
    band.add(ReportItem::fill(QRectF(0, 20, kWidth, 15), kShade));
    band.add(ReportItem::hline(0, 35, kWidth, 0.75));
    for (const Column& c : columns)
        band.add(ReportItem::text(c.x, 22.5, c.w, lit(c.heading), ReportFont::strong(), c.align));
    band.height = 38;
    return band;
}

// A thin grey rule added under each detail row.
ReportBand rowRule() {
    ReportBand rule;
    ReportItem line = ReportItem::hline(0, 2, kWidth, 0.4);
    line.color = kRule;
    rule.add(line);
    rule.height = 4;
    return rule;
}

// A caption over a memo that is as tall as its lines; long memos run on to the next page.
ReportBand memoSection(const QString& caption, const QString& field, double fontSize) {
    ReportBand band;
    band.add(ReportItem::text(0, 0, 0, lit(caption), ReportFont::strong(10)));
    band.add(ReportItem::hline(0, 14, kWidth, 0.75));
    band.add(ReportItem::memo(4, 18, kWidth - 8, ReportValue::field(field), ReportFont::normal(fontSize)));
    // Room for the caption and one memo line; `keepTogether` off lets the band split across pages.
    band.height = 18 + kLine;
    band.padding = 14;
    band.keepTogether = false;
    return band;
}

// The first page has no page header; later pages repeat the footer's label with "(continued)".
void pageFooter(BandedReport& r, const QString& left) {
    r.pageFooter.add(ReportItem::hline(0, 0, kWidth, 0.5));
    r.pageFooter.add(ReportItem::text(0, 4, 300, lit(left), ReportFont::normal(8)));
    r.pageFooter.add(ReportItem::text(300, 4, kWidth - 300, ReportValue::pageNumber(), ReportFont::normal(8),
                                      Qt::AlignRight));
    r.pageFooter.height = 16;
    r.pageHeaderOnFirstPage = false;
    r.pageHeader.add(ReportItem::text(0, 0, 0, lit(left + u" (continued)"_qs), ReportFont::strong(10)));
    r.pageHeader.height = 24;
}

// Blank values are dropped together with their prefixes, so the remaining lines close up.
// `QList::value` gives an empty prefix past the end of `prefixes`.
QStringList partyLines(const QStringList& values, const QStringList& prefixes = {}) {
    QStringList out;
    for (qsizetype i = 0; i < values.size(); ++i)
        if (filled(values.at(i))) out.append(prefixes.value(i) + values.at(i));
    return out;
}

QString dateText(const QDate& d) {
    // An invalid date prints as empty.
    return d.isValid() ? d.toString(u"MM/dd/yyyy"_qs) : QString();
}

}  // namespace

ReportDocument DocumentForms::salesDocument(const FormDocument& doc, const FormSettings& settings) {
    const bool invoice = doc.kind == FormDocument::Kind::Invoice;
    // A void document can still be printed; the copy must not pass for a valid one.
    const QString title =
        (doc.isVoid ? u"VOID "_qs : QString()) + (invoice ? settings.caption : u"PURCHASE ORDER"_qs);
    // With a caption of "Invoice" the label reads "Invoice #"; purchase orders always read "PO #".
    const QString numberLabel = invoice ? settings.caption + u" #"_qs : u"PO #"_qs;
    const QString number = QString::number(doc.number);
    // The document title joins the form title and number, e.g. "VOID PURCHASE ORDER 1042".
    BandedReport r = formReport(title + u" "_qs + number, settings);

    r.title = heading(settings, title, {{numberLabel, number}, {u"Date"_qs, dateText(doc.date)}});
    // Both party boxes are padded to at least five lines, so the header keeps its height when
    // addresses are short.
    r.title.children.push_back(
        partyBoxes({{invoice ? u"Bill To:"_qs : u"Purchase From:"_qs, doc.billToLines()},
                    {u"Ship To:"_qs, doc.shipToLines()}},
                   5));
    // An invoice's row has five cells of 108 points; a purchase order's has four of 135.
    if (doc.hasShippingRow()) {
        QList<QPair<QString, QString>> cells;
        if (invoice) cells.append({u"P.O. Number"_qs, doc.poNo});
        cells.append({u"Terms"_qs, doc.sTerms});
        cells.append({u"Ship Date"_qs, dateText(doc.sDate)});
        cells.append({u"Location"_qs, doc.sFob});
        cells.append({u"Ship Via"_qs, doc.sMethod});
        r.title.children.push_back(infoRow(cells));
    }

    // Equipment lines: stock and serial numbers, the title with what the machine is equipped with
    // below it, and the price.
    ReportSubDetail equipment;
    // Sub-detail names are the same strings as the list keys in the map source built at the end.
    equipment.name = u"Equipment"_qs;
    equipment.header = sectionHeader(u"Equipment"_qs, {{u"Stock Number"_qs, 4, 80},
                                                       {u"Serial Number"_qs, 88, 92},
                                                       {u"Description"_qs, 184, 264},
                                                       {u"Price"_qs, 452, 84, Qt::AlignRight}});
    equipment.detail.add(ReportItem::text(4, 3, 80, ReportValue::field(u"StockNo"_qs)));
    equipment.detail.add(ReportItem::text(88, 3, 92, ReportValue::field(u"SerialNo"_qs)));
    // A memo, so long machine descriptions wrap in their column.
    equipment.detail.add(ReportItem::memo(184, 3, 264, ReportValue::field(u"MachDescrip"_qs)));
    equipment.detail.add(ReportItem::text(452, 3, 84, ReportValue::money(u"Price"_qs), {}, Qt::AlignRight));
    ReportBand equippedWith;
    equippedWith.add(
        ReportItem::memo(192, 0, 256, ReportValue::field(u"EquipedWith"_qs), ReportFont::slanted(8)));
    // The indented equipped-with line prints only for rows where that field has text.
    equippedWith.printIf = [](const ReportContext& c) {
        return filled(c.value(u"EquipedWith"_qs).toString());
    };
    equipment.detail.children.push_back(equippedWith);
    equipment.detail.children.push_back(rowRule());
    // Empty footers give 10 points of space after each section.
    equipment.footer.height = 10;

    ReportSubDetail expenses;
    expenses.name = u"Expenses"_qs;
    expenses.header = sectionHeader(u"Expenses"_qs, {{u"Description"_qs, 4, 196},
                                                     {u"Qty"_qs, 204, 46, Qt::AlignRight},
                                                     {u"Price"_qs, 254, 66, Qt::AlignRight},
                                                     {u"Amount"_qs, 324, 66, Qt::AlignRight},
                                                     {u"Tax"_qs, 394, 54, Qt::AlignRight},
                                                     {u"Line Total"_qs, 452, 84, Qt::AlignRight}});
    expenses.detail.add(ReportItem::memo(4, 3, 196, ReportValue::field(u"ExpDescrip"_qs)));
    expenses.detail.add(ReportItem::text(204, 3, 46, ReportValue::field(u"ItemQty"_qs), {}, Qt::AlignRight));
    expenses.detail.add(
        ReportItem::text(254, 3, 66, ReportValue::money(u"ItemPrice"_qs), {}, Qt::AlignRight));
    expenses.detail.add(
        ReportItem::text(324, 3, 66, ReportValue::money(u"ItemTotal"_qs), {}, Qt::AlignRight));
    expenses.detail.add(ReportItem::text(394, 3, 54, ReportValue::money(u"ItemTax"_qs), {}, Qt::AlignRight));
    // `LineTotal` is not a view field; it is put into each row map from `lineTotal()` below.
    expenses.detail.add(
        ReportItem::text(452, 3, 84, ReportValue::money(u"LineTotal"_qs), {}, Qt::AlignRight));
    expenses.detail.children.push_back(rowRule());
    expenses.footer.height = 10;
    r.subDetails = {equipment, expenses};

    // Totals at the right; the memo at the left, as tall as its lines.
    QList<QPair<QString, Money>> totals;
    // The equipment line is left out when there is no equipment; the expense and tax lines appear
    // only when there are expenses.
    if (!doc.equipment.isEmpty()) totals.append({u"Equipment:"_qs, doc.equipmentTotal()});
    if (!doc.expenses.isEmpty()) {
        totals.append({u"Expenses:"_qs, doc.expenseItemTotal()});
        totals.append({u"Tax:"_qs, doc.taxTotal()});
    }
    // Each line moves down 13 points. With all three lines the total box sits at y 45, so the
    // summary is 63 tall.
    double y = 6;
    for (const auto& [label, amount] : totals) {
        r.summary.add(ReportItem::text(340, y, 108, lit(label), {}, Qt::AlignRight));
        r.summary.add(ReportItem::text(452, y, 84, lit(reportMoney(amount)), {}, Qt::AlignRight));
        y += kLine + 2;
    }
    r.summary.add(ReportItem::fill(QRectF(340, y, 200, 18), kShade));
    r.summary.add(ReportItem::box(QRectF(340, y, 200, 18), 0.75));
    r.summary.add(
        ReportItem::text(344, y + 3, 104, lit(u"Total:"_qs), ReportFont::strong(10), Qt::AlignRight));
    r.summary.add(ReportItem::text(452, y + 3, 84, lit(reportMoney(doc.total())), ReportFont::strong(10),
                                   Qt::AlignRight));
    // The memo sits in the left column from the top of the summary, beside the totals.
    r.summary.add(ReportItem::memo(0, 6, 320, lit(doc.memo), ReportFont::normal(8.5)));
    r.summary.height = y + 18;
    r.summary.padding = 6;

    pageFooter(r, numberLabel + u" "_qs + number);

    // Map keys are the field names the detail bands read.
    QVariantList equipmentRows;
    for (const FormEquipmentLine& l : doc.equipment)
        equipmentRows.append(QVariantMap{{u"StockNo"_qs, l.stockNo},
                                         {u"SerialNo"_qs, l.serialNo},
                                         {u"MachDescrip"_qs, l.machDescrip},
                                         {u"EquipedWith"_qs, l.equipedWith},
                                         {u"Price"_qs, QVariant::fromValue(l.price)}});
    QVariantList expenseRows;
    for (const FormExpenseLine& l : doc.expenses)
        expenseRows.append(QVariantMap{{u"ExpDescrip"_qs, l.expDescrip},
                                       {u"ItemQty"_qs, reportQuantity(l.itemQty)},
                                       {u"ItemPrice"_qs, QVariant::fromValue(l.itemPrice)},
                                       {u"ItemTotal"_qs, QVariant::fromValue(l.itemTotal)},
                                       {u"ItemTax"_qs, QVariant::fromValue(l.itemTax)},
                                       {u"LineTotal"_qs, QVariant::fromValue(l.lineTotal())}});
    // One master row holds both line lists.
    MapReportSource source({QVariantMap{{u"Equipment"_qs, equipmentRows}, {u"Expenses"_qs, expenseRows}}});
    return ReportLayouter::layout(r, source);
}

namespace {

ReportDocument shippingForm(const FormShipping& sr, const FormSettings& settings, bool billOfLading) {
    const QString title = billOfLading ? u"BILL OF LADING"_qs : u"SHIPPING REQUEST"_qs;
    const QString number = QString::number(sr.srNo);
    BandedReport r = formReport(title + u" "_qs + number, settings);
    r.title = heading(settings, title, {{u"Shipping #"_qs, number}, {u"Date"_qs, dateText(sr.srDate)}});

    // Prefixes for the six pickup values: "Phone: " on the fifth and "Fax: " on the sixth.
    const QStringList phoneFax{QString(), QString(), QString(), QString(), u"Phone: "_qs, u"Fax: "_qs};
    const PartyBox broker{billOfLading ? u"Carrier / Broker:"_qs : u"Shipping Broker:"_qs,
                          partyLines({sr.bCompanyName, sr.bContact, sr.bPhone, sr.bFax},
                                     {QString(), QString(), u"Phone: "_qs, u"Fax: "_qs})};
    const PartyBox pickup{
        billOfLading ? u"Shipper / Consignor:"_qs : u"Pickup / Consignor:"_qs,
        partyLines({sr.pCompanyName, sr.pContact, sr.pAddressLine1, sr.pCSZ, sr.pPhone, sr.pFax}, phoneFax)};
    const PartyBox shipTo{
        billOfLading ? u"Consignee:"_qs : u"Ship To / Consignee:"_qs,
        partyLines({sr.sCompanyName, sr.sContact, sr.sAddressLine1, sr.sCSZ, sr.sCountry, sr.sPhone, sr.sFax},
                   {QString(), QString(), QString(), QString(), QString(), u"Phone: "_qs, u"Fax: "_qs})};
    // The bill of lading puts the shipper first and the broker last; the request puts the broker
    // first.
    r.title.children.push_back(billOfLading ? partyBoxes({pickup, shipTo, broker}, 5)
                                            : partyBoxes({broker, pickup, shipTo}, 5));
    QList<QPair<QString, QString>> cells{{u"Broker Reference Number"_qs, sr.bRefNo},
                                         {u"Charges To"_qs, sr.chargesTo}};
    // The request gets four info cells; the bill of lading gets three.
    if (!billOfLading) cells.append({u"Sales Person"_qs, sr.salesPerson});
    cells.append({u"Schedule For"_qs, dateText(sr.schedFor)});
    r.title.children.push_back(infoRow(cells));

    // The equipment and instructions areas grow with their memos' lines.
    r.detail =
        memoSection(billOfLading ? u"Description of Equipment:"_qs : u"Equipment:"_qs, u"Equipment"_qs, 9);
    // The instructions memo is a child of the equipment memo, and both may split across pages.
    r.detail.children.push_back(
        memoSection(billOfLading ? u"Special Instructions:"_qs : u"Instructions:"_qs, u"Instructions"_qs, 9));
    r.detail.keepTogether = false;

    if (billOfLading) {
        // Signatures of the three parties.
        const double w = (kWidth - 2 * 20) / 3;
        const QStringList parties{u"Shipper"_qs, u"Carrier"_qs, u"Consignee"_qs};
        for (int i = 0; i < 3; ++i) {
            const double x = i * (w + 20);
            r.summary.add(ReportItem::text(x, 10, w, lit(parties.at(i)), ReportFont::strong(10)));
            r.summary.add(ReportItem::hline(x, 52, x + w, 0.5));
            r.summary.add(ReportItem::text(x, 55, w, lit(u"Signature"_qs), ReportFont::normal(8)));
            r.summary.add(ReportItem::hline(x, 86, x + w, 0.5));
            r.summary.add(ReportItem::text(x, 89, w, lit(u"Date"_qs), ReportFont::normal(8)));
        }
        // Tall enough for the date label under the second line at 86.
        r.summary.height = 104;
    }
    // "BILL OF LADING" becomes "Bill of lading" followed by the number.
    pageFooter(r, title.left(1) + title.mid(1).toLower() + u" "_qs + number);

    MapReportSource source(
        {QVariantMap{{u"Equipment"_qs, sr.equipment}, {u"Instructions"_qs, sr.instructions}}});
    return ReportLayouter::layout(r, source);
}

}  // namespace

ReportDocument DocumentForms::shippingRequest(const FormShipping& sr, const FormSettings& settings) {
    return shippingForm(sr, settings, false);
}

ReportDocument DocumentForms::billOfLading(const FormShipping& sr, const FormSettings& settings) {
    return shippingForm(sr, settings, true);
}

}  // namespace trelvax
