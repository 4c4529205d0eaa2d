// The filter, "Select Filter" and prospect dialogs: what their controls hand to the core.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include "tdateedit.h"

#include "scriptedui.h"
#include "testsupport.h"
#include "tfilterdlg.h"
#include "tprospectdlg.h"
#include "trelvaxdm.h"
#include "tselectfilterdlg.h"

using namespace trelvax;

namespace {
// Finds a radio button by its exact caption, including the & mnemonic marker. The first match in
// findChildren order wins, and it returns nullptr when no caption matches.
QRadioButton* radio(QWidget* dlg, const QString& text) {
    for (QRadioButton* b : dlg->findChildren<QRadioButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Finds a check box the same way radio() finds a radio button: exact caption with its & marker,
// first match, or nullptr.
QCheckBox* check(QWidget* dlg, const QString& text) {
    for (QCheckBox* b : dlg->findChildren<QCheckBox*>())
        if (b->text() == text) return b;
    return nullptr;
}

// There are two text fields and one currency field. By display name "Asking Price" sorts first,
// which the alphabetical check relies on. The currency field is used for the disabled case option
// and for parsing a range.
const QList<FilterField> kFields = {{u"CompanyName"_qs, u"Company Name"_qs, FieldType::String},
                                    {u"City"_qs, u"City"_qs, FieldType::String},
                                    {u"AskingPrice"_qs, u"Asking Price"_qs, FieldType::Currency}};
}  // namespace

class TestFilterDialogs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filterDialogBuildsCriteria() {
        ScriptedUi ui;
        // A criterion handed in as already defined. Left at its default match type, it appears
        // first in the summary as "Partial Match at Beginning".
        FilterCriterion kept;
        kept.field = u"CompanyName"_qs;
        kept.value = u"acme"_qs;
        // The last name before the UI is the field selected when the dialog opens; the next check
        // confirms it.
        TFilterDlg dlg(u"Filter Contacts"_qs, kFields, {kept}, u"City"_qs, ui);
        QCOMPARE(dlg.windowTitle(), u"Filter Contacts"_qs);
        QCOMPARE(dlg.currentField(), u"City"_qs);
        auto* value = dlg.findChild<QLineEdit*>(u"FilterValue"_qs);
        auto* min = dlg.findChild<QLineEdit*>(u"FilterMinimum"_qs);
        // A new criterion is a partial match at the beginning.
        QVERIFY(radio(&dlg, u"&Partial Match at Beginning"_qs)->isChecked());
        radio(&dlg, u"Partial Match Any&where"_qs)->setChecked(true);
        QTest::keyClicks(value, u"dayton or akron"_qs);
        check(&dlg, u"Case Sensi&tive"_qs)->setChecked(true);
        check(&dlg, u"N&on-matching records"_qs)->setChecked(true);
        // The list in alphabetical order keeps the field selected.
        radio(&dlg, u"Alp&habetical"_qs)->setChecked(true);
        QCOMPARE(dlg.findChild<QListWidget*>(u"FilterFields"_qs)->item(0)->text(), u"Asking Price"_qs);
        QCOMPARE(dlg.currentField(), u"City"_qs);
        // Typing a bound chooses a range; case does not apply to amounts.
        dlg.selectField(u"AskingPrice"_qs);
        QVERIFY(!check(&dlg, u"Case Sensi&tive"_qs)->isEnabled());
        // Typing into the minimum box switches the match to Range. Accept then refuses "lots" as a
        // currency value through the scripted UI, and the result stays Rejected.
        QTest::keyClicks(min, u"lots"_qs);
        QVERIFY(radio(&dlg, u"&Range"_qs)->isChecked());
        dlg.accept();
        QCOMPARE(ui.texts(), QStringList{u"\"lots\" is not a valid value for Asking Price."_qs});
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        min->clear();
        QTest::keyClicks(min, u"1000"_qs);
        // The summary lists the criteria in order: the one handed in, then City, then Asking
        // Price. A range with only a minimum reads as "from".
        dlg.findChild<QPushButton*>(u"FilterSummaryBtn"_qs)->click();
        QCOMPARE(dlg.findChild<QLabel*>(u"FilterSummary"_qs)->text(),
                 u"Company Name: Partial Match at Beginning \"acme\"\n"
                 "City: Partial Match Anywhere \"dayton or akron\", case-sensitive, non-matching records\n"
                 "Asking Price: from \"1000\""_qs);
        // Index 0 is the criterion handed in, 1 is City and 2 is Asking Price.
        const FilterCriteria c = dlg.criteria();
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[1].matchType, int(FilterCriterion::Anywhere));
        QVERIFY(c[1].caseSensitive && c[1].nonMatching);
        QCOMPARE(c[2].matchType, int(FilterCriterion::Range));
        QCOMPARE(c[2].minimum, u"1000"_qs);
        // New Search empties the criteria and clears both the value and minimum boxes.
        dlg.findChild<QPushButton*>(u"FilterNewSearchBtn"_qs)->click();
        QVERIFY(dlg.criteria().isEmpty());
        QVERIFY(value->text().isEmpty() && min->text().isEmpty());
    }

    void selectFilterDeletesWithTheKey() {
        TSelectFilterDlg dlg({u"A"_qs, u"B"_qs, u"C"_qs});
        QListWidget* list = dlg.list();
        list->setCurrentRow(1);
        // Delete removes "B", the current row. The pick then keeps A and C and has no selection.
        QTest::keyClick(list, Qt::Key_Delete);
        FilterPick p = dlg.pick();
        QCOMPARE(p.kept, (QStringList{u"A"_qs, u"C"_qs}));
        QVERIFY(p.selected.isEmpty());
        // After the removal, row 1 holds "C".
        list->setCurrentRow(1);
        QCOMPARE(dlg.pick().selected, u"C"_qs);
    }

    void prospectDialogsAskForWhatIsMissing() {
        // A fresh SQLite database is seeded with one SIC code and two categories. Only Lathes gets
        // a subcategory, so Mills exercises the empty case.
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        QVERIFY(tdb.exec(u"INSERT INTO SICs (SICCode, SICDescription) VALUES ('3541', 'Machine Tools')"_qs));
        QVERIFY(
            tdb.exec(u"INSERT INTO Cats (Category, Dir) VALUES ('Lathes', 'lathes'), ('Mills', 'mills')"_qs));
        QVERIFY(
            tdb.exec(u"INSERT INTO Subcats (Category, SubCategory) VALUES ('Lathes', 'Engine Lathes')"_qs));
        ScriptedUi ui;
        QString error;
        auto dm = TTrelvaxDM::create(tdb.home(), ui, &error);
        QVERIFY2(dm, qPrintable(error));

        TProspectDlg sic(ProspectKind::SicCode, *dm, ui);
        QCOMPARE(sic.windowTitle(), u"Prospect For Contacts By SIC Code"_qs);
        // Accept with no code chosen shows a message and leaves the dialog rejected.
        sic.accept();
        QCOMPARE(ui.texts().last(), u"Please select a code"_qs);
        QCOMPARE(sic.result(), int(QDialog::Rejected));
        // Index 1 holds the one seeded code, as the request check below confirms.
        sic.codeBox()->setCurrentIndex(1);
        QCOMPARE(sic.request().code, u"3541"_qs);

        TProspectDlg quoted(ProspectKind::TypesQuoted, *dm, ui);
        // Opening the subcategory list before a category is chosen only shows a message.
        quoted.subcategoryBox()->showPopup();
        QCOMPARE(ui.texts().last(), u"You must first identify the category!"_qs);
        quoted.categoryBox()->setCurrentText(u"Mills"_qs);
        quoted.subcategoryBox()->showPopup();
        // The message names the category in lower case.
        QCOMPARE(ui.texts().last(), u"There are no subcategories created for mills"_qs);
        quoted.categoryBox()->setCurrentText(u"Lathes"_qs);
        quoted.subcategoryBox()->showPopup();
        // Opening and closing the list leaves Engine Lathes, the only subcategory of Lathes, as
        // the current text.
        quoted.subcategoryBox()->hidePopup();
        QCOMPARE(quoted.subcategoryBox()->currentText(), u"Engine Lathes"_qs);
        QCOMPARE(quoted.request().subcategory, u"Engine Lathes"_qs);

        TProspectDlg wanted(ProspectKind::Wanted, *dm, ui);
        // A Wanted prospect asks first for a date and then for a description. Accept succeeds only
        // once both are given.
        wanted.accept();
        QCOMPARE(ui.texts().last(), u"Please select a date"_qs);
        wanted.dateEdit()->setDate(QDate(2024, 1, 1));
        wanted.accept();
        QCOMPARE(ui.texts().last(), u"Please enter a description"_qs);
        wanted.textEdit()->setText(u"lathe"_qs);
        wanted.accept();
        QCOMPARE(wanted.result(), int(QDialog::Accepted));
        QCOMPARE(wanted.request().since, QDate(2024, 1, 1));
    }
};

QTEST_MAIN(TestFilterDialogs)
#include "tst_filterdialogs.moc"
