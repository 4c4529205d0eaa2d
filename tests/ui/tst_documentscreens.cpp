// The Invoices and Purchase Orders pages and the shipping request dialog as a dealer uses them:
// the printed papers started from their buttons and read back, the header's commands, and the
// commands the pop-up menus offer.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "../core/reports/pdftext.h"
#include "browserfixture.h"
#include "dataview.h"
#include "tboundform.h"
#include "tdatagrid.h"
#include "tdocumentspage.h"
#include "tnamedtabs.h"
#include "trelvaxdm.h"
#include "tshippingdlg.h"

using namespace trelvax;

namespace {
test::Demo* g_demo = nullptr;

// Answers the next print preview by printing it into a PDF file, and gives that file's text.
void printNextPreview(const QString& path, QString* title) {
    test::onModal<QPrintPreviewDialog>([path, title](QPrintPreviewDialog* d) {
        *title = d->windowTitle();
        d->printer()->setOutputFormat(QPrinter::PdfFormat);
        d->printer()->setOutputFileName(path);
        if (auto* w = d->findChild<QPrintPreviewWidget*>()) w->print();
        d->reject();
    });
}

QStringList captions(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) out << a->text();
    return out;
}
}  // namespace

class TestDocumentScreens : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        g_demo = new test::Demo;
        if (g_demo->skipped) QSKIP("PostgreSQL test server not configured");
        QVERIFY2(g_demo->ok, qPrintable(g_demo->result.error));
    }
    void cleanupTestCase() { delete g_demo; }
    void init() { QFile::remove(Home::userStorePath()); }

    // Each case pairs a page with its number field, its total field and the heading its printed
    // document must carry, so one loop checks both pages the same way.
    void printButtonsPrintTheCurrentDocument() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        QTemporaryDir dir;
        struct Case {
            MainPage page;
            const char *numberField, *totalField, *heading;
        };
        for (const Case& c : {Case{MainPage::Invoices, "InvoiceNo", "InvoiceTotal", "Invoice"},
                              Case{MainPage::PurchaseOrders, "PONo", "POTotal", "PURCHASE ORDER"}}) {
            b->showPage(c.page);
            auto* page = static_cast<TDocumentsPage*>(b->page(c.page));
            DataView& header = page->header();
            // Moves off the first record, so a print that picked up the first document instead of
            // the current one would fail the number check.
            QVERIFY(header.next());  // not simply the first one
            const QString number = header.asString(QString::fromLatin1(c.numberField));
            // The total is taken in grouped form because that is the form compared against the
            // PDF's text.
            const QString total = header.asMoney(QString::fromLatin1(c.totalField)).toGroupedString();
            const QString path = dir.filePath(number + u".pdf"_qs);
            QString title;
            // The handler is registered before the click because the preview runs modally inside
            // the click and is answered from there.
            printNextPreview(path, &title);
            page->printButton()->click();
            QVERIFY(title.endsWith(number));
            const QString text = test::pdfPages(path).join(u'\n');
            QVERIFY2(text.contains(QString::fromLatin1(c.heading)) && text.contains(number) &&
                         text.contains(total),
                     qPrintable(text));
            // The page is back on the document it printed, newest first.
            QCOMPARE(header.asString(QString::fromLatin1(c.numberField)), number);
            // After printing, the view must still be on the printed number and ordered by a
            // descending key.
            QVERIFY(header.order().endsWith(u"Desc"_qs));
        }
    }

    void shippingRequestDialogPrintsBothPapers() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        QTemporaryDir dir;
        QString requestTitle, ladingTitle, number;
        // The SRNo is read while the dialog is open. A fresh preview handler is registered before
        // each button, because each handler answers one preview.
        test::onModal<TShippingDlg>([&](TShippingDlg* dlg) {
            QCOMPARE(dlg->windowTitle(), u"Shipping Request & Bill of Lading"_qs);
            number = b->dm().ShippingTB().asString(u"SRNo"_qs);
            printNextPreview(dir.filePath(u"request.pdf"_qs), &requestTitle);
            dlg->requestButton()->click();
            printNextPreview(dir.filePath(u"lading.pdf"_qs), &ladingTitle);
            dlg->ladingButton()->click();
            dlg->accept();
        });
        // The dialog opens modally inside the trigger, so every check on the captured titles,
        // number and files comes after this call returns.
        b->action(u"ReportTSRReport"_qs)->trigger();
        QVERIFY(!number.isEmpty());
        const QString request = test::pdfPages(dir.filePath(u"request.pdf"_qs)).join(u'\n');
        const QString lading = test::pdfPages(dir.filePath(u"lading.pdf"_qs)).join(u'\n');
        QVERIFY2(request.contains(u"SHIPPING REQUEST"_qs) && request.contains(number), qPrintable(request));
        QVERIFY2(lading.contains(u"BILL OF LADING"_qs) && lading.contains(number), qPrintable(lading));
        // The menu's separate bill-of-lading item is gone; the dialog prints it.
        for (QAction* a : b->findChildren<QAction*>()) QVERIFY(a->text() != u"&Bill Of Lading"_qs);
    }

    void headerCommandsAndMenus() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Invoices);
        TDocumentsPage* page = b->invoicesPage();
        DataView& header = page->header();
        // "Memo:" puts the standard memo in place of the old one and saves it.
        QSqlQuery q(b->dm().database().sql());
        // Setting the memo for every NextNums row in SQL gives the button a known text to copy,
        // independent of the demo's own memo.
        QVERIFY(q.exec(u"UPDATE NextNums SET InvoiceMemo = 'Payable on receipt.'"_qs));
        page->findChild<QPushButton*>(u"MemoBtn"_qs)->click();
        // The record is not left in edit, which shows the memo was saved and not only placed in
        // the editor.
        QVERIFY(!header.isEditing());
        QCOMPARE(header.asString(u"Memo"_qs), u"Payable on receipt."_qs);
        // "Update inventory" asks first; Cancel changes nothing.
        const QString statuses = u"SELECT COUNT(*) FROM Machine WHERE Status = 'P'"_qs;
        // The count of machines with status P is taken first, so the Cancel path can be checked
        // for no change.
        const int pending = b->dm().database().scalar(statuses).toInt();
        QString asked;
        // The box's text is captured and Cancel is clicked, so the inventory update must not run.
        test::onModal<QMessageBox>([&asked](QMessageBox* box) {
            asked = box->text();
            box->button(QMessageBox::Cancel)->click();
        });
        page->updateInventoryButton()->click();
        QCOMPARE(asked, u"Update inventory?"_qs);
        QCOMPARE(b->dm().database().scalar(statuses).toInt(), pending);
        // The shipping tab is the form, with its look-up.
        QVERIFY(page->showTab(u"Shipping"_qs));
        QVERIFY(page->shipToForm()->editor(u"SCustID"_qs));
        QVERIFY(page->freightForm()->editor(u"SMethod"_qs));
        // The documents' pop-up menu has the page's commands; orders have no inventory update.
        for (TDocumentsPage* p : {b->invoicesPage(), b->purchaseOrdersPage()}) {
            b->showPage(p->pageId());
            TDataGrid* grid = p->headerGrid();
            // Emits the signal a right click would send, at the centre of the first cell. The menu
            // appears through the event loop, so QTRY_VERIFY polls for it by object name.
            Q_EMIT grid->customContextMenuRequested(grid->visualRect(grid->model()->index(0, 0)).center());
            QMenu* menu = nullptr;
            QTRY_VERIFY((menu = grid->findChild<QMenu*>(u"PopupMenu"_qs)) != nullptr);
            const QStringList entries = captions(menu);
            const bool inv = p == b->invoicesPage();
            QVERIFY2(entries.contains(inv ? u"Print Invoice"_qs : u"Print Purchase Order"_qs),
                     qPrintable(entries.join(u'|')));
            QVERIFY(entries.contains(u"Save as PDF"_qs) && entries.contains(u"E-mail as PDF"_qs));
            // Only the invoices page offers Update Inventory. Its presence must equal the invoice
            // flag, so a purchase-order menu carrying it fails.
            QCOMPARE(entries.contains(u"Update Inventory"_qs), inv);
            QCOMPARE(p->printButton()->toolTip(), inv ? u"Preview invoice"_qs : u"Preview Purchase Order"_qs);
            menu->close();
            // The menu is closed and scheduled for deletion so it does not stay behind as a child
            // of the grid.
            menu->deleteLater();
        }
    }
};

QTEST_MAIN(TestDocumentScreens)
#include "tst_documentscreens.moc"
