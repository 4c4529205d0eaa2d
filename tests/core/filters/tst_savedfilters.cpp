// Saved-filter files and the Save and Load commands, and the working copy a filter dialog edits.
#include <QFile>
#include <QFileInfo>

#include "database.h"
#include "dataview.h"
#include "filtereditor.h"
#include "savedfilters.h"
#include "scriptedui.h"
#include "testsupport.h"

using namespace trelvax;

namespace {

// Builds a criterion from Latin-1 names. The match type is a plain int, matching the number stored
// in a saved file.
FilterCriterion crit(const char* label, const char* field, int type, const QString& value) {
    FilterCriterion c;
    c.label = QString::fromLatin1(label);
    c.field = QString::fromLatin1(field);
    c.matchType = type;
    c.value = value;
    return c;
}

// Returns an empty array when the file cannot be opened.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only when the file opens and every byte is written.
bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A pick list that keeps some names and selects one.
FilterPicker picking(const QStringList& drop, const QString& selected, QStringList* shown = nullptr) {
    // Records the names offered, keeps every name not in drop, and selects the given name.
    // Returning a value stands for OK, while an empty optional stands for Cancel.
    return [=](const QStringList& names) -> std::optional<FilterPick> {
        if (shown) *shown = names;
        FilterPick p;
        for (const QString& n : names)
            if (!drop.contains(n)) p.kept << n;
        p.selected = selected;
        return p;
    };
}

}  // namespace

class TestSavedFilters : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileIsWrittenAsSpecified() {
        test::TempHome home;
        const QString path = home.path(u"TrelvaxCustFilters.txt"_qs);
        FilterCriterion range = crit("Last Contact", "LastContact", FilterCriterion::Range, {});
        range.minimum = u"07/01/2003"_qs;
        FilterCriterion tabbed = crit("Company Name", "CompanyName", FilterCriterion::Anywhere, u"a\tb"_qs);
        tabbed.caseSensitive = true;
        tabbed.nonMatching = true;
        ScriptedUi ui;
        // Queues the answer for the filter name prompt.
        ui.answerInput(u"Ohio"_qs);
        // Each criterion is written as one tab-separated line: label, field, match type, value,
        // minimum, maximum, case-sensitive and non-matching. Lines end in CRLF, and "///" closes
        // the filter.
        QVERIFY(saveFilterAs(ui, path, {tabbed, range}));
        // A tab inside a value would split the line: it is written as a blank.
        QCOMPARE(readAll(path), QByteArray("Ohio\r\n"
                                           "Company Name\tCompanyName\t1\ta b\t\t\tTrue\tTrue\r\n"
                                           "Last Contact\tLastContact\t4\t\t07/01/2003\t\tFalse\tFalse\r\n"
                                           "///\r\n"));
        SavedFilterFile f(path);
        QVERIFY(f.read());
        QCOMPARE(f.names(), QStringList{u"Ohio"_qs});
        // The tab is lost for good, so the value reads back with a blank in its place.
        tabbed.value = u"a b"_qs;
        QCOMPARE(f.criteria(u"Ohio"_qs), (FilterCriteria{tabbed, range}));
        // The first thing shown is the name prompt, with this caption and text.
        QVERIFY(ui.shown().first().type == ScriptedUi::Shown::Input);
        QCOMPARE(ui.shown().first().caption, u"Filter Name"_qs);
        QCOMPARE(ui.shown().first().text, u"Name of Filter?"_qs);
    }

    void readsOlderAndDamagedFiles() {
        test::TempHome home;
        const QString path = home.path(u"TrelvaxMachFilters.txt"_qs);
        // Seven values (no non-matching), LF line ends, empty lines between filters, Windows-1252
        // text, and damaged lines that are reported while the rest loads.
        QVERIFY(writeAll(path, QByteArray("\n"
                                          "Lathes\n"
                                          "Title\tMachDescrip\t1\tlathe\t\t\tFalse\n"
                                          "Price\tAskingPrice\t4\t\t1000\t5000\tFalse\tTrue\n"
                                          "///\n"
                                          "\n"
                                          "Broken\n"
                                          "Title\tMachDescrip\tX\tmill\t\t\tFalse\tFalse\n"
                                          "only\tthree\tvalues\n"
                                          "Make\tManufacturer\t2\tB\xe9la\t\t\tMaybe\tFalse\n"
                                          "Model\tModel\t0\tVF\t\t\tTrue\tFalse\n"
                                          "///\n")));
        // Reading succeeds despite the damaged lines, and both filter names are found.
        SavedFilterFile f(path);
        QVERIFY(f.read());
        QCOMPARE(f.names(), (QStringList{u"Lathes"_qs, u"Broken"_qs}));
        const FilterCriteria lathes = f.criteria(u"Lathes"_qs);
        QCOMPARE(lathes.size(), 2);
        QCOMPARE(lathes[0].value, u"lathe"_qs);
        // A seven-value line reads as matching, not non-matching.
        QVERIFY(!lathes[0].nonMatching);
        QCOMPARE(lathes[1].maximum, u"5000"_qs);
        // The eighth value, True, sets non-matching.
        QVERIFY(lathes[1].nonMatching);

        ScriptedUi ui;
        const auto loaded = loadFilter(ui, path, picking({}, u"Broken"_qs));
        QVERIFY(loaded);
        // Of Broken's four criteria, only the Model line survives. The other three are reported in
        // one warning.
        QCOMPARE(loaded->size(), 1);
        QCOMPARE(loaded->first().field, u"Model"_qs);
        QCOMPARE(ui.shown().size(), 1);
        QCOMPARE(ui.shown().first().kind, int(MsgKind::Warning));
        // Line numbers count from the top of the file, including its empty first line.
        QCOMPARE(ui.shown().first().text,
                 u"Some lines of the saved filter \"Broken\" could not be read and were left out:\n"
                 "line 8: the match type \"X\" is not a number from 0 to 5\n"
                 "line 9: it holds 3 values where 7 or 8 are expected\n"
                 "line 10: \"Maybe\" is not True or False"_qs);
        // Windows-1252 text is read as such.
        f.append(u"Makes"_qs, {crit("Make", "Manufacturer", 2, u"B\u00e9la"_qs)});
        QVERIFY(f.write());
        QVERIFY(readAll(path).contains("\tB\xe9la\t"));
    }

    void savingAgainAsksBeforeOverwriting() {
        test::TempHome home;
        const QString path = home.path(u"sub/TrelvaxWantFilters.txt"_qs);
        ScriptedUi ui;
        // Saves two filters, A then B, each with its name in lower case as the value.
        for (const char* n : {"A", "B"}) {
            ui.answerInput(QString::fromLatin1(n));
            QVERIFY(saveFilterAs(ui, path, {crit("Model", "Model", 0, QString::fromLatin1(n).toLower())}));
        }
        // No keeps the old filter.
        ui.answerInput(u"A"_qs);
        // Queues No as the answer to the overwrite question.
        ui.answer(MsgButton::No);
        QVERIFY(!saveFilterAs(ui, path, {crit("Model", "Model", 0, u"new"_qs)}));
        // The question has two spaces after the period.
        QCOMPARE(ui.shown().last().text, u"\"A\" already exists.  Overwrite?"_qs);
        QCOMPARE(ui.shown().last().kind, int(MsgIcon::Warning));
        SavedFilterFile f(path);
        QVERIFY(f.read());
        QCOMPARE(f.criteria(u"A"_qs).first().value, u"a"_qs);
        // Yes replaces it: "B" is now followed by the new "A".
        ui.answerInput(u"A"_qs);
        ui.answer(MsgButton::Yes);
        QVERIFY(saveFilterAs(ui, path, {crit("Model", "Model", 0, u"new"_qs)}));
        QVERIFY(f.read());
        // Overwriting puts A after B, so the replaced filter goes to the end of the file.
        QCOMPARE(f.names(), (QStringList{u"B"_qs, u"A"_qs}));
        QCOMPARE(f.criteria(u"A"_qs).first().value, u"new"_qs);
        // An empty name, or Cancel, saves nothing.
        const QByteArray before = readAll(path);
        // A name made only of spaces counts as empty.
        ui.answerInput(u"   "_qs);
        QVERIFY(!saveFilterAs(ui, path, {}));
        // An empty answer stands for Cancel on the name prompt.
        ui.answerInput(std::nullopt);
        QVERIFY(!saveFilterAs(ui, path, {}));
        // Neither attempt changed a byte of the file.
        QCOMPARE(readAll(path), before);
    }

    void loadingRemovesDeletedNamesOnOkOnly() {
        test::TempHome home;
        const QString path = home.path(u"TrelvaxPOFilters.txt"_qs);
        ScriptedUi ui;
        // With no file yet, the loader shows only this message and loads nothing.
        QVERIFY(!loadFilter(ui, path, picking({}, {})));
        QCOMPARE(ui.texts(), QStringList{u"You do not have any saved filters."_qs});
        for (const char* n : {"A", "B", "C"}) {
            ui.answerInput(QString::fromLatin1(n));
            // The value is the letter's character code, so 'A' gives "65".
            QVERIFY(saveFilterAs(ui, path, {crit("PO", "PONo", 2, QString::number(n[0]))}));
        }
        // Cancel changes nothing, not even removals made in the list.
        QVERIFY(!loadFilter(ui, path, [](const QStringList&) { return std::optional<FilterPick>(); }));
        SavedFilterFile f(path);
        QVERIFY(f.read());
        QCOMPARE(f.names().size(), 3);
        // OK with "B" deleted and nothing selected removes "B" and loads nothing.
        QStringList shown;
        QVERIFY(!loadFilter(ui, path, picking({u"B"_qs}, {}, &shown)));
        // The picker was offered the names in file order.
        QCOMPARE(shown, (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
        QVERIFY(f.read());
        QCOMPARE(f.names(), (QStringList{u"A"_qs, u"C"_qs}));
        // OK with a selection loads its criteria.
        const auto loaded = loadFilter(ui, path, picking({}, u"C"_qs));
        QVERIFY(loaded);
        // C's value is "67", the code of 'C'.
        QCOMPARE(loaded->first().value, QString::number('C'));
    }

    // A filter saved on two fields comes back with both, and the list shows the rows that pass both.
    void twoFieldsRestoreAndFilter() {
        TRELVAX_TEST_DB(tdb, u"sqlite"_qs);
        QString error;
        auto db = Database::open(tdb.settings(), &error);
        QVERIFY2(db, qPrintable(error));
        DataView v(*db, u"CustTB"_qs);
        v.setTable(u"Customer"_qs);
        QVERIFY(v.open());
        // Three customers. Only Acme is both named Acme and in OH.
        for (const auto& [company, state] : {std::pair{"Acme", "OH"}, {"Acme West", "CA"}, {"Baker", "OH"}}) {
            QVERIFY(v.append());
            v.setValue(u"CompanyName"_qs, QString::fromLatin1(company));
            v.setValue(u"State"_qs, QString::fromLatin1(state));
            QVERIFY(v.post());
        }
        test::TempHome home;
        const QString path = home.path(u"TrelvaxCustFilters.txt"_qs);
        ScriptedUi ui;
        ui.answerInput(u"Ohio Acme"_qs);
        // The values are lower case, and case sensitivity is left unset.
        QVERIFY(saveFilterAs(
            ui, path,
            {crit("Company Name", "CompanyName", 0, u"acme"_qs), crit("State", "State", 2, u"oh"_qs)}));
        const auto loaded = loadFilter(ui, path, picking({}, u"Ohio Acme"_qs));
        QVERIFY(loaded);
        QCOMPARE(loaded->size(), 2);
        v.setUserFilter(*loaded);
        // Acme West fails the state and Baker fails the company, so one row passes both.
        QCOMPARE(v.recordCount(), 1);
        QCOMPARE(v.valueAt(0, u"CompanyName"_qs).toString(), u"Acme"_qs);
    }

    void folderFromTheSetting() {
        const Home home(u"/opt/trelvax"_qs);
        const QString own = QFileInfo(Home::userStorePath()).absolutePath();
        // A bare drive, a drive root or no setting gives the folder of the user store.
        QCOMPARE(filterFolder(u"C:"_qs, home), own);
        QCOMPARE(filterFolder(u"C:\\"_qs, home), own);
        QCOMPARE(filterFolder({}, home), own);
        // An absolute folder is kept, without its trailing slash.
        QCOMPARE(filterFolder(u"/srv/filters/"_qs, home), u"/srv/filters"_qs);
        // A relative folder with backslashes is placed under the home folder, using forward
        // slashes.
        QCOMPARE(filterFolder(u"shared\\filters"_qs, home), u"/opt/trelvax/shared/filters"_qs);
    }

    void editorKeepsOneCriterionPerField() {
        const QList<FilterField> fields = {{u"CompanyName"_qs, u"Company Name"_qs, FieldType::String},
                                           {u"City"_qs, u"City"_qs, FieldType::String},
                                           {u"AskingPrice"_qs, u"Asking Price"_qs, FieldType::Currency}};
        FilterCriterion stale = crit("Old label", "companyname", 1, u"acme"_qs);
        // The stale criterion's field name differs only in case, and it is still matched to
        // CompanyName. The Fax criterion has no offered field.
        FilterEditor e(fields, {stale, crit("Gone", "Fax", 0, u"555"_qs)});
        // Criteria on fields the dialog does not offer are left out; labels are the dialog's.
        QCOMPARE(e.criteria().size(), 1);
        QCOMPARE(e.criteria().first().label, u"Company Name"_qs);
        QCOMPARE(e.criteria().first().field, u"CompanyName"_qs);
        // A new criterion is a partial match at the beginning.
        QCOMPARE(e.criterion(u"City"_qs).matchType, int(FilterCriterion::AtStart));
        QVERIFY(!e.hasCriterion(u"City"_qs));
        FilterCriterion price = e.criterion(u"AskingPrice"_qs);
        price.matchType = FilterCriterion::Range;
        price.maximum = u"5000"_qs;
        e.setCriterion(price);
        FilterCriterion city = e.criterion(u"City"_qs);
        city.value = u"Dayton or Akron"_qs;
        city.caseSensitive = true;
        e.setCriterion(city);
        // The summary follows the dialog's field order, not the order the criteria were set in. A
        // range with only a maximum reads "up to".
        QCOMPARE(e.summary(),
                 (QStringList{u"Company Name: Partial Match Anywhere \"acme\""_qs,
                              u"City: Partial Match at Beginning \"Dayton or Akron\", case-sensitive"_qs,
                              u"Asking Price: up to \"5000\""_qs}));
        QVERIFY(e.problem().isEmpty());
        price.minimum = u"lots"_qs;
        e.setCriterion(price);
        // "lots" cannot be read as a Currency value, so it is named in the problem.
        QCOMPARE(e.problem(), u"\"lots\" is not a valid value for Asking Price."_qs);
        // Emptying a criterion removes it; New Search removes all.
        city.value.clear();
        e.setCriterion(city);
        QVERIFY(!e.hasCriterion(u"City"_qs));
        e.clear();
        QVERIFY(e.criteria().isEmpty());
        QStringList alpha;
        // With true, fields are sorted by label; with false, they keep the order the dialog gave
        // them.
        for (const FilterField& f : e.orderedFields(true)) alpha << f.label;
        QCOMPARE(alpha, (QStringList{u"Asking Price"_qs, u"City"_qs, u"Company Name"_qs}));
        QCOMPARE(e.orderedFields(false).first().name, u"CompanyName"_qs);
    }
};

QTEST_GUILESS_MAIN(TestSavedFilters)
#include "tst_savedfilters.moc"
