// The printed invoice, purchase order, shipping request and bill of lading, read back from the PDF.
#include <QTest>

#include "documentforms.h"
#include "inifile.h"
#include "pdftext.h"

using namespace trelvax;
using namespace trelvax::test;

namespace {

// Dealer settings shared by the tests. The logo path points into the test's temporary folder,
// where nothing exists until a test saves an image there.
FormSettings dealer(const QTemporaryDir& dir) {
    FormSettings s;
    s.company = u"Midwest Machinery Sales"_qs;
    s.street = u"1200 Industrial Pkwy"_qs;
    s.city = u"Rockford"_qs;
    s.state = u"IL"_qs;
    s.zip = u"61109"_qs;
    s.phone = u"(815) 555-0100"_qs;
    s.fax = u"(815) 555-0101"_qs;
    s.logoPath = dir.filePath(u"logo.bmp"_qs);  // not there unless a test puts it there
    return s;
}

// One machine at 10,000.00 and a taxed expense line of 2 x 125.00 at 5.5 %, amounts as stored.
FormDocument example() {
    // The total is 10,000.00 + 250.00 + 13.75 = 10,263.75, the figure the invoice tests expect.
    FormDocument d;
    d.number = 10452;
    d.date = QDate(2024, 5, 14);
    d.bCompanyName = u"Acme Tool & Die"_qs;
    d.bContactName = u"John Smith"_qs;
    d.bAddressLine1 = u"45 Foundry Rd"_qs;
    d.bCSZ = u"Dayton, OH  45402"_qs;
    d.sCompanyName = u"Acme Plant 2"_qs;
    d.sAddressLine1 = u"900 River St"_qs;
    d.sCSZ = u"Dayton, OH  45403"_qs;
    d.memo = u"Thank you for your business."_qs;
    d.equipment.append({u"M-2231"_qs, u"48213-A"_qs, u"Vertical Milling Machine"_qs, u"DRO, power feed"_qs,
                        Money::fromUnits(10000)});
    FormExpenseLine e;
    e.expDescrip = u"Rigging and loading"_qs;
    e.itemQty = 2;
    e.itemPrice = Money::fromUnits(125);
    e.itemTaxed = true;
    e.itemTotal = Money::fromUnits(250);
    e.itemTax = Money::fromCents(1375);
    d.expenses.append(e);
    return d;
}

// Renders to form.pdf in dir, overwriting the previous file, and squeezes the text. For example,
// 'Dayton, OH  45402' reads back as 'Dayton, OH 45402', which is why the expected strings use
// single blanks.
QString text(const ReportDocument& doc, const QTemporaryDir& dir) {
    return squeezed(pdfPages(writePdf(doc, dir, u"form.pdf"_qs)).join(u"\n"_qs));
}

// Counts Image operations over every page; each comparison adds 0 or 1.
int imagesOn(const ReportDocument& doc) {
    int n = 0;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const ReportOp& op : doc.page(p)) n += op.kind == ReportOp::Kind::Image;
    return n;
}

// The heading row of the shipping data as it reads after squeezing.
const QString kShippingHeadings = u"P.O. Number Terms Ship Date Location Ship Via"_qs;

}  // namespace

class TestForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The shipping row prints only when its data is present. 'only the buyer's order number' still
    // prints the headings, with just A-7781 beneath them.
    void invoiceOfTheExample_data() {
        QTest::addColumn<QString>("poNo");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QDate>("shipDate");
        QTest::addColumn<QString>("shippingRow");  // empty: no shipping row
        QTest::newRow("without shipping data") << QString() << QString() << QDate() << QString();
        QTest::newRow("with shipping data") << u"A-7781"_qs << u"Net 30"_qs << QDate(2024, 5, 20)
                                            << u"A-7781 Net 30 05/20/2024 Rockford Flatbed"_qs;
        QTest::newRow("only the buyer's order number")
            << u"A-7781"_qs << QString() << QDate() << u"A-7781"_qs;
    }
    void invoiceOfTheExample() {
        QFETCH(QString, poNo);
        QFETCH(QString, terms);
        QFETCH(QDate, shipDate);
        QFETCH(QString, shippingRow);
        FormDocument d = example();
        d.poNo = poNo;
        d.sTerms = terms;
        d.sDate = shipDate;
        // FOB and method are set only together with terms, so the third row's shipping row holds
        // the order number alone.
        if (!terms.isEmpty()) {
            d.sFob = u"Rockford"_qs;
            d.sMethod = u"Flatbed"_qs;
        }
        QTemporaryDir dir;
        const QString page = text(DocumentForms::salesDocument(d, dealer(dir)), dir);
        // The bill-to and ship-to blocks print side by side, so their lines interleave: four
        // bill-to lines beside three ship-to lines.
        for (const QString& s :
             {u"Midwest Machinery Sales"_qs, u"Rockford, IL 61109"_qs, u"Invoice # 10452"_qs,
              u"Date 05/14/2024"_qs, u"Bill To: Ship To:"_qs,
              u"Acme Tool & Die Acme Plant 2\nJohn Smith 900 River St\n"
              u"45 Foundry Rd Dayton, OH 45403\nDayton, OH 45402"_qs,
              u"M-2231 48213-A Vertical Milling Machine 10,000.00\nDRO, power feed"_qs,
              u"Description Qty Price Amount Tax Line Total"_qs,
              u"Rigging and loading 2 125.00 250.00 13.75 263.75"_qs, u"Equipment: 10,000.00"_qs,
              u"Expenses: 250.00"_qs, u"Tax: 13.75"_qs, u"Total: 10,263.75"_qs,
              u"Thank you for your business."_qs, u"Page 1 of 1"_qs})
            QVERIFY2(page.contains(s), qPrintable(s + u"\n----\n"_qs + page));
        // The headings appear exactly when a shipping row is expected, and the row sits on the
        // line directly below them.
        QCOMPARE(page.contains(kShippingHeadings), !shippingRow.isEmpty());
        if (!shippingRow.isEmpty())
            QVERIFY2(page.contains(kShippingHeadings + u'\n' + shippingRow), qPrintable(page));
        // 1026375 cents is the 10,263.75 printed as the total.
        QCOMPARE(d.total(), Money::fromCents(1026375));
    }

    // The bill-to block takes the five fields in order; the ship-to block takes the same five
    // values as company, address, city line, country and phone.
    void partyBlocksSkipEmptyLines_data() {
        QTest::addColumn<QStringList>("fields");  // company, contact, address 1, address 2, city line
        QTest::addColumn<QStringList>("billTo");
        QTest::addColumn<QStringList>(
            "shipTo");  // same five fields as company, address, city line, country, phone
        QTest::newRow("all filled") << QStringList{u"Co"_qs, u"Ann"_qs, u"1 St"_qs, u"Ste 2"_qs, u"City"_qs}
                                    << QStringList{u"Co"_qs, u"Ann"_qs, u"1 St"_qs, u"Ste 2"_qs, u"City"_qs}
                                    << QStringList{u"Co"_qs, u"Ann"_qs, u"1 St"_qs, u"Ste 2"_qs, u"City"_qs};
        // Empty lines move up and the list is padded back to five with empty strings: {Co, -, 1
        // St, -, City} becomes {Co, 1 St, City, -, -}.
        QTest::newRow("gaps close up") << QStringList{u"Co"_qs, QString(), u"1 St"_qs, QString(), u"City"_qs}
                                       << QStringList{u"Co"_qs, u"1 St"_qs, u"City"_qs, QString(), QString()}
                                       << QStringList{u"Co"_qs, u"1 St"_qs, u"City"_qs, QString(), QString()};
        // An empty company is not dropped: it keeps the first line, and only the later gaps close
        // up.
        QTest::newRow("no company keeps its line")
            << QStringList{QString(), u"Ann"_qs, QString(), QString(), u"City"_qs}
            << QStringList{QString(), u"Ann"_qs, u"City"_qs, QString(), QString()}
            << QStringList{QString(), u"Ann"_qs, u"City"_qs, QString(), QString()};
    }
    void partyBlocksSkipEmptyLines() {
        QFETCH(QStringList, fields);
        QFETCH(QStringList, billTo);
        QFETCH(QStringList, shipTo);
        FormDocument d;
        d.bCompanyName = fields[0];
        d.bContactName = fields[1];
        d.bAddressLine1 = fields[2];
        d.bAddressLine2 = fields[3];
        d.bCSZ = fields[4];
        d.sCompanyName = fields[0];
        d.sAddressLine1 = fields[1];
        d.sCSZ = fields[2];
        d.sCountry = fields[3];
        d.sPhone = fields[4];
        QCOMPARE(d.billToLines(), billTo);
        QCOMPARE(d.shipToLines(), shipTo);
    }

    void sectionsOnlyWithLines_data() {
        QTest::addColumn<bool>("equipment");
        QTest::addColumn<bool>("expenses");
        QTest::newRow("equipment only") << true << false;
        QTest::newRow("expenses only") << false << true;
        QTest::newRow("neither") << false << false;
    }
    // Each section prints its headings and subtotal only when it has lines, and the Tax line goes
    // with the expenses.
    void sectionsOnlyWithLines() {
        QFETCH(bool, equipment);
        QFETCH(bool, expenses);
        FormDocument d = example();
        if (!equipment) d.equipment.clear();
        if (!expenses) d.expenses.clear();
        QTemporaryDir dir;
        const QString page = text(DocumentForms::salesDocument(d, dealer(dir)), dir);
        QCOMPARE(page.contains(u"Stock Number Serial Number Description Price"_qs), equipment);
        QCOMPARE(page.contains(u"Description Qty Price Amount Tax Line Total"_qs), expenses);
        QCOMPARE(page.contains(u"Equipment: "_qs), equipment);
        QCOMPARE(page.contains(u"Tax: "_qs), expenses);
        // Without equipment the total is 250.00 + 13.75 = 263.75; with neither section it is 0.00.
        const QString total = equipment ? (expenses ? u"10,263.75"_qs : u"10,000.00"_qs)
                                        : (expenses ? u"263.75"_qs : u"0.00"_qs);
        QVERIFY2(page.contains(u"Total: "_qs + total), qPrintable(page));
    }

    // A caption replaces the title, the logo appears only when its file exists, and letterhead
    // drops the dealer heading and logo and pushes the text down by the top margin.
    void captionLetterheadLogoAndMargin() {
        QTemporaryDir dir;
        FormSettings s = dealer(dir);
        s.caption = u"Pro Forma Invoice"_qs;
        // No logo file: the heading prints without one.
        ReportDocument doc = DocumentForms::salesDocument(example(), s);
        QString page = text(doc, dir);
        QVERIFY2(page.contains(u"Pro Forma Invoice\n"_qs) && page.contains(u"Pro Forma Invoice # 10452"_qs),
                 qPrintable(page));
        // The default title must not appear once a caption is set.
        QVERIFY(!page.contains(u"INVOICE"_qs));
        QCOMPARE(imagesOn(doc), 0);

        // A 200 by 100 BMP saved at the logo path gives exactly one image operation.
        QImage logo(200, 100, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QVERIFY(logo.save(s.logoPath, "BMP"));
        QCOMPARE(imagesOn(DocumentForms::salesDocument(example(), s)), 1);

        // On letterhead paper the dealer's heading and logo are left off; the title stays.
        s.letterhead = true;
        s.topMargin = 2;
        doc = DocumentForms::salesDocument(example(), s);
        page = text(doc, dir);
        QCOMPARE(imagesOn(doc), 0);
        for (const QString& gone :
             {u"Midwest Machinery Sales"_qs, u"1200 Industrial Pkwy"_qs, u"(815) 555-0100"_qs})
            QVERIFY2(!page.contains(gone), qPrintable(gone));
        QVERIFY(page.contains(u"Pro Forma Invoice # 10452"_qs));
        // Starts below any word on a letter page, and after the loop holds the smallest top
        // coordinate of any word, in points.
        double top = 1000;
        for (const PdfWord& w : pdfWords(writePdf(doc, dir, u"margin.pdf"_qs))) top = qMin(top, w.box.top());
        // topMargin 2 is in inches: 2 × 72 = 144 points, allowing one point above that and up to
        // twelve below.
        QVERIFY2(top >= 2 * 72 - 1 && top < 2 * 72 + 12, qPrintable(QString::number(top)));
    }

    // A purchase order keeps its own title and ignores the caption. A poNo alone brings no terms
    // row.
    void purchaseOrder() {
        FormDocument d = example();
        d.kind = FormDocument::Kind::PurchaseOrder;
        d.poNo = u"A-7781"_qs;  // an invoice field: no shipping row on an order
        QTemporaryDir dir;
        FormSettings s = dealer(dir);
        s.caption = u"Ignored"_qs;
        QString page = text(DocumentForms::salesDocument(d, s), dir);
        for (const QString& w :
             {u"PURCHASE ORDER"_qs, u"PO # 10452"_qs, u"Purchase From: Ship To:"_qs, u"Total: 10,263.75"_qs})
            QVERIFY2(page.contains(w), qPrintable(w + u"\n----\n"_qs + page));
        QVERIFY(!page.contains(u"Ignored"_qs));
        QVERIFY(!page.contains(u"Terms"_qs));
        // A shipping method brings the row back, but without the P.O. Number column.
        d.sMethod = u"Flatbed"_qs;
        page = text(DocumentForms::salesDocument(d, s), dir);
        QVERIFY2(page.contains(u"Terms Ship Date Location Ship Via\nFlatbed"_qs), qPrintable(page));
        QVERIFY(!page.contains(u"P.O. Number"_qs));
    }

    // Sixty extra machines at 100.00 add 6,000.00, making the total 16,263.75; with seventy memo
    // lines the form needs three pages or more.
    void longDocumentsRunOnWithTheirTotalLast() {
        FormDocument d = example();
        for (int i = 1; i <= 60; ++i)
            d.equipment.append(
                {u"S%1"_qs.arg(i), QString(), u"Machine %1"_qs.arg(i), QString(), Money::fromUnits(100)});
        QStringList memo;
        for (int i = 1; i <= 70; ++i) memo.append(u"Memo line %1"_qs.arg(i));
        d.memo = memo.join(u'\n');
        QTemporaryDir dir;
        const QStringList pages =
            pdfPages(writePdf(DocumentForms::salesDocument(d, dealer(dir)), dir, u"long.pdf"_qs));
        QVERIFY(pages.size() >= 3);
        const QString all = squeezed(pages.join(u"\n"_qs));
        // The first memo lines share their rows with the totals.
        for (int i = 1; i <= 70; ++i) QVERIFY(all.contains(QRegularExpression(u"Memo line %1\\b"_qs.arg(i))));
        // Every page after the first repeats the title marked (continued) and is numbered Page i
        // of n.
        for (int i = 2; i <= pages.size(); ++i) {
            const QString p = squeezed(pages.at(i - 1));
            QVERIFY2(p.contains(u"Invoice # 10452 (continued)"_qs), qPrintable(p));
            // The equipment lines run on under their headings again.
            if (p.contains(u"Machine "_qs))
                QVERIFY(
                    p.contains(u"Equipment (continued)\nStock Number Serial Number Description Price"_qs));
            QVERIFY(p.contains(u"Page %1 of %2"_qs.arg(i).arg(pages.size())));
        }
        // The memo ends on the last page.
        QVERIFY(squeezed(pages.last()).contains(u"Memo line 70"_qs));
        QVERIFY(all.contains(u"Total: 16,263.75"_qs));
    }

    // The shipping request and the bill of lading share one FormShipping. The three party columns
    // print side by side as Broker, Pickup and Ship To.
    void shippingPapers() {
        FormShipping sr;
        sr.srNo = 311;
        sr.srDate = QDate(2024, 5, 15);
        sr.bCompanyName = u"Fast Freight"_qs;
        sr.bPhone = u"(800) 555-0110"_qs;
        sr.bRefNo = u"FF-22911"_qs;
        sr.pCompanyName = u"Midwest Machinery"_qs;
        sr.pCSZ = u"Rockford, IL  61109"_qs;
        sr.sCompanyName = u"Acme Tool"_qs;
        sr.sContact = u"John Smith"_qs;
        sr.chargesTo = u"Consignee"_qs;
        sr.salesPerson = u"Bob"_qs;
        sr.schedFor = QDate(2024, 5, 20);
        sr.equipment = u"1 - Vertical Mill\n1 - crate of tooling"_qs;
        sr.instructions = u"Call before delivery."_qs;
        QTemporaryDir dir;
        FormSettings s = dealer(dir);
        QString page = text(DocumentForms::shippingRequest(sr, s), dir);
        for (
            const QString& w :
            {u"Midwest Machinery Sales"_qs, u"SHIPPING REQUEST"_qs, u"Shipping # 311"_qs,
             u"Date 05/15/2024"_qs, u"Shipping Broker: Pickup / Consignor: Ship To / Consignee:"_qs,
             u"Fast Freight Midwest Machinery Acme Tool\nPhone: (800) 555-0110 Rockford, IL 61109 John Smith"_qs,
             u"FF-22911 Consignee Bob 05/20/2024"_qs,
             u"Equipment:\n1 - Vertical Mill\n1 - crate of tooling"_qs,
             u"Instructions:\nCall before delivery."_qs})
            QVERIFY2(page.contains(w), qPrintable(w + u"\n----\n"_qs + page));

        // With letterhead the bill of lading leaves out the dealer's name. The check is on
        // 'Midwest Machinery Sales', not on the pickup company 'Midwest Machinery'.
        s.letterhead = true;
        page = text(DocumentForms::billOfLading(sr, s), dir);
        for (const QString& w :
             {u"BILL OF LADING"_qs, u"Shipper / Consignor: Consignee: Carrier / Broker:"_qs,
              u"Description of Equipment:"_qs, u"Special Instructions:"_qs, u"Shipper Carrier Consignee"_qs,
              u"Signature Signature Signature"_qs})
            QVERIFY2(page.contains(w), qPrintable(w + u"\n----\n"_qs + page));
        QVERIFY(!page.contains(u"Midwest Machinery Sales"_qs));
    }

    // Each row writes an ini file with CRLF line ends and reads it for one kind. Caption and
    // letterhead come from the kind's own section, while margins and address are shared.
    void settingsFromTheSettingsFile_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("letterhead");
        QTest::addColumn<double>("top");
        QTest::addColumn<QString>("company");
        const int inv = int(FormSettings::Kind::Invoice), po = int(FormSettings::Kind::PurchaseOrder),
                  sr = int(FormSettings::Kind::ShippingRequest);
        // With an empty file the values are caption Invoice, no letterhead, a top margin of 0.5
        // and the placeholder company.
        QTest::newRow("defaults") << QString() << inv << u"Invoice"_qs << false << 0.5 << u"company name"_qs;
        const QString set =
            u"[Invoice]\r\nCaption=Pro Forma\r\nLetterhead=1\r\n[PO]\r\nLetterhead=0\r\n"
            u"[SR]\r\nLetterhead=1\r\n[Margins]\r\nTop=1.25\r\n[Address]\r\nCompany=Midwest\r\n"_qs;
        QTest::newRow("invoice") << set << inv << u"Pro Forma"_qs << true << 1.25 << u"Midwest"_qs;
        // The [Invoice] caption does not carry over: the order gets Invoice, and Letterhead=0
        // under [PO] keeps letterhead off.
        QTest::newRow("purchase order") << set << po << u"Invoice"_qs << false << 1.25 << u"Midwest"_qs;
        QTest::newRow("shipping request") << set << sr << u"Invoice"_qs << true << 1.25 << u"Midwest"_qs;
        // A blank caption and an unreadable margin fall back to the defaults.
        QTest::newRow("blank caption, bad margin")
            << u"[Invoice]\r\nCaption=\r\n[Margins]\r\nTop=abc\r\n"_qs << inv << u"Invoice"_qs << false << 0.5
            << u"company name"_qs;
        // Top=40 comes back as 3.0.
        QTest::newRow("margin off the paper")
            << u"[Margins]\r\nTop=40\r\n"_qs << inv << u"Invoice"_qs << false << 3.0 << u"company name"_qs;
    }
    void settingsFromTheSettingsFile() {
        QFETCH(QString, ini);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(bool, letterhead);
        QFETCH(double, top);
        QFETCH(QString, company);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"trelvaxall.ini"_qs);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini.toUtf8());
        f.close();
        const FormSettings s = FormSettings::read(IniFile(path), FormSettings::Kind(kind), u"logo.bmp"_qs);
        QCOMPARE(s.caption, caption);
        QCOMPARE(s.letterhead, letterhead);
        QCOMPARE(s.topMargin, top);
        QCOMPARE(s.company, company);
        // No row sets a city, state or zip, so every row expects the placeholder city line, with
        // two blanks before the zip.
        QCOMPARE(s.cityLine(), u"city name, state name  zip code"_qs);
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
