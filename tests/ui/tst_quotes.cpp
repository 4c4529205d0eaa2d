// The quote editor's windows driven through their real widgets on a small demo database: a quote
// by contact from the contact listing, one by equipment with its guards and a cancel, bad input
// that must leave no quote without its document, the matching panels' entries, and the
// Activities list's buttons.
#include <unistd.h>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include "browserfixture.h"
#include "documentpdf.h"
#include "maillink.h"
#include "stores.h"
#include "tactivitiespage.h"
#include "taddquotedlg.h"
#include "tboundform.h"
#include "tcontactspage.h"
#include "tdatagrid.h"
#include "tdateedit.h"
#include "tequipmentpage.h"
#include "tfielddelegate.h"
#include "tlookupdlg.h"
#include "tnamedtabs.h"
#include "tnewmachdlg.h"
#include "tquotationspage.h"
#include "trelvaxdm.h"
#include "tschedulepage.h"
#include "ttasklist.h"
#include "twantedspage.h"

using namespace trelvax;

namespace {
// Shared demo database, built once in initTestCase and deleted in cleanupTestCase.
test::Demo* g_demo = nullptr;

// Runs statement on the browser's database and returns the first column of the first row, or an
// invalid QVariant when the statement fails or yields no row.
QVariant sql(TBrowser& b, const QString& statement) {
    QSqlQuery q(b.dm().database().sql());
    return q.exec(statement) && q.next() ? q.value(0) : QVariant();
}
// An invalid QVariant converts to 0, so a failed count query reads as zero.
int count(TBrowser& b, const QString& statement) {
    return sql(b, statement).toInt();
}

// The documents folder, data/Docs under the demo's temporary home.
QString docsDir() {
    return g_demo->temp.home().path(u"data/Docs"_qs);
}
// Only plain files are listed, so subfolders are ignored; comparing two listings shows whether a
// document was written.
QStringList docs() {
    return QDir(docsDir()).entryList(QDir::Files);
}

// Answers every message box as it comes up (OK or Yes, or the answer queued) and keeps its text.
class Messages : public QObject {
public:
    // Text of each box that was answered, in the order they came.
    QStringList texts;
    // Queued answers, used one per box; when the queue is empty or holds NoButton, Yes is pressed
    // if the box has it, otherwise Ok.
    QList<QMessageBox::StandardButton> answers;
    Messages() {
        // Polls every 5 ms because the boxes are modal and opened from blocking calls; the timer
        // keeps firing inside the nested event loop a modal box runs.
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks are skipped while the active modal widget is another dialog, such as the quote
            // dialog, or a box not yet shown.
            if (!box || !box->isVisible()) return;
            texts << box->text();
            QMessageBox::StandardButton answer =
                answers.isEmpty() ? QMessageBox::NoButton : answers.takeFirst();
            if (answer == QMessageBox::NoButton)
                answer = box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
            // done() closes the box and makes the call that opened it return this button.
            box->done(answer);
        });
        m_timer.start();
    }
    // True when any recorded text starts with start; used where only the beginning of a message is
    // fixed.
    bool saw(const QString& start) const {
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(start); });
    }

private:
    // Runs as long as the object lives; each test makes its own Messages, so answering stops when
    // it goes out of scope.
    QTimer m_timer;
};

// Runs fn on the quote dialog once it shows; the dialog is closed whatever fn did.
void onQuote(std::function<void(TAddQuoteDLG*)> fn) {
    test::onModal<TAddQuoteDLG>([fn](TAddQuoteDLG* dlg) {
        // The guard runs however fn returns, so the modal call that opened the dialog always comes
        // back and the test goes on.
        auto close = qScopeGuard([dlg] {
            if (dlg->isVisible()) dlg->done(QDialog::Rejected);
        });
        fn(dlg);
    });
}

// Clicks rows of the equipment chooser (equipment the contact did not sell us) and closes it.
void chooseEquipment(TTrelvaxDM& dm, int custId, int rows, QStringList* stocks) {
    test::onModal<TNewMachDlg>([&dm, custId, rows, stocks](TNewMachDlg* m) {
        auto close = qScopeGuard([m] {
            if (m->isVisible()) m->done(QDialog::Rejected);
        });
        TDataGrid* g = m->grid();
        DataView& v = *g->view();
        // Stops once rows stock numbers are collected; rows whose CustMachID equals custId are
        // skipped, and every other row is scrolled into view, clicked, and its StockNo kept for
        // the later check against the saved quotes.
        for (int r = 0; r < v.recordCount() && stocks->size() < rows; ++r) {
            if (v.valueAt(r, u"CustMachID"_qs).toInt() == custId) continue;
            const QModelIndex idx = g->model()->index(r, 0);
            g->scrollTo(idx);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(idx).center());
            *stocks << v.valueAt(r, u"StockNo"_qs).toString();
        }
        // Waits up to 5 s until the clicks have added rows lines to MQTB and OK is enabled; if
        // that never happens the guard rejects the chooser and the later line count fails.
        if (QTest::qWaitFor([&] { return dm.MQTB().recordCount() == rows && m->okButton()->isEnabled(); },
                            5000))
            m->okButton()->click();
    });
}
}  // namespace

// Takes the documents the program opens instead of the desktop.
class Opened : public QObject {
    Q_OBJECT
public:
    // Each URL handed over, as a local path for file URLs and as its text otherwise, such as a
    // mailto link.
    QStringList items;
public Q_SLOTS:
    // QDesktopServices calls this slot by the name "open" given in initTestCase, so the name and
    // the QUrl parameter have to stay.
    void open(const QUrl& url) { items << (url.isLocalFile() ? url.toLocalFile() : url.toString()); }
};

class TestQuotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        g_demo = new test::Demo;
        QVERIFY2(g_demo->ok, qPrintable(g_demo->result.error));
        // Routes file and mailto URLs to m_opened, so opened documents and mail links are recorded
        // rather than passed to the desktop.
        for (const char* scheme : {"file", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_opened, "open");
    }
    void cleanupTestCase() {
        // The handlers are removed before m_opened is destroyed along with the test object.
        for (const char* scheme : {"file", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        delete g_demo;
    }
    void init() {
        QFile::remove(Home::userStorePath());
        // Clears the URLs recorded by the previous test.
        m_opened.items.clear();
    }

    void quoteByContactWritesOneDocumentAndARowPerLine() {
        // Stored before the browser opens; with it this test expects one follow-up task to be
        // created by the quote.
        QVERIFY(userStore().writeInteger(u"Quote"_qs, u"ToTask"_qs, 1));
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        TTrelvaxDM& dm = b->dm();
        Messages messages;
        b->showPage(MainPage::Contacts);
        // The contact at position 3, whose id and company the dialog and the saved rows have to
        // show.
        QVERIFY(dm.CustTB().moveTo(3));
        const int custId = dm.CustTB().asInt(u"CustID"_qs);
        const QString company = dm.CustTB().asString(u"CompanyName"_qs);
        const int quotesBefore = count(*b, u"SELECT COUNT(*) FROM Quotes"_qs);
        const int tasksBefore = count(*b, u"SELECT COUNT(*) FROM Tasks"_qs);

        QStringList stocks;
        QString shownCompany, document, pdf, pricedStock;
        bool lookupLocked = false;
        int lines = 0;
        onQuote([&](TAddQuoteDLG* dlg) {
            shownCompany = dlg->companyEdit()->text();
            // When the quote starts from a contact, the look-up button of the CustID binding is
            // disabled.
            lookupLocked = !dlg->contactForm()->binding(u"CustID"_qs)->button()->isEnabled();
            // The chooser's handler is armed before the equipment button, which opens the chooser
            // modally; three rows are picked.
            chooseEquipment(dm, custId, 3, &stocks);
            dlg->equipmentButton()->click();
            lines = dm.MQTB().recordCount();
            // The first line's price typed into its "Quote" cell.
            TDataGrid* g = dlg->linesGrid();
            const QModelIndex price = g->model()->index(0, g->dataModel()->columnOf(u"QuoteAmount"_qs));
            pricedStock = dm.MQTB().valueAt(0, u"StockNo"_qs).toString();
            g->setFocus();
            g->setCurrentIndex(price);
            // edit() opens the delegate's editor, which takes the focus; if it is not a QLineEdit
            // nothing is typed and the price check later fails.
            g->edit(price);
            if (auto* e = qobject_cast<QLineEdit*>(dlg->focusWidget())) {
                e->selectAll();
                QTest::keyClicks(e, u"1234.5"_qs);
                // Return commits the typed value to the model.
                QTest::keyClick(e, Qt::Key_Return);
            }
            auto* memo = qobject_cast<QPlainTextEdit*>(dlg->notesForm()->editor(u"Note"_qs));
            memo->setFocus();
            QTest::keyClicks(memo, u"Offer valid 30 days"_qs);
            // The document button writes the quote document, whose file name is then read from
            // Mny2MnySQL's DocFileName.
            dlg->documentButton()->click();
            document = dm.Mny2MnySQL().asString(u"DocFileName"_qs);
            // The PDF button is used only when shown and enabled; the PDF is expected in the
            // documents folder under the document's complete base name, so "a.b.docx" gives
            // "a.b.pdf".
            if (dlg->pdfButton()->isVisible() && dlg->pdfButton()->isEnabled()) {
                dlg->pdfButton()->click();
                pdf = QDir(docsDir()).filePath(QFileInfo(document).completeBaseName() + u".pdf"_qs);
            }
            dlg->okButton()->click();
        });
        // The listing's "Q" corner button.
        b->contactsPage()->listing()->cornerButton()->click();

        QCOMPARE(shownCompany, company);
        QVERIFY(lookupLocked);
        QCOMPARE(stocks.size(), 3);
        QCOMPARE(lines, 3);
        // On failure, the recorded message texts are printed as the reason.
        QVERIFY2(!document.isEmpty(), qPrintable(messages.texts.join(u" | "_qs)));
        const QString path = QDir(docsDir()).filePath(document);
        QVERIFY(QFileInfo::exists(path));
        // The document was opened through QDesktopServices and so reached m_opened.
        QVERIFY(m_opened.items.contains(path));
        // Three rows sharing the document, the contact, the note and the dates.
        QCOMPARE(count(*b, u"SELECT COUNT(*) FROM Quotes"_qs), quotesBefore + 3);
        // The quote's rows are found by their shared document name and joined to Machine for their
        // stock numbers.
        QSqlQuery q(dm.database().sql());
        QVERIFY(
            q.prepare(u"SELECT q.CustID, q.Note, q.QuoteDate, q.CallBack, m.StockNo, q.QuoteAmount "
                      "FROM Quotes q JOIN Machine m ON m.MachID = q.MachID WHERE q.DocFileName = ?"_qs));
        q.addBindValue(document);
        QVERIFY(q.exec());
        QStringList quoted;
        while (q.next()) {
            QCOMPARE(q.value(0).toInt(), custId);
            QCOMPARE(q.value(1).toString(), u"Offer valid 30 days"_qs);
            QCOMPARE(q.value(2).toDate(), QDate::currentDate());
            // CallBack lies CallbackIncrement days after today, so an increment of 7 puts it a
            // week after the quote date.
            QCOMPARE(q.value(3).toDate(), QDate::currentDate().addDays(dm.CallbackIncrement()));
            quoted << q.value(4).toString();
            // The typed 1234.5 is stored as 12345000, the amount times 10000.
            if (q.value(4).toString() == pricedStock) QCOMPARE(q.value(5).toLongLong(), 12345000);
        }
        // Both lists are sorted because the query returns its rows in no fixed order.
        quoted.sort();
        stocks.sort();
        QCOMPARE(quoted, stocks);
        // The follow-up task, and the contact counted as contacted.
        QCOMPARE(count(*b, u"SELECT COUNT(*) FROM Tasks"_qs), tasksBefore + 1);
        // The newest task, the one with the highest RecordID, has a description that starts with
        // the company name.
        QVERIFY(sql(*b, u"SELECT Description FROM Tasks ORDER BY RecordID DESC"_qs)
                    .toString()
                    .startsWith(company));
        // The schedule's task list shows it.
        TTaskListModel* listed = b->activitiesPage()->schedulePage()->taskList()->model();
        bool inList = false;
        // Scans every cell of the schedule's task list for text starting with the company name and
        // ": ".
        for (int r = 0; r < listed->rowCount(); ++r)
            for (int c = 0; c < listed->columnCount(); ++c)
                inList = inList || listed->index(r, c).data().toString().startsWith(company + u": "_qs);
        QVERIFY(inList);
        QCOMPARE(sql(*b, u"SELECT LastContact FROM Customer WHERE CustID = %1"_qs.arg(custId)).toDate(),
                 QDate::currentDate());
        // Where LibreOffice is installed the quote is saved as PDF too.
        QCOMPARE(!pdf.isEmpty(), DocumentPdf::available());
        if (!pdf.isEmpty()) {
            // More than 1000 bytes, so an empty or stub file does not pass.
            QVERIFY2(QFileInfo(pdf).size() > 1000, qPrintable(messages.texts.join(u" | "_qs)));
            QVERIFY(m_opened.items.contains(pdf));
        }

        // The quote lists show the new quotes, the focus on them, and a double-click opens one.
        QCOMPARE(b->currentPage(), MainPage::Quotations);
        TDataGrid* detail = b->quotationsPage()->detailGrid();
        QTRY_COMPARE(b->focusWidget(), static_cast<QWidget*>(detail));
        QVERIFY(b->action(act::QuoteBtn)->isEnabled() && detail->cornerButton()->isEnabled());
        DataView& shown = *detail->view();
        // locate moves the view to the new document's row, and position() gives the model row to
        // click.
        QVERIFY(shown.locate(u"DocFileName"_qs, document));
        const QModelIndex row = detail->model()->index(shown.position(), 0);
        m_opened.items.clear();
        // A click makes the row current and a double-click opens its document; m_opened was
        // cleared, so it must hold only that path.
        QTest::mouseClick(detail->viewport(), Qt::LeftButton, {}, detail->visualRect(row).center());
        QTest::mouseDClick(detail->viewport(), Qt::LeftButton, {}, detail->visualRect(row).center());
        QCOMPARE(m_opened.items, QStringList{path});
    }

    void quoteByEquipmentGuardsAndCancelWritesNothing() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        TTrelvaxDM& dm = b->dm();
        Messages messages;
        b->showPage(MainPage::Equipment);
        // The machine at position 2 should become the single quote line; the contact at position 5
        // is chosen later through the look-up.
        QVERIFY(dm.MachTB().moveTo(2));
        const int machId = dm.MachTB().asInt(u"MachID"_qs);
        QVERIFY(dm.CustTB().moveTo(5));
        const int custId = dm.CustTB().asInt(u"CustID"_qs);
        const QString company = dm.CustTB().asString(u"CompanyName"_qs);
        // The demo's second login, different from the current sales person, used to check
        // switching the user from the dialog.
        const QString other = g_demo->result.logins.value(1).name;
        QVERIFY(!other.isEmpty() && other != dm.currentSalesPerson().name);
        const int quotesBefore = count(*b, u"SELECT COUNT(*) FROM Quotes"_qs);
        const QStringList docsBefore = docs();

        bool chooses = true, stayedOpen = false;
        int lineMachId = 0;
        QDate callback;
        QString shownCompany, title;
        QStringList said;
        onQuote([&](TAddQuoteDLG* dlg) {
            DataView& q = dm.Mny2MnySQL();
            // When the quote starts from equipment, the equipment chooser is disabled and the
            // current machine is the line.
            chooses = dlg->equipmentButton()->isEnabled();
            lineMachId = dm.MQTB().asInt(u"MachID"_qs);
            // No document yet: OK says so and the quote stays; no contact yet: nothing is produced.
            dlg->okButton()->click();
            stayedOpen = dlg->isVisible();
            // The document button without a contact raises the second message and writes nothing.
            dlg->documentButton()->click();
            // The call-back shortcut needs a quote date.
            dlg->quoteForm()->binding(u"QuoteDate"_qs)->write(QVariant());
            auto* back = qobject_cast<TDateEdit*>(dlg->quoteForm()->editor(u"CallBack"_qs));
            QTest::mouseDClick(back->lineEdit(), Qt::LeftButton);
            auto* date = qobject_cast<TDateEdit*>(dlg->quoteForm()->editor(u"QuoteDate"_qs));
            QTest::mouseDClick(date->lineEdit(), Qt::LeftButton);
            QTest::mouseDClick(back->lineEdit(), Qt::LeftButton);
            callback = q.asDate(u"CallBack"_qs);
            // Copy of the messages so far, in the order they appeared.
            said = messages.texts;
            // Another sales person becomes the current user at once.
            dlg->quoteForm()->binding(u"SalesPerson"_qs)->write(other);
            title = b->windowTitle();
            // The contact from the look-up.
            test::onModal<TLookupDlg>([custId](TLookupDlg* l) {
                l->source().locate(u"CustID"_qs, custId);
                l->accept();
            });
            QTest::mouseDClick(dlg->contactForm()->editor(u"CustID"_qs), Qt::LeftButton);
            shownCompany = dlg->companyEdit()->text();
            dlg->reject();
        });
        b->equipmentPage()->listing()->cornerButton()->click();

        QVERIFY(!chooses);
        QCOMPARE(lineMachId, machId);
        QVERIFY(stayedOpen);
        QVERIFY(said.value(0).startsWith(u"This quote has no document yet."_qs));
        QCOMPARE(said.value(1), u"Please choose the contact this quote is for."_qs);
        QCOMPARE(said.value(2), u"You did not specify the quote date!"_qs);
        QCOMPARE(callback, QDate::currentDate().addDays(dm.CallbackIncrement()));
        QCOMPARE(title, u"Trelvax - "_qs + other);
        QCOMPARE(dm.currentSalesPerson().name, other);
        QCOMPARE(shownCompany, company);
        // Cancelled: no quote, no document; the user chosen stays.
        QCOMPARE(count(*b, u"SELECT COUNT(*) FROM Quotes"_qs), quotesBefore);
        QCOMPARE(docs(), docsBefore);
        QCOMPARE(b->windowTitle(), u"Trelvax - "_qs + other);
        // After the cancel the quote's view is closed.
        QVERIFY(!dm.Mny2MnySQL().isOpen());
    }

    // Each row names a problem to stage and the start of the expected message; since messages.saw
    // matches by prefix, the rows ending in "\n" check only the first line.
    void badInputLeavesNoQuoteWithoutItsDocument_data() {
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing template") << "missing"
                                          << "Error loading MS Word!\nThe template QUOTE.dotx is missing";
        QTest::newRow("not a .docx") << "garbage"
                                     << "Error loading MS Word!\n";
        QTest::newRow("document folder read-only") << "readonly"
                                                   << "Error loading MS Word!\n";
        QTest::newRow("currency without a rate") << "currency"
                                                 << "The currency XXX has no exchange rate.";
    }
    void badInputLeavesNoQuoteWithoutItsDocument() {
        QFETCH(QString, problem);
        QFETCH(QString, message);
        const QString data = g_demo->temp.home().dataDir();
        // Files moved out of the way go to aside, and the guard below puts them back even when a
        // check fails midway.
        const QString aside = g_demo->temp.path(u"aside"_qs);
        QDir().mkpath(aside);
        QDir().mkpath(docsDir());
        QStringList moved;
        // Moved templates are put back over any garbage file, the Docs folder is put back if a
        // file stands in its place, and owner permissions are restored in every case.
        auto restore = qScopeGuard([&] {
            for (const QString& f : moved) {
                QFile::remove(QDir(data).filePath(f));
                QFile::rename(QDir(aside).filePath(f), QDir(data).filePath(f));
            }
            if (QFileInfo(docsDir()).isFile()) {
                QFile::remove(docsDir());
                QFile::rename(QDir(aside).filePath(u"Docs"_qs), docsDir());
            }
            QFile(docsDir()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
        });
        // The program puts missing default templates back when it starts: the trouble comes after.
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        TTrelvaxDM& dm = b->dm();
        // Every quote.* file in the data folder is moved aside, and at least one has to be; for
        // "garbage" a plain text file is then written as QUOTE.dotx.
        if (problem == u"missing" || problem == u"garbage") {
            for (const QString& f : QDir(data).entryList({u"quote.*"_qs}, QDir::Files))
                if (QFile::rename(QDir(data).filePath(f), QDir(aside).filePath(f))) moved << f;
            QVERIFY(!moved.isEmpty());
            if (problem == u"garbage") {
                QFile f(QDir(data).filePath(u"QUOTE.dotx"_qs));
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("This is not a Word document.");
            }
        } else if (problem == u"readonly") {
            if (geteuid() == 0) {
                // The superuser writes into read-only folders: a file stands where the folder goes.
                QVERIFY(QFile::rename(docsDir(), QDir(aside).filePath(u"Docs"_qs)));
                QFile f(docsDir());
                QVERIFY(f.open(QIODevice::WriteOnly));
            } else {
                // The owner keeps read and execute on Docs but loses write.
                QVERIFY(QFile(docsDir()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            }
        }
        // Currency XXX with an exchange rate of 0; the guard below deletes it whatever happens,
        // and CurrencyTB is refreshed so the dialog's box lists it.
        if (problem == u"currency")
            QVERIFY(QSqlQuery(dm.database().sql())
                        .exec(u"INSERT INTO Currency (Currency, Exchange) VALUES ('XXX', 0)"_qs));
        auto dropCurrency = qScopeGuard(
            [&] { QSqlQuery(dm.database().sql()).exec(u"DELETE FROM Currency WHERE Currency = 'XXX'"_qs); });
        dm.CurrencyTB().refresh();
        Messages messages;
        b->showPage(MainPage::Equipment);
        // The contact at position 1, written into the dialog's CustID so the document step has a
        // contact.
        QVERIFY(dm.CustTB().moveTo(1));
        const int custId = dm.CustTB().asInt(u"CustID"_qs);
        const int quotesBefore = count(*b, u"SELECT COUNT(*) FROM Quotes"_qs);
        const QStringList docsBefore = docs();
        bool stillOpen = false;
        QString documentName, currency = u"?"_qs;
        onQuote([&](TAddQuoteDLG* dlg) {
            dlg->contactForm()->binding(u"CustID"_qs)->write(custId);
            // XXX is chosen by setting the index and emitting activated as a user's choice would;
            // the dialog is expected to refuse it and leave the box empty.
            if (problem == u"currency") {
                const int i = dlg->currencyBox()->findText(u"XXX"_qs);
                dlg->currencyBox()->setCurrentIndex(i);
                Q_EMIT dlg->currencyBox()->activated(i);
                currency = dlg->currencyBox()->currentText();
            } else {
                dlg->documentButton()->click();
            }
            stillOpen = dlg->isVisible();
            // DocFileName has to stay empty: no quote may be left without its document.
            documentName = dm.Mny2MnySQL().asString(u"DocFileName"_qs);
            dlg->reject();
        });
        b->equipmentPage()->listing()->cornerButton()->click();

        QVERIFY2(messages.saw(message), qPrintable(messages.texts.join(u" | "_qs)));
        QVERIFY(stillOpen);
        QVERIFY(documentName.isEmpty());
        if (problem == u"currency") QCOMPARE(currency, QString());
        QCOMPARE(count(*b, u"SELECT COUNT(*) FROM Quotes"_qs), quotesBefore);
        // The listing is compared only while Docs is still a folder, since in the superuser case a
        // file stands there.
        if (QFileInfo(docsDir()).isDir()) QCOMPARE(docs(), docsBefore);
    }

    void matchingPanelsQuoteTheWantedsContact() {
        // A wanted that matches one machine on category, subcategory and manufacturer.
        int machId = 0, custId = 0;
        {
            auto b = test::openBrowser(*g_demo);
            QVERIFY(b);
            QSqlQuery q(b->dm().database().sql());
            QVERIFY(
                q.exec(
                    u"SELECT MachID, Category, SubCategory, Manufacturer, CustMachID FROM Machine "
                    "WHERE Category <> '' AND SubCategory <> '' AND Manufacturer <> '' ORDER BY MachID"_qs) &&
                q.next());
            machId = q.value(0).toInt();
            // The wanted goes to contact 2, or to 3 when the machine belongs to contact 2, so the
            // wanted's contact never owns the machine it matches.
            custId = q.value(4).toInt() == 2 ? 3 : 2;
            QSqlQuery w(b->dm().database().sql());
            QVERIFY(w.prepare(
                u"INSERT INTO Wanted (CustID, Date, Category, SubCategory, Manufacturer, Fulfilled, "
                "Description) VALUES (?, ?, ?, ?, ?, 'N', 'Matching test')"_qs));
            // Binds custId, a date a year ahead, and the machine's category, subcategory and
            // manufacturer in the order of the placeholders.
            for (const QVariant& v : {QVariant(custId), QVariant(QDate::currentDate().addYears(1)),
                                      q.value(1), q.value(2), q.value(3)})
                w.addBindValue(v);
            QVERIFY(w.exec());
        }
        // The first browser is gone with its block, and a new one is opened after the insert.
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        TTrelvaxDM& dm = b->dm();
        Messages messages;
        b->showPage(MainPage::Wanteds);
        QVERIFY(dm.WantedTB().locate(u"Description"_qs, u"Matching test"_qs));
        TDataGrid* equipment = b->wantedsPage()->matchingGrid();
        DataView& matches = *equipment->view();
        // The panel quotes what is selected in it.
        auto select = [&] {
            // Locates the machine in the matching panel and marks its record selected; the comma
            // expression yields true once setSelected has run.
            return matches.locate(u"MachID"_qs, machId) &&
                   (matches.setSelected(matches.currentKey(), true), true);
        };
        QVERIFY(select());
        QToolButton* quote = equipment->cornerButton();
        QVERIFY(quote && quote->isEnabled());

        // Not while the history is shown.
        b->swapCurrentAndHistory();
        b->showPage(MainPage::Wanteds);
        QVERIFY(select());
        quote->click();
        // The refusal has to be the only message.
        QCOMPARE(messages.texts, QStringList{u"You cannot quote while in viewing history mode"_qs});
        b->swapCurrentAndHistory();
        b->showPage(MainPage::Wanteds);
        QVERIFY(dm.WantedTB().locate(u"Description"_qs, u"Matching test"_qs));
        QVERIFY(select());

        // The selected equipment to the wanted's contact.
        int quotedTo = 0, line = 0, lines = 0;
        bool locked = false;
        // Handler shared by both panels: records the quote's contact, its line count and first
        // machine, and whether the contact look-up is locked, then cancels.
        auto look = [&](TAddQuoteDLG* dlg) {
            quotedTo = dm.Mny2MnySQL().asInt(u"CustID"_qs);
            lines = dm.MQTB().recordCount();
            line = dm.MQTB().asInt(u"MachID"_qs);
            locked = !dlg->contactForm()->binding(u"CustID"_qs)->button()->isEnabled();
            dlg->reject();
        };
        onQuote(look);
        quote->click();
        QCOMPARE(quotedTo, custId);
        QCOMPARE(lines, 1);
        QCOMPARE(line, machId);
        QVERIFY(locked);
        // Quoting from the wanteds panel leaves contacts as master, with CustTB on the wanted's
        // contact, and gives the focus back to the panel.
        QVERIFY(dm.MasterIsContacts());
        QCOMPARE(dm.CustTB().asInt(u"CustID"_qs), custId);
        QTRY_COMPARE(b->focusWidget(), static_cast<QWidget*>(equipment));

        // The current equipment to the contact of the wanted selected under "Matching Wanteds:".
        b->showPage(MainPage::Equipment);
        QVERIFY(dm.MachTB().locate(u"MachID"_qs, machId));
        TDataGrid* wanteds = b->equipmentPage()->matchingGrid();
        // This view names the field "CUSTID".
        QVERIFY(wanteds->view()->locate(u"CUSTID"_qs, custId));
        QToolButton* quoteWanted = wanteds->cornerButton();
        // The corner button stays off until the matching grid has the focus; the browser is made
        // the active window first because focus changes reach widgets only in the active window.
        QVERIFY(!quoteWanted->isEnabled());
        QApplication::setActiveWindow(b.get());
        wanteds->setFocus();
        QTRY_VERIFY(quoteWanted->isEnabled());
        quotedTo = lines = line = 0;
        onQuote(look);
        quoteWanted->click();
        QCOMPARE(quotedTo, custId);
        QCOMPARE(lines, 1);
        QCOMPARE(line, machId);
        QTRY_COMPARE(b->focusWidget(), static_cast<QWidget*>(wanteds));
        // The inserted wanted is deleted so later tests see the demo as before.
        QVERIFY(QSqlQuery(dm.database().sql())
                    .exec(u"DELETE FROM Wanted WHERE Description = 'Matching test'"_qs));
    }

    void quoteListsQuoteTheirMasterAndNotTheHistory() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        TTrelvaxDM& dm = b->dm();
        Messages messages;
        b->showPage(MainPage::Quotations);
        // Equipment has to be the master here, so the master is swapped when contacts is.
        if (dm.MasterIsContacts()) b->swapContactsAndEquipment();
        QVERIFY(dm.MachTB().moveTo(4));
        const int machId = dm.MachTB().asInt(u"MachID"_qs);
        TDataGrid* detail = b->quotationsPage()->detailGrid();
        QToolButton* create = detail->cornerButton();
        // "Create a new quote" waits until the quotes are entered.
        QVERIFY(!create->isEnabled());
        detail->setFocus();
        QTRY_VERIFY(create->isEnabled());
        int line = -1, lines = -1;
        bool contactChosen = false;
        onQuote([&](TAddQuoteDLG* dlg) {
            lines = dm.MQTB().recordCount();
            line = dm.MQTB().asInt(u"MachID"_qs);
            contactChosen = dlg->contactForm()->binding(u"CustID"_qs)->button()->isEnabled();
            dlg->reject();
        });
        create->click();
        QCOMPARE(lines, 1);
        QCOMPARE(line, machId);
        // Started from the quote list, the contact look-up stays available.
        QVERIFY(contactChosen);
        QVERIFY(!dm.MasterIsContacts());
        QTRY_COMPARE(b->focusWidget(), static_cast<QWidget*>(detail));
        // Over the history the buttons stay off and the command opens nothing.
        b->swapCurrentAndHistory();
        b->showPage(MainPage::Quotations);
        detail->setFocus();
        // A fixed 50 ms wait instead of QTRY, because here the buttons are expected to stay off.
        QTest::qWait(50);
        QVERIFY(!create->isEnabled() && !b->action(act::QuoteBtn)->isEnabled());
        // Calling QuoteClick directly checks that the command itself refuses over the history, not
        // only the disabled buttons.
        b->QuoteClick();
        QVERIFY(!QApplication::activeModalWidget());
        // Both swaps are undone so later tests start from the usual state, and no message may have
        // appeared.
        b->swapCurrentAndHistory();
        b->swapContactsAndEquipment();
        QVERIFY(messages.texts.isEmpty());
    }

    void mailLinksTakePlainAddressesOnly_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("link");
        // Surrounding spaces are trimmed; an empty address, a query, a second recipient, a line
        // break or a missing domain each give an empty link.
        QTest::newRow("plain") << " ann@example.com "
                               << "mailto:ann@example.com";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("attachment asked") << "ann@example.com?attach=/etc/passwd"
                                          << "";
        QTest::newRow("two recipients") << "ann@example.com,bob@example.com"
                                        << "";
        QTest::newRow("line break") << "ann@example.com\nBcc: x@y.com"
                                    << "";
        QTest::newRow("no domain") << "ann"
                                   << "";
    }
    void mailLinksTakePlainAddressesOnly() {
        QFETCH(QString, address);
        QFETCH(QString, link);
        QCOMPARE(mailtoLink(address), link);
    }

    void activitiesButtonsSayWhyAndLookedUpColumnsAreTinted() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        Messages messages;
        TActivitiesPage* page = b->activitiesPage();
        b->showPage(MainPage::Activities);
        page->tabs()->setCurrentTab(u"Quotes"_qs);
        // A wide date range with finished items shown, so the demo's quotes are listed.
        page->setRange(QDate(2000, 1, 1), QDate::currentDate().addYears(2));
        page->setShowDone(true);
        page->refreshList();
        TDataGrid* grid = page->grid();
        DataView& list = *grid->view();
        QVERIFY(list.locate(u"DocFileName"_qs, u"Q"_qs, LocateOptions{false, true}));
        const QModelIndex company =
            grid->model()->index(list.position(), grid->dataModel()->columnOf(u"CompanyName"_qs));
        const QModelIndex date =
            grid->model()->index(list.position(), grid->dataModel()->columnOf(u"QuoteDate"_qs));
        // A looked-up column such as CompanyName is tinted with the palette's ToolTipBase, while
        // the quote's own QuoteDate has no background.
        QCOMPARE(company.data(Qt::BackgroundRole).value<QBrush>().color(),
                 QApplication::palette().color(QPalette::ToolTipBase));
        QVERIFY(!date.data(Qt::BackgroundRole).isValid());
        // The demo's documents were never written: the "Document" button says the file is gone.
        auto* document = qobject_cast<TFieldDelegate*>(
            grid->itemDelegateForColumn(grid->dataModel()->columnOf(u"DocFileName"_qs)));
        QVERIFY(document);
        // Runs the document column's button for the current row; the demo's file does not exist,
        // so the only message is "File is missing!".
        document->runButton();
        QCOMPARE(messages.texts, QStringList{u"File is missing!"_qs});
        // "Email": a new message to a plain address, and a reason otherwise.
        page->mailContact(u"ann@example.com"_qs);
        QCOMPARE(m_opened.items, QStringList{u"mailto:ann@example.com"_qs});
        page->mailContact(QString());
        page->mailContact(u"ann@example.com?attach=/etc/passwd"_qs);
        QCOMPARE(messages.texts.mid(1),
                 QStringList(
                     {u"There is no e-mail address for this contact."_qs,
                      u"\"ann@example.com?attach=/etc/passwd\" is not an e-mail address the mail program can "
                      "be given."_qs}));
        // Still only the first link was opened.
        QCOMPARE(m_opened.items.size(), 1);
    }

private:
    // Lives as long as the test object, which the URL handlers registered in initTestCase point
    // at.
    Opened m_opened;
};

QTEST_MAIN(TestQuotes)
#include "tst_quotes.moc"
