// The forms layer over a real data module, on both stores: bound editors, their rules and
// limits, grid cells declared like form fields, the look-up and memo rules, record views and
// pop-up menus.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "datamodulefixture.h"
#include "dataview.h"
#include "fielddialogs.h"
#include "memorules.h"
#include "scriptedui.h"
#include "tboundform.h"
#include "tdatagrid.h"
#include "tdateedit.h"
#include "tdropdown.h"
#include "testsupport.h"
#include "tmemodlg.h"
#include "trecordnavigator.h"
#include "trecordviewdlg.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
struct Fixture : test::DataModuleFixture {
    using DataModuleFixture::DataModuleFixture;
    // Pairs the scripted UI with the data module. Every form, grid, pick and look-up below
    // receives it.
    FormContext context() { return {&ui, dm.get()}; }
    // A contact saved without the record rules' questions.
    bool addContact(const QString& company, const QString& user1 = {}) {
        DataView& c = dm->CustTB();
        dm->beginBulkInsert();
        const bool ok = c.append() && c.setValue(u"CompanyName"_qs, company) &&
                        (user1.isEmpty() || c.setValue(u"User1"_qs, user1)) && c.post();
        dm->endBulkInsert();
        return ok;
    }
};

// Reads one value straight from the database, bypassing the views, to check what was actually
// written.
QString stored(const test::TestDatabase& tdb, const QString& sql) {
    return tdb.scalar(sql).toString();
}
}  // namespace

class TestForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void memoStampAndListRules() {
        const QDateTime at(QDate(2026, 12, 13), QTime(15, 4, 5));
        // The stamp uses a 12-hour clock with no leading zero on the hour, keeps the seconds, and
        // ends with " - " and the name.
        QCOMPARE(memoStampLine(at, u"John Dalton"_qs), u"12/13/2026 3:04:05 PM - John Dalton"_qs);
        // Notes "abc" give three lines: the stamp, a line holding one blank, and abc.
        QCOMPARE(stampOnTop(u"abc"_qs, at, u"Ann"_qs).split(u'\n'),
                 QStringList({u"12/13/2026 3:04:05 PM - Ann"_qs, u" "_qs, u"abc"_qs}));
        QCOMPARE(stampAtEnd(u"abc"_qs, at, u"Ann"_qs), u"abc\n12/13/2026 3:04:05 PM - Ann"_qs);
        // Each item is written with a leading space, so an empty list becomes " 3541".
        QCOMPARE(appendToList(QString(), u"3541"_qs, 250).value(), u" 3541"_qs);
        QCOMPARE(appendToList(u" 3541"_qs, u"3542"_qs, 250).value(), u" 3541 3542"_qs);
        // 55 + 1 + 4 = 60 reaches the limit of 60.
        QVERIFY(!appendToList(QString(55, u'x'), u"abcd"_qs, 60));
        // Here 54 + 1 + 4 = 59 stays under 60. Together with the case above, an append is refused
        // once the result would reach the limit, not only when it would pass it.
        QVERIFY(appendToList(QString(54, u'x'), u"abcd"_qs, 60));
        QCOMPARE(listLimitMessage(60),
                 u"You have exceeded the field size of 60, no changes have been made."_qs);
        // Dates as typed in the boxes.
        QCOMPARE(TDateEdit::parse(u"7/1/2003"_qs), QDate(2003, 7, 1));
        // The format is month first, and a two-digit year of 03 becomes 2003.
        QCOMPARE(TDateEdit::parse(u"07/01/03"_qs), QDate(2003, 7, 1));
        // Month 13 gives an invalid date rather than a roll-over.
        QVERIFY(!TDateEdit::parse(u"13/45/2026"_qs).isValid());
    }

    // Each _data slot adds the backend column, so the test runs once per store.
    void editorsWriteThroughTheViewAndItsRules_data() { test::addBackendColumn(); }
    void editorsWriteThroughTheViewAndItsRules() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        // Sets the next invoice number before the invoice is appended. Both the invoice and its
        // line are posted empty, so the form edits an existing line.
        QVERIFY(tdb.exec(u"UPDATE NextNums SET Invoice = 7001"_qs));
        DataView& inv = f.dm->InvoiceTB();
        QVERIFY(inv.append() && inv.post());
        DataView& lines = f.dm->InvExpItemTB();
        QVERIFY(lines.append() && lines.post());
        TBoundForm form(
            lines,
            {FieldSpec::money(u"ItemPrice"_qs), FieldSpec::number(u"ItemQty"_qs, {}, 0, 1000, 0.01),
             FieldSpec::check(u"ItemTaxed"_qs), FieldSpec::text(u"ExpDescrip"_qs),
             FieldSpec::display(u"LineTotal"_qs)},
            f.context());
        // Typing goes through the view: the line rule computes the amounts as the user types.
        auto* price = qobject_cast<QLineEdit*>(form.editor(u"ItemPrice"_qs));
        QVERIFY(price);
        price->setFocus();
        price->selectAll();
        QTest::keyClicks(price, u"100.00"_qs);
        // editingFinished is invoked directly because focus never leaves the box; this is the step
        // that writes the typed price into the view.
        QVERIFY(QMetaObject::invokeMethod(price, "editingFinished"));
        auto* qty = qobject_cast<QDoubleSpinBox*>(form.editor(u"ItemQty"_qs));
        qty->setValue(2);
        qobject_cast<QCheckBox*>(form.editor(u"ItemTaxed"_qs))->click();
        QVERIFY(lines.isEditing());
        // 100.00 × 2 = 200.00, and ticking Taxed brings the line to 211.00, so 11.00 of tax is
        // added. The read-only display editor shows the same amount.
        QCOMPARE(lines.asMoney(u"LineTotal"_qs).toPlainString(), u"211.00"_qs);
        QCOMPARE(qobject_cast<QLineEdit*>(form.editor(u"LineTotal"_qs))->text(), u"211.00"_qs);
        QVERIFY(qobject_cast<QLineEdit*>(form.editor(u"LineTotal"_qs))->isReadOnly());
        // Letters are refused at typing; a quantity beyond its range cannot be entered.
        QTest::keyClicks(price, u"abc"_qs);
        QVERIFY(!price->text().contains(u'a'));
        // The spin box clamps to the 1000 maximum given in the spec. The quantity is then set back
        // to 2 so the total stays 211.00.
        qty->setValue(5000);
        QCOMPARE(qty->value(), 1000.0);
        qty->setValue(2);
        // The navigator posts, and the document's total follows.
        TRecordNavigator nav(f.ui);
        nav.setView(&lines);
        // The navigator's Post ends the edit, and the invoice's total picks up the line's 211.00.
        nav.button(u"Post"_qs)->click();
        QVERIFY(!lines.isEditing());
        QCOMPARE(inv.asMoney(u"InvoiceTotal"_qs).toPlainString(), u"211.00"_qs);
        // Text is cut to the field's size at typing.
        const int size = lines.column(u"ExpDescrip"_qs)->size;
        auto* desc = qobject_cast<QLineEdit*>(form.editor(u"ExpDescrip"_qs));
        QTest::keyClicks(desc, QString(size + 10, u'z'));
        QCOMPARE(desc->text().size(), size);
        QVERIFY(lines.post());
        // The stored text has the same length, so nothing beyond the field's size reaches the
        // database.
        QCOMPARE(stored(tdb, u"SELECT ExpDescrip FROM LineItem"_qs).size(), size);
    }

    void flagsDatesAndRefusedInput_data() { test::addBackendColumn(); }
    void flagsDatesAndRefusedInput() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addContact(u"Acme"_qs));
        DataView& c = f.dm->CustTB();
        TBoundForm form(c, {FieldSpec::yesNo(u"MailingList"_qs), FieldSpec::date(u"LastContact"_qs)},
                        f.context());
        // A "Y"/"N" flag is a real check box and is stored as the letters.
        auto* box = qobject_cast<QCheckBox*>(form.editor(u"MailingList"_qs));
        // The starting state is read first because it is whatever a new contact defaults to. Each
        // click flips it, and the stored letter follows.
        const bool was = box->isChecked();
        box->click();
        QVERIFY(c.post());
        QCOMPARE(stored(tdb, u"SELECT MailingList FROM Customer"_qs), was ? u"N"_qs : u"Y"_qs);
        box->click();
        QVERIFY(c.post());
        QCOMPARE(stored(tdb, u"SELECT MailingList FROM Customer"_qs), was ? u"Y"_qs : u"N"_qs);
        // A date typed and left; a non-date is refused with a message and changes nothing.
        auto* date = qobject_cast<TDateEdit*>(form.binding(u"LastContact"_qs)->editor());
        QVERIFY(date);
        date->lineEdit()->setText(u"7/1/2003"_qs);
        // Leaving the box is simulated through editingFinished; that is when the typed date is
        // parsed and written.
        QVERIFY(QMetaObject::invokeMethod(date->lineEdit(), "editingFinished"));
        QCOMPARE(c.asDate(u"LastContact"_qs), QDate(2003, 7, 1));
        QVERIFY(c.post());
        f.ui.clear();
        date->lineEdit()->setText(u"13/45/2026"_qs);
        QVERIFY(QMetaObject::invokeMethod(date->lineEdit(), "editingFinished"));
        QCOMPARE(f.ui.shown().size(), 1);
        QCOMPARE(f.ui.shown().first().text, u"'13/45/2026' is not a valid date."_qs);
        // The refused text reverts to the last good date in the box's own format, and the row is
        // not left in edit mode.
        QCOMPARE(date->lineEdit()->text(), u"07/01/2003"_qs);
        QVERIFY(!c.isEditing());
        // With Auto Edit off an editor cannot start editing the row by itself.
        c.setAutoEdit(false);
        // readAll re-reads the editors so they reflect Auto Edit being off; it is switched back on
        // afterwards.
        form.readAll();
        QVERIFY(date->lineEdit()->isReadOnly());
        QVERIFY(!box->isEnabled());
        c.setAutoEdit(true);
    }

    void pickerLookupAndMemoRules_data() { test::addBackendColumn(); }
    void pickerLookupAndMemoRules() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        // The column named User goes through the dialect's identifier quoting, so the same insert
        // works on both stores.
        const QString user = tdb.dialect().ident(u"User"_qs);
        QVERIFY(tdb.exec(u"INSERT INTO CUser1 ("_qs + user + u") VALUES ('abcd')"_qs));
        QVERIFY(tdb.exec(u"INSERT INTO CUser1 ("_qs + user + u") VALUES ('ab')"_qs));
        // User1 is preset to 55 characters so the picks below land near the 60 limit.
        QVERIFY(f.addContact(u"Acme"_qs, QString(55, u'x')));
        DataView& c = f.dm->CustTB();
        DataView& list = f.dm->userListView(1);
        QVERIFY(list.refresh());
        PickerSpec p;
        p.source = &list;
        p.valueField = u"User"_qs;
        p.limit = 60;
        // A picker with a limit appends the chosen User value to the contact's User1 list.
        const FieldSpec user1 = FieldSpec::pickerOf(u"User1"_qs, {}, p);
        // 55 + " abcd" reaches 60: the message, and nothing changes.
        QVERIFY(list.locate(u"User"_qs, u"abcd"_qs));
        QVERIFY(!applyPick(c, user1, list, f.context()));
        QCOMPARE(f.ui.shown().last().text,
                 u"You have exceeded the field size of 60, no changes have been made."_qs);
        // The refused pick leaves the row out of edit mode and the stored list untouched.
        QVERIFY(!c.isEditing());
        QCOMPARE(stored(tdb, u"SELECT User1 FROM Customer"_qs), QString(55, u'x'));
        // A shorter value is appended and the contact saved.
        QVERIFY(list.locate(u"User"_qs, u"ab"_qs));
        // Here 55 + 1 + 2 = 58 stays under 60. applyPick appends the value and posts itself, since
        // the row is not editing afterwards.
        QVERIFY(applyPick(c, user1, list, f.context()));
        QVERIFY(!c.isEditing());
        QCOMPARE(stored(tdb, u"SELECT User1 FROM Customer"_qs), QString(55, u'x') + u" ab"_qs);

        // A look-up copies what its screen asks for (a new wanted takes the contact's company id).
        QVERIFY(tdb.exec(u"UPDATE Customer SET CompID = 77"_qs));
        c.refresh();
        DataView& wanted = f.dm->WantedTB();
        QVERIFY(wanted.append());
        LookupSpec l;
        l.source = &f.dm->CustAllTB();
        l.match = u"CustID"_qs;
        l.copies = {{u"CompID"_qs, u"CompID"_qs}};
        // The source is positioned on its first row, the one contact. applyLookup copies from that
        // current row.
        QVERIFY(l.source->open() && l.source->first());
        // The look-up writes the matched CustID and copies CompID as listed in copies.
        QVERIFY(applyLookup(wanted, FieldSpec::lookupOf(u"CustID"_qs, {}, l), *l.source));
        QVERIFY(wanted.setValue(u"Description"_qs, u"Lathe"_qs) && wanted.post());
        QCOMPARE(wanted.asInt(u"CompID"_qs), 77);
        QCOMPARE(wanted.value(u"CustID"_qs), c.value(u"CustID"_qs));

        // The memo editor opens on the stamped text: stamp, a blank line, then the notes.
        QVERIFY(c.setValue(u"Notes"_qs, u"abc"_qs) && c.post());
        // With the stamp on top the editor text is the stamp, a line holding one blank, then the
        // notes. The stamp ends with the user name the context supplies.
        const QStringList text =
            memoEditorText(c, FieldSpec::memo(u"Notes"_qs, {}, u"Customer Notes"_qs, MemoStamp::OnTop),
                           f.context())
                .split(u'\n');
        QCOMPARE(text.size(), 3);
        QVERIFY(text[0].endsWith(u" - John Dalton"_qs));
        QCOMPARE(text[1], u" "_qs);
        QCOMPARE(text[2], u"abc"_qs);
    }

    void historyTintAndReadOnlyColumns_data() { test::addBackendColumn(); }
    void historyTintAndReadOnlyColumns() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        // Bulk insert, as in addContact, so saving the machine asks no record-rule questions.
        f.dm->beginBulkInsert();
        QVERIFY(f.dm->MachTB().append() && f.dm->MachTB().setValue(u"StockNo"_qs, u"A1"_qs) &&
                f.dm->MachTB().post());
        f.dm->endBulkInsert();
        TBoundForm form(f.dm->MachTB(), {FieldSpec::text(u"StockNo"_qs), FieldSpec::money(u"Net"_qs)},
                        f.context());
        // Calculated columns are shown, never typed into; labels come from the view.
        QVERIFY(qobject_cast<QLineEdit*>(form.editor(u"Net"_qs))->isReadOnly());
        QVERIFY(!qobject_cast<QLineEdit*>(form.editor(u"StockNo"_qs))->isReadOnly());
        QVERIFY(form.label(u"StockNo"_qs)->text().endsWith(u':'));
        const QColor tint(0xE1, 0xFF, 0xFF);
        // The tint paints every editor's Base colour; an invalid QColor removes it again.
        form.setTint(tint);
        QCOMPARE(form.editor(u"StockNo"_qs)->palette().color(QPalette::Base), tint);
        form.setTint(QColor());
        QVERIFY(form.editor(u"StockNo"_qs)->palette().color(QPalette::Base) != tint);
    }

    void gridCellsFollowTheirSpecs_data() { test::addBackendColumn(); }
    void gridCellsFollowTheirSpecs() {
        QFETCH(QString, backend);
        TRELVAX_TEST_DB(tdb, backend);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addContact(u"Acme"_qs));
        DataView& c = f.dm->CustTB();
        // The grid shows three columns, but specs are given for only two; CompanyName keeps the
        // default cell handling.
        TDataGrid grid(u"TestGrid"_qs);
        grid.setView(&c, {u"CompanyName"_qs, u"MailingList"_qs, u"LastContact"_qs});
        grid.setFormContext(f.context());
        int doubleClicked = 0;
        grid.setColumnSpecs(
            {FieldSpec::yesNo(u"MailingList"_qs),
             FieldSpec::date(u"LastContact"_qs).doubleClick([&](DataView&) { ++doubleClicked; })});
        grid.resize(600, 200);
        grid.show();
        // The wait for exposure makes visualRect and the mouse positions refer to a laid-out grid.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QString before = c.asString(u"MailingList"_qs);
        // A click in the Y/N cell ticks it and stores the letter.
        const QModelIndex flag = grid.model()->index(0, 1);
        grid.setCurrentIndex(flag);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(flag).center());
        QVERIFY(c.post());
        // Any value other than "Y" beforehand becomes "Y" after the click.
        QCOMPARE(stored(tdb, u"SELECT MailingList FROM Customer"_qs), before == u"Y" ? u"N"_qs : u"Y"_qs);
        // The column's double-click shortcut runs instead of the cell editor.
        const QModelIndex date = grid.model()->index(0, 2);
        grid.setCurrentIndex(date);
        // The callback runs once and no cell editor opens, so the current column is still
        // LastContact.
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(date).center());
        QCOMPARE(doubleClicked, 1);
        QCOMPARE(grid.currentColumnName(), u"LastContact"_qs);
        // Specs stay with their fields when the columns are reordered.
        grid.setColumns({u"LastContact"_qs, u"MailingList"_qs, u"CompanyName"_qs});
        QVERIFY(qobject_cast<QStyledItemDelegate*>(grid.itemDelegateForColumn(1)));
        QVERIFY(!grid.itemDelegateForColumn(2));
    }

    void codesButtonsLocksAndCommitOnLeave() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        Fixture f(tdb);
        QVERIFY(f.dm);
        DataView& m = f.dm->MachTB();
        f.dm->beginBulkInsert();
        // The machine starts with status "A" and SoldTo "Acme", which the status box and the
        // look-up display are checked against.
        QVERIFY(m.append() && m.setValue(u"StockNo"_qs, u"A1"_qs) && m.setValue(u"Status"_qs, u"A"_qs) &&
                m.setValue(u"SoldTo"_qs, u"Acme"_qs) && m.post());
        f.dm->endBulkInsert();
        int pressed = 0;
        PickerSpec chosenOnly;
        chosenOnly.source = &f.dm->CatsTB();
        chosenOnly.valueField = u"Category"_qs;
        // With typing off, the picker's text box is read-only, which is checked near the end.
        chosenOnly.typing = false;
        LookupSpec sold;
        sold.source = &f.dm->CustAllTB();
        sold.match = u"CustID"_qs;
        // The look-up box shows the SoldTo text instead of the CustSoldID value.
        sold.shownField = u"SoldTo"_qs;
        TBoundForm form(
            m,
            {FieldSpec::choices(u"Status"_qs, {}, {u"Inventory"_qs, u"Available"_qs}, {u"I"_qs, u"A"_qs}),
             FieldSpec::text(u"StockNo"_qs).committingOnLeave(),
             FieldSpec::money(u"AskingPrice"_qs).button(u"Go"_qs, [&](DataView&) { ++pressed; }),
             FieldSpec::dropDown(u"ListedBy"_qs, {}, &f.dm->StaffTB(), u"SPID"_qs).readOnlyField(),
             FieldSpec::pickerOf(u"Category"_qs, {}, chosenOnly),
             FieldSpec::lookupOf(u"CustSoldID"_qs, {}, sold)},
            f.context());
        // A code shows as its text, and a text chosen stores its code.
        auto* status = qobject_cast<QComboBox*>(form.editor(u"Status"_qs));
        QCOMPARE(status->currentText(), u"Available"_qs);
        status->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated. Emitting it stands for the user's choice,
        // which writes "I" to the row.
        Q_EMIT status->activated(0);
        QCOMPARE(m.asString(u"Status"_qs), u"I"_qs);
        QVERIFY(m.post());
        // Typed text reaches the row only when the editor is left.
        auto* stock = qobject_cast<QLineEdit*>(form.editor(u"StockNo"_qs));
        stock->selectAll();
        // With commit on leave, typing does not start editing the row; only editingFinished writes
        // "B2".
        QTest::keyClicks(stock, u"B2"_qs);
        QVERIFY(!m.isEditing());
        QVERIFY(QMetaObject::invokeMethod(stock, "editingFinished"));
        QCOMPARE(m.asString(u"StockNo"_qs), u"B2"_qs);
        QVERIFY(m.post());
        // A command beside a field; a read-only list shows its text without opening; a list
        // chosen from only; a look-up showing a name in place of the ID.
        form.findChild<QToolButton*>(u"AskingPriceBtn"_qs)->click();
        QCOMPARE(pressed, 1);
        auto* listed = qobject_cast<TDropDown*>(form.editor(u"ListedBy"_qs));
        QVERIFY(listed && listed->locked() && listed->lineEdit()->isReadOnly());
        // Clearing read-only on the binding unlocks the drop-down.
        form.binding(u"ListedBy"_qs)->setReadOnly(false);
        QVERIFY(!listed->locked());
        QVERIFY(qobject_cast<QLineEdit*>(form.editor(u"Category"_qs))->isReadOnly());
        QCOMPARE(qobject_cast<QLineEdit*>(form.editor(u"CustSoldID"_qs))->text(), u"Acme"_qs);
    }

    void changesDoubleClicksAndTheMemoStamp() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addContact(u"Acme"_qs));
        DataView& c = f.dm->CustTB();
        int changed = 0, doubleClicked = 0;
        TBoundForm form(c,
                        {FieldSpec::display(u"CompanyName"_qs).button(u"&Go"_qs, [](DataView&) {}),
                         FieldSpec::choices(u"MailingList"_qs, {}, {u"On the list"_qs, u"Not on it"_qs},
                                            {u"Y"_qs, u"N"_qs})
                             .changed([&](DataView&) { ++changed; }),
                         FieldSpec::date(u"LastContact"_qs).doubleClick([&](DataView&) { ++doubleClicked; }),
                         FieldSpec::memo(u"Notes"_qs, {}, u"Customer Notes"_qs, MemoStamp::AtEnd)},
                        f.context());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A command's button shows its own caption, enabled on a display-only field.
        auto* go = qobject_cast<QToolButton*>(form.binding(u"CompanyName"_qs)->button());
        QVERIFY(go && go->isEnabled());
        QCOMPARE(go->text(), u"&Go"_qs);
        // Only the user's change of a value counts as one.
        QVERIFY(c.setValue(u"MailingList"_qs, u"N"_qs) && c.post());
        auto* list = qobject_cast<QComboBox*>(form.editor(u"MailingList"_qs));
        QCOMPARE(list->currentText(), u"Not on it"_qs);
        QCOMPARE(changed, 0);
        // Activating index 0 picks "On the list", stores "Y" and fires the callback once.
        Q_EMIT list->activated(0);
        QCOMPARE(c.asString(u"MailingList"_qs), u"Y"_qs);
        QCOMPARE(changed, 1);
        // A date box's double-click reaches the field's shortcut through its text box.
        auto* date = qobject_cast<TDateEdit*>(form.editor(u"LastContact"_qs));
        QVERIFY(date);
        QTest::mouseDClick(date->lineEdit(), Qt::LeftButton);
        QCOMPARE(doubleClicked, 1);
        // And a memo's through its viewport: the memo editor opens with the stamp.
        QString edited;
        bool typingAtEnd = false;
        // The memo dialog is modal and opens during the double-click. A 10 ms timer polls for it,
        // records its text and whether the cursor is at the end, then rejects it so mouseDClick
        // can return.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* memo = qobject_cast<TMemoDlg*>(QApplication::activeModalWidget())) {
                poll.stop();
                edited = memo->text();
                typingAtEnd = memo->editor()->textCursor().atEnd();
                memo->reject();
            }
        });
        poll.start();
        auto* notes = qobject_cast<QPlainTextEdit*>(form.editor(u"Notes"_qs));
        QTest::mouseDClick(notes->viewport(), Qt::LeftButton);
        QVERIFY(edited.endsWith(u" - John Dalton"_qs));
        // With the stamp at the end, the cursor is placed after it, ready for typing.
        QVERIFY(typingAtEnd);
    }

    void recordViewOpensOnTheColumnAndCancels() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        Fixture f(tdb);
        QVERIFY(f.dm);
        QVERIFY(f.addContact(u"Acme"_qs));
        DataView& c = f.dm->CustTB();
        TRecordViewDlg dlg(c, u"Contact Details"_qs,
                           {{u"CompanyName"_qs, u"Company Name"_qs},
                            {u"City"_qs, u"City"_qs},
                            {u"LastContact"_qs, u"Last Contact"_qs},
                            {u"NoEmail"_qs, u"No Email"_qs}},
                           f.context());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // focusField moves focus to City's editor; the checks below confirm it.
        dlg.focusField(u"City"_qs);
        QCOMPARE(dlg.windowTitle(), u"Contact Details"_qs);
        QCOMPARE(QApplication::focusWidget(), dlg.form()->editor(u"City"_qs));
        // The label is the caption given to the dialog followed by a colon.
        QCOMPARE(dlg.form()->label(u"City"_qs)->text(), u"City:"_qs);
        QVERIFY(qobject_cast<TDateEdit*>(dlg.form()->binding(u"LastContact"_qs)->editor()));
        // Date and check-box columns get their own editor types in the record view as well.
        QVERIFY(qobject_cast<QCheckBox*>(dlg.form()->editor(u"NoEmail"_qs)));
        // Typing starts editing the row; reject cancels the edit, and the stored City stays empty.
        QTest::keyClicks(dlg.form()->editor(u"City"_qs), u"Springfield"_qs);
        QVERIFY(c.isEditing());
        dlg.reject();
        QVERIFY(!c.isEditing());
        QVERIFY(tdb.scalar(u"SELECT City FROM Customer"_qs).toString().isEmpty());
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
