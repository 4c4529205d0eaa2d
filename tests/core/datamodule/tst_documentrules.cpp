// The rules behind the invoice, purchase-order and shipping-request screens, through the data
// module's views, on both stores: what the look-ups copy, the standard memo, "Update inventory",
// and totals that stay right whatever is typed into a line.
#include <QProcess>
#include <QSet>
#include <QSqlQuery>

#include "../reports/pdftext.h"
#include "datamodulefixture.h"
#include "documentpdffiles.h"
#include "documentrules.h"
#include "scriptedui.h"
#include "testsupport.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
struct Fixture : test::DataModuleFixture {
    using DataModuleFixture::DataModuleFixture;
    // A contact with a business address and, when given, a home address.
    int addContact(const QString& company, const QString& homeAddr = {}) {
        // Each call makes one CustTB row: the shared Fname and Lname give "Ann Lee", the business
        // fax is 555-0101, and the home fields are filled whatever homeAddr is. Only HomeAddr1
        // comes from the argument and is empty by default. The begin and end bulk-insert calls
        // wrap the append and post as a pair, and the end call runs whether or not the row was
        // saved.
        DataView& c = dm->CustTB();
        dm->beginBulkInsert();
        bool ok = c.append();
        const QList<QPair<const char*, QString>> values = {
            {"CompanyName", company},      {"Fname", u"Ann"_qs},       {"Lname", u"Lee"_qs},
            {"Address1", u"1 Mill Rd"_qs}, {"Address2", u"Unit 4"_qs}, {"City", u"Dayton"_qs},
            {"State", u"OH"_qs},           {"Zip", u"45402"_qs},       {"Country", u"USA"_qs},
            {"Phone", u"555-0100"_qs},     {"Fax", u"555-0101"_qs},    {"HomeAddr1", homeAddr},
            {"HomeCity", u"Xenia"_qs},     {"HomeState", u"OH"_qs},    {"HomeZip", u"45385"_qs},
            {"HomePhone", u"555-0199"_qs}};
        // Because of the `ok &&` short-circuit, no further field is set once one step fails, and a
        // failed append leaves every setValue call skipped.
        for (const auto& [field, value] : values) ok = ok && c.setValue(QString::fromLatin1(field), value);
        ok = ok && c.post();
        dm->endBulkInsert();
        // Zero means the row was not saved, so callers can check every id together with a single
        // QVERIFY.
        return ok ? c.asInt(u"CustID"_qs) : 0;
    }
    // Prices are in cents: 1250000 is 12,500.00 and 800000 is 8,000.00. These are the totals the
    // invoice and order checks expect later.
    int addMachine(const QString& stock, qint64 askingCents, qint64 purchaseCents) {
        DataView& m = dm->MachTB();
        dm->beginBulkInsert();
        const bool ok =
            m.append() && m.setValue(u"StockNo"_qs, stock) &&
            m.setValue(u"MachDescrip"_qs, u"Lathe "_qs + stock) &&
            m.setValue(u"SerialNo"_qs, u"SN-"_qs + stock) && m.setValue(u"EquipedWith"_qs, u"Chuck"_qs) &&
            m.setValue(u"WebGen"_qs, true) && m.setValue(u"Status"_qs, u"A"_qs) &&
            m.setValue(u"AskingPrice"_qs, QVariant::fromValue(Money::fromCents(askingCents))) &&
            m.setValue(u"PurchasePrice"_qs, QVariant::fromValue(Money::fromCents(purchaseCents))) && m.post();
        dm->endBulkInsert();
        return ok ? m.asInt(u"MachID"_qs) : 0;
    }
    // Contacts are added through CustTB but read back through CustAllTB. Opening and refreshing
    // that view first makes the new rows visible to locate. The result is the view itself,
    // positioned on the contact, or nullptr when no row has that id.
    DataView* contact(int custId) {
        DataView& all = dm->CustAllTB();
        all.open();
        all.refresh();
        return all.locate(u"CustID"_qs, custId) ? &all : nullptr;
    }
    // Unlike contact(), this uses MachTB as it stands, with no refresh, and returns it positioned
    // on the machine or nullptr.
    DataView* machine(int machId) {
        DataView& m = dm->MachTB();
        return m.locate(u"MachID"_qs, machId) ? &m : nullptr;
    }
};
}  // namespace

class TestDocumentRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The backend column makes the test body run once for each row it adds, and each run reads its
    // row through QFETCH.
    void lookupsCopyTheChosenRow_data() { test::addBackendColumn(); }
    void lookupsCopyTheChosenRow() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        const int business = f.addContact(u"Acme Tool"_qs);
        const int home = f.addContact(u"Home Shop"_qs, u"9 Elm St"_qs);
        const int lathe = f.addMachine(u"L100"_qs, 1250000, 800000);
        QVERIFY(business && home && lathe);

        DataView& inv = f.dm->InvoiceTB();
        // The invoice is saved empty first, so the look-ups below fill a record that already
        // exists rather than a new one.
        QVERIFY(inv.append() && inv.post());
        // Bill To takes the company name from the home contact but still uses the business address
        // lines. The contact name is Fname and Lname joined by a space.
        copyBillTo(inv, *f.contact(home));
        QCOMPARE(inv.asString(u"BCompanyName"_qs), u"Home Shop"_qs);
        QCOMPARE(inv.asString(u"BContactName"_qs), u"Ann Lee"_qs);
        QCOMPARE(inv.asString(u"BAddressLine1"_qs), u"1 Mill Rd"_qs);
        QCOMPARE(inv.asString(u"BAddressLine2"_qs), u"Unit 4"_qs);
        // City, state and zip are packed into one field: "City, ST", then two spaces, then the
        // zip.
        QCOMPARE(inv.asString(u"BCSZ"_qs), u"Dayton, OH  45402"_qs);

        // Ship to: the home address and phone when there is one, else the business ones.
        struct Case {
            int custId;
            const char *addr, *csz, *phone;
        };
        // The home contact has HomeAddr1 set, so its home address and phone are used. The business
        // contact has an empty HomeAddr1, so the business fields are used. The country is USA in
        // both cases, although no home country is ever set.
        for (const Case& c : {Case{home, "9 Elm St", "Xenia, OH  45385", "555-0199"},
                              Case{business, "1 Mill Rd", "Dayton, OH  45402", "555-0100"}}) {
            copyShipTo(inv, *f.contact(c.custId));
            QCOMPARE(inv.asString(u"SAddressLine1"_qs), QString::fromLatin1(c.addr));
            QCOMPARE(inv.asString(u"SCSZ"_qs), QString::fromLatin1(c.csz));
            QCOMPARE(inv.asString(u"SPhone"_qs), QString::fromLatin1(c.phone));
            QCOMPARE(inv.asString(u"SCountry"_qs), u"USA"_qs);
        }
        // The last copy was from the business contact, so the stored row must hold the Dayton
        // line. This shows the post writes the most recent look-up.
        QVERIFY(inv.post());
        QCOMPARE(tdb.scalar(u"SELECT SCSZ FROM Invoice"_qs).toString(), u"Dayton, OH  45402"_qs);

        // Equipment lines: the asking price on an invoice, the purchase price on an order.
        DataView& line = f.dm->InvMachItemTB();
        QVERIFY(line.append());
        // Passing true means an invoice line, priced at the asking price. Posting the line alone
        // updates InvoiceTotal on the header view, to 12500.00 from 1250000 cents, without the
        // header being posted again.
        copyEquipmentLine(line, *f.machine(lathe), true);
        QVERIFY(line.post());
        QCOMPARE(line.asString(u"StockNo"_qs), u"L100"_qs);
        QCOMPARE(line.asString(u"SerialNo"_qs), u"SN-L100"_qs);
        QCOMPARE(line.asString(u"MachDescrip"_qs), u"Lathe L100"_qs);
        QCOMPARE(line.asString(u"EquipedWith"_qs), u"Chuck"_qs);
        QCOMPARE(inv.asMoney(u"InvoiceTotal"_qs).toPlainString(), u"12500.00"_qs);
        DataView& po = f.dm->POTB();
        QVERIFY(po.append() && po.post());
        DataView& poLine = f.dm->POMachItemTB();
        QVERIFY(poLine.append());
        // Passing false means an order line, priced at the purchase price: 800000 cents gives
        // 8000.00.
        copyEquipmentLine(poLine, *f.machine(lathe), false);
        QVERIFY(poLine.post());
        QCOMPARE(po.asMoney(u"POTotal"_qs).toPlainString(), u"8000.00"_qs);

        // Shipping requests: the fax is the business fax even where the home address is used;
        // the broker gets no address at all.
        DataView& sr = f.dm->ShippingTB();
        // ShippingTB is opened explicitly before the append. The three parties share one row and
        // fill separate prefixes: P for pickup, S for ship to and B for broker.
        QVERIFY(sr.open() && sr.append());
        copyShippingParty(sr, ShippingParty::Pickup, *f.contact(home));
        copyShippingParty(sr, ShippingParty::ShipTo, *f.contact(business));
        copyShippingParty(sr, ShippingParty::Broker, *f.contact(business));
        QVERIFY(sr.post());
        QCOMPARE(sr.asString(u"PAddressLine1"_qs), u"9 Elm St"_qs);
        QCOMPARE(sr.asString(u"PPhone"_qs), u"555-0199"_qs);
        QCOMPARE(sr.asString(u"PFax"_qs), u"555-0101"_qs);
        QCOMPARE(sr.asString(u"PContact"_qs), u"Ann Lee"_qs);
        QCOMPARE(sr.asString(u"SCSZ"_qs), u"Dayton, OH  45402"_qs);
        QCOMPARE(sr.asString(u"SFax"_qs), u"555-0101"_qs);
        QCOMPARE(sr.asString(u"BCompanyName"_qs), u"Acme Tool"_qs);
        QCOMPARE(sr.asString(u"BFax"_qs), u"555-0101"_qs);
    }

    void standardMemo_data() { test::addBackendColumn(); }
    void standardMemo() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(
            tdb.exec(u"UPDATE NextNums SET InvoiceMemo = 'Net 30 days.', POMemo = 'Deliver to yard 2.'"_qs));
        DataView& inv = f.dm->InvoiceTB();
        QVERIFY(inv.append() && inv.setValue(u"Memo"_qs, u"old text"_qs) && inv.post());
        QVERIFY(applyStandardMemo(*f.dm, true));
        QCOMPARE(tdb.scalar(u"SELECT Memo FROM Invoice"_qs).toString(), u"Net 30 days."_qs);
        DataView& po = f.dm->POTB();
        QVERIFY(po.append() && po.post());
        QVERIFY(applyStandardMemo(*f.dm, false));
        QCOMPARE(tdb.scalar(u"SELECT Memo FROM Po"_qs).toString(), u"Deliver to yard 2."_qs);
    }

    void updateInventory_data() { test::addBackendColumn(); }
    void updateInventory() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        const int buyer = f.addContact(u"Acme Tool"_qs);
        const int a = f.addMachine(u"A1"_qs, 1000000, 0), b = f.addMachine(u"B2"_qs, 2000000, 0);
        const int gone = f.addMachine(u"C3"_qs, 300000, 0);
        QVERIFY(buyer && a && b && gone);
        // Every customer gets CompID 77, which the sold machines must later carry as CompSoldID.
        QVERIFY(tdb.exec(u"UPDATE Customer SET CompID = 77"_qs));
        DataView& inv = f.dm->InvoiceTB();
        QVERIFY(inv.append() && inv.setValue(u"CustID"_qs, buyer) && inv.post());
        DataView& lines = f.dm->InvMachItemTB();
        for (int id : {a, b, gone}) {
            QVERIFY(lines.append());
            copyEquipmentLine(lines, *f.machine(id), true);
            QVERIFY(lines.setValue(u"MachID"_qs, id));
            // B2 is sold below its asking price, so its SoldPrice must follow the line's Price of
            // 19,000.00, not the machine.
            if (id == b) lines.setValue(u"Price"_qs, QVariant::fromValue(Money::fromCents(1900000)));
            QVERIFY(lines.post());
        }
        // A line typed by hand, with no machine behind it.
        QVERIFY(lines.append() && lines.setValue(u"MachDescrip"_qs, u"Crating"_qs) && lines.post());
        // C3 is deleted after its line was posted. The update then finds no machine for that line
        // and reports it by stock number.
        QVERIFY(tdb.exec(u"DELETE FROM Machine WHERE MachID = "_qs + QString::number(gone)));
        // The boolean literal differs by store: sqlite compares WebGen with 1, and the other
        // backend compares it with TRUE.
        const QString before = u"SELECT COUNT(*) FROM Machine WHERE Status = 'A' AND WebGen = "_qs +
                               (backend == u"sqlite" ? u"1"_qs : u"TRUE"_qs);
        QCOMPARE(tdb.scalar(before).toInt(), 2);

        // Cancel changes nothing.
        f.ui.answer(MsgButton::Cancel);
        // With Cancel, asked is false, the only text shown is the question, and no machine
        // changes.
        InventoryUpdate r = trelvax::updateInventory(*f.dm, f.ui);
        QVERIFY(!r.asked);
        QCOMPARE(tdb.scalar(before).toInt(), 2);
        QCOMPARE(f.ui.texts(), QStringList(u"Update inventory?"_qs));

        f.ui.clear();
        f.ui.answer(MsgButton::Ok);
        r = trelvax::updateInventory(*f.dm, f.ui);
        QVERIFY(r.asked && !r.failed);
        QCOMPARE(r.updated, 2);
        QCOMPARE(r.skipped, QStringList(u"C3"_qs));
        // The maximum of 4 is one step per invoice line, the hand-typed line included. A busy
        // depth of 0 means every busy mark that was raised was also cleared.
        QCOMPARE(f.ui.progressMax(), 4);
        QCOMPARE(f.ui.progressResets(), 1);
        QCOMPARE(f.ui.busyDepth(), 0);
        QCOMPARE(f.ui.texts().last(), u"Status of all invoice items set to \"Pending Sale\""_qs);
        // The text at index 0 is the question, so the message at index 1 is the one that must name
        // the missing C3.
        QVERIFY(f.ui.texts().at(1).contains(u"C3"_qs));
        QSqlQuery q(tdb.db());
        QVERIFY(q.exec(
            u"SELECT StockNo, CompSoldID, CustSoldID, SoldTo, WebGen, SoldPrice, DateModified, SoldDate, "
            "SoldBy, Status FROM Machine ORDER BY StockNo"_qs));
        // Rows come back ordered by stock number, A1 then B2. SoldPrice is stored in
        // ten-thousandths, so 10,000.00 is 1000000 cents times 100, which gives 100000000.
        for (const auto& [stock, cents] : {std::pair{"A1", 100000000LL}, {"B2", 190000000LL}}) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QString::fromLatin1(stock));
            QCOMPARE(q.value(1).toInt(), 77);
            QCOMPARE(q.value(2).toInt(), buyer);
            QCOMPARE(q.value(3).toString(), u"Acme Tool"_qs);
            // WebGen is cleared on each machine marked pending. DateModified and SoldDate are both
            // stamped with today's date.
            QVERIFY(!q.value(4).toBool());
            QCOMPARE(q.value(5).toLongLong(), cents);  // stored in ten-thousandths
            QCOMPARE(q.value(6).toDate(), QDate::currentDate());
            QCOMPARE(q.value(7).toDate(), QDate::currentDate());
            QCOMPARE(q.value(8).toString(), u"John Dalton"_qs);
            QCOMPARE(q.value(9).toString(), u"P"_qs);
        }
        QVERIFY(!q.next());
        // Pending sale does not move the machines to the history, and nothing was created.
        QCOMPARE(tdb.scalar(u"SELECT COUNT(*) FROM MachSold"_qs).toInt(), 0);
        // Both A1 and B2 stay in the machine view, and no row was added, since C3 was already
        // gone.
        QCOMPARE(f.dm->MachTB().recordCount(), 2);

        // Without a Bill To contact nothing changes.
        QVERIFY(tdb.exec(u"UPDATE Machine SET Status = 'A', SoldTo = NULL"_qs));
        // Clearing CustID leaves the invoice without a Bill To contact, which is the case checked
        // next.
        QVERIFY(inv.setValue(u"CustID"_qs, QVariant()) && inv.post());
        f.ui.clear();
        f.ui.answer(MsgButton::Ok);
        r = trelvax::updateInventory(*f.dm, f.ui);
        QCOMPARE(r.updated, 0);
        QVERIFY(!f.ui.wasShown(u"Status of all invoice items set to \"Pending Sale\""_qs));
        QCOMPARE(
            tdb.scalar(u"SELECT COUNT(*) FROM Machine WHERE Status = 'P' OR SoldTo IS NOT NULL"_qs).toInt(),
            0);
    }

    void totalsStayRightOnBadInput_data() { test::addBackendColumn(); }
    void totalsStayRightOnBadInput() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        DataView& inv = f.dm->InvoiceTB();
        QVERIFY(inv.append() && inv.post());
        DataView& lines = f.dm->InvExpItemTB();
        // The price is given as text and still accepted. Two at 125.00 is 250.00 of taxed goods,
        // and 13.75 of tax on that makes 263.75.
        QVERIFY(lines.append() && lines.setValue(u"ItemPrice"_qs, u"125.00"_qs) &&
                lines.setValue(u"ItemQty"_qs, 2) && lines.setValue(u"ItemTaxed"_qs, true) && lines.post());
        QCOMPARE(inv.asMoney(u"InvoiceTotal"_qs).toPlainString(), u"263.75"_qs);
        // Both values lie just outside the 0 to 1000 range. Each post fails with the same message,
        // and the stored quantity and the header total stay at their old values.
        for (double qty : {1001.0, -1.0}) {
            f.ui.clear();
            QVERIFY(lines.setValue(u"ItemQty"_qs, qty));
            QVERIFY(!lines.post());
            QCOMPARE(f.ui.texts(), QStringList(u"The quantity must be between 0 and 1000."_qs));
            // cancel() drops the rejected edit. Without it, the next setValue would start from the
            // bad quantity still held in the buffer.
            lines.cancel();
            QCOMPARE(inv.asMoney(u"InvoiceTotal"_qs).toPlainString(), u"263.75"_qs);
            QCOMPARE(tdb.scalar(u"SELECT ItemQty FROM LineItem"_qs).toDouble(), 2.0);
        }
        // The edges are allowed.
        QVERIFY(lines.setValue(u"ItemQty"_qs, 1000) && lines.post());
        QCOMPARE(inv.asMoney(u"InvoiceTotal"_qs).toPlainString(), u"131875.00"_qs);
    }

    void pdfFilesAndVoidedInvoices_data() { test::addBackendColumn(); }
    void pdfFilesAndVoidedInvoices() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        // The next invoice number becomes 5080 and the next order number 750, so the first invoice
        // and order added below take those numbers.
        QVERIFY(tdb.exec(u"UPDATE NextNums SET Invoice = 5080, PONumber = 750"_qs));
        const int lathe = f.addMachine(u"L100"_qs, 1250000, 800000);
        DataView& inv = f.dm->InvoiceTB();
        QVERIFY(inv.append() && inv.setValue(u"BCompanyName"_qs, u"Atlas Plastics Co."_qs) &&
                inv.setValue(u"InvoicePrinted"_qs, true) && inv.post());
        DataView& line = f.dm->InvMachItemTB();
        QVERIFY(line.append());
        copyEquipmentLine(line, *f.machine(lathe), true);
        QVERIFY(line.post());

        // The file goes in the data directory and is named by the document kind and the record's
        // own number.
        const QString path = DocumentPdfFiles::save(*f.dm, f.ui, DocumentPdfFiles::Kind::Invoice);
        QCOMPARE(path, tdb.home().dataDir() + u"/Invoice 5080.pdf"_qs);
        QString text = test::pdfPages(path).join(u'\n');
        // The amount appears with a thousands separator, 12,500.00. On failure, the whole
        // extracted text is printed to help diagnose it.
        QVERIFY2(text.contains(u"Atlas Plastics Co."_qs) && text.contains(u"12,500.00"_qs), qPrintable(text));
        QVERIFY(!text.contains(u"VOID"_qs));

        // Voided after printing and printed again straight away: the save hides the invoice, yet
        // the copy is of this invoice, marked void, not of the next one or a "no such invoice".
        QVERIFY(inv.append() && inv.post());  // 5081, which the view moves to once 5080 is hidden
        // Adding 5081 moved the view, so 5080 is located again before the void is set.
        QVERIFY(inv.locate(u"InvoiceNo"_qs, 5080));
        f.ui.clear();
        // Void is set but not posted here. Only the save call follows.
        QVERIFY(inv.setValue(u"Void"_qs, true));
        QCOMPARE(DocumentPdfFiles::save(*f.dm, f.ui, DocumentPdfFiles::Kind::Invoice), path);
        // No message of any kind may appear, not even a warning about the record the view cannot
        // show.
        QVERIFY2(f.ui.texts().isEmpty(), qPrintable(f.ui.texts().join(u'|')));
        text = test::pdfPages(path).join(u'\n');
        QVERIFY2(text.contains(u"VOID Invoice"_qs) && text.contains(u"12,500.00"_qs), qPrintable(text));
        // Afterwards the void invoice is hidden again; its total is untouched.
        QVERIFY(inv.refresh());
        QVERIFY(!inv.locate(u"InvoiceNo"_qs, 5080));
        // 125000000 in ten-thousandths is 12,500.00, the same total as before the void.
        QCOMPARE(tdb.scalar(u"SELECT InvoiceTotal FROM Invoice WHERE InvoiceNo = 5080"_qs).toLongLong(),
                 125000000LL);

        // An order is named by its own number.
        DataView& po = f.dm->POTB();
        // With no other order present, the new order takes 750 and names the file.
        QVERIFY(po.append() && po.post());
        QCOMPARE(
            QFileInfo(DocumentPdfFiles::save(*f.dm, f.ui, DocumentPdfFiles::Kind::PurchaseOrder)).fileName(),
            u"Purchase Order 750.pdf"_qs);
    }

    void twoWorkstationsAddInvoicesWithoutGaps_data() { test::addBackendColumn(); }
    void twoWorkstationsAddInvoicesWithoutGaps() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        // Both workers draw from this counter, so their numbers should cover 101 upward.
        QVERIFY(tdb.exec(u"UPDATE NextNums SET Invoice = 101"_qs));
        const QString helper = QStringLiteral(TRELVAX_TEST_HELPERS "/helper_invoicedraw");
        const QString home = tdb.home().dir();
        // Two separate processes each add 150 invoices to the same home directory at the same
        // time. Each prints one number per line on standard output.
        QProcess a, b;
        a.start(helper, {u"150"_qs, home});
        b.start(helper, {u"150"_qs, home});
        // Each worker gets up to 300000 ms, which is five minutes.
        QVERIFY(a.waitForFinished(300000) && b.waitForFinished(300000));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        QSet<int> seen;
        for (QProcess* p : {&a, &b})
            for (const QByteArray& line : p->readAllStandardOutput().split('\n'))
                if (!line.isEmpty()) seen.insert(line.toInt());
        // 300 distinct numbers with a minimum of 101 and a maximum of 400 fill that range of
        // exactly 300 values. This means no number was drawn twice and none was skipped.
        QCOMPARE(seen.size(), 300);
        QCOMPARE(*std::min_element(seen.begin(), seen.end()), 101);
        QCOMPARE(*std::max_element(seen.begin(), seen.end()), 400);
        QCOMPARE(tdb.scalar(u"SELECT COUNT(DISTINCT InvoiceNo) FROM Invoice"_qs).toInt(), 300);
        // After 400 is handed out, the counter stands at the next free number, 401.
        QCOMPARE(tdb.scalar(u"SELECT Invoice FROM NextNums"_qs).toInt(), 401);
    }
};

// QTEST_MAIN builds the application and runs every private slot, each once for each of its data
// rows.
QTEST_MAIN(TestDocumentRules)
#include "tst_documentrules.moc"
