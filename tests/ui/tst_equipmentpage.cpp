// The Equipment page's detail in the main window on a demo home: its tabs by name, the
// stock-number warning from the header and from the listing, the automatic ad line and its
// counter, the history tint, the asking price, the templates commands and the eBay code; the
// category, subcategory and code pickers' copy rules, the preferences that shape the detail, and
// the photo page's thumbnails.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include "browserfixture.h"
#include "equipmentfields.h"
#include "equipmentphotos.h"
#include "fielddialogs.h"
#include "inifile.h"
#include "stores.h"
#include "taskingdlg.h"
#include "tboundform.h"
#include "tdatagrid.h"
#include "tebaydlg.h"
#include "tequipmentdetail.h"
#include "tequipmentpage.h"
#include "tlookupdlg.h"
#include "tmachadvertisingtab.h"
#include "tmachbuyselltab.h"
#include "tmachdescriptiontab.h"
#include "tmachphotostab.h"
#include "tmachtempdlg.h"
#include "tnamedtabs.h"
#include "trecordnavigator.h"
#include "trelvaxdm.h"

using namespace trelvax;

namespace {
// A single demo home is shared by every test. Tests therefore cancel their edits and reset the
// settings they write, and init removes the user store before each one.
test::Demo* g_demo = nullptr;

// Walks the Machine view's rows and returns the first non-empty stock number other than the
// current record's. It returns empty when there is none, which the caller rejects.
QString otherStock(DataView& m) {
    const QString own = m.asString(u"StockNo"_qs);
    for (int r = 0; r < m.recordCount(); ++r)
        if (const QString s = m.valueAt(r, u"StockNo"_qs).toString(); !s.isEmpty() && s != own) return s;
    return {};
}
}  // namespace

class TestEquipmentPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        g_demo = new test::Demo;
        QVERIFY2(g_demo->ok, qPrintable(g_demo->result.error));
    }
    void cleanupTestCase() { delete g_demo; }
    void init() { QFile::remove(Home::userStorePath()); }

    void detailTabsByNameAndSubPageSwitch() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Equipment);
        TEquipmentPage* page = b->equipmentPage();
        TNamedTabs* tabs = page->detail()->tabs();
        // The tab names are fixed identifiers, separate from the captions. The "&&" in the caption
        // is how Qt shows a single ampersand.
        QCOMPARE(tabs->count(), 5);
        const QStringList names = {u"Description"_qs, u"BuySell"_qs, u"JobCosts"_qs, u"Photos"_qs,
                                   u"Advertising"_qs};
        for (int i = 0; i < 5; ++i) QCOMPARE(tabs->tabName(i), names[i]);
        QCOMPARE(tabs->tabText(3), u"Photos && Videos"_qs);
        // "Edit Job Costs" addresses the nested tab; the value lists open with the detail.
        QVERIFY(page->showTab(u"JobCosts"_qs));
        QCOMPARE(page->tabs()->currentTabName(), u"Detail"_qs);
        QCOMPARE(tabs->currentTabName(), u"JobCosts"_qs);
        QVERIFY(b->dm().ConditionSQL().isOpen() && b->dm().BurlSQL().isOpen());
        // Back on the listing the grid has the focus and drives the navigator.
        QVERIFY(page->showTab(u"Listing"_qs));
        // Focus and navigator rebinding pass through the event loop, hence the polling compare.
        QTRY_COMPARE(b->navigator()->view(), &b->dm().MachTB());
        QVERIFY(page->listing()->hasFocus());
        // The specification grid drives the navigator and enables the move buttons.
        QVERIFY(page->showTab(u"Description"_qs));
        // Focus on the specification grid binds the navigator to SpecsTB and enables Move Up.
        // Focus on a header editor disables Move Up and gives the navigator back to MachTB.
        page->detail()->description()->specsGrid()->setFocus();
        QTRY_COMPARE(b->navigator()->view(), &b->dm().SpecsTB());
        QVERIFY(page->detail()->description()->moveUpButton()->isEnabled());
        page->detail()->header()->editor(u"MachDescrip"_qs)->setFocus();
        QTRY_VERIFY(!page->detail()->description()->moveUpButton()->isEnabled());
        QCOMPARE(b->navigator()->view(), &b->dm().MachTB());
    }

    void stockNumberWarnsFromHeaderAndListing() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Equipment);
        TEquipmentPage* page = b->equipmentPage();
        DataView& m = b->dm().MachTB();
        const QString taken = otherStock(m);
        const QString own = m.asString(u"StockNo"_qs);
        QVERIFY(!taken.isEmpty());
        // The header: leaving the field with another machine's number warns once.
        QVERIFY(page->showTab(u"Description"_qs));
        auto* stock = qobject_cast<QLineEdit*>(page->detail()->header()->editor(u"StockNo"_qs));
        QVERIFY(stock);
        stock->setFocus();
        stock->selectAll();
        // Typing asks nothing; leaving asks to keep the change (OK), then warns once.
        QStringList shown;
        // Typing alone does not put the record into edit; only leaving the field asks.
        QTest::keyClicks(stock, taken);
        QVERIFY(!m.isEditing());
        // The second handler is registered from inside the first, so the warning that follows the
        // OK answer is answered too. Both texts are collected in order.
        test::onModal<QMessageBox>([&](QMessageBox* box) {
            shown << box->text();
            box->done(QMessageBox::Ok);
            test::onModal<QMessageBox>([&](QMessageBox* next) {
                shown << next->text();
                next->done(QMessageBox::Ok);
            });
        });
        // Moving focus to another header editor is what triggers the question and the check.
        page->detail()->header()->editor(u"MachDescrip"_qs)->setFocus();
        QTRY_COMPARE(shown.size(), 2);
        QCOMPARE(shown.first(), u"Do you want to keep the changes to the Stock Number?"_qs);
        QCOMPARE(shown.last(), u"Stock number exists in another equipment record!"_qs);
        QCOMPARE(m.asString(u"StockNo"_qs), taken);
        // Cancel restores the original stock number, so the shared demo is unchanged for later
        // tests.
        m.cancel();
        QCOMPARE(m.asString(u"StockNo"_qs), own);

        // The listing: a number typed into the grid's cell is checked when the cell closes.
        QVERIFY(page->showTab(u"Listing"_qs));
        TDataGrid* grid = page->listing();
        const int col = grid->dataModel()->columnOf(u"StockNo"_qs);
        // The grid row is the view's position, so the cell edited belongs to the same machine.
        grid->setCurrentIndex(grid->model()->index(m.position(), col));
        shown.clear();
        test::onModal<QMessageBox>([&](QMessageBox* box) {
            shown << box->text();
            box->done(QMessageBox::Ok);
            test::onModal<QMessageBox>([&](QMessageBox* next) {
                shown << next->text();
                next->done(QMessageBox::Ok);
            });
        });
        // The grid's editor is a line edit inside the viewport. Return closes it, and closing is
        // when the number is checked.
        grid->edit(grid->currentIndex());
        auto* cell = grid->viewport()->findChild<QLineEdit*>();
        QVERIFY(cell);
        cell->setText(taken);
        QTest::keyClick(cell, Qt::Key_Return);
        QTRY_COMPARE(shown.size(), 2);
        // Here only the warning's presence is checked, not the order of the two boxes.
        QVERIFY(shown.contains(u"Stock number exists in another equipment record!"_qs));
        m.cancel();
    }

    void adLineBuiltWhenEmptyAndCounted() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Equipment);
        TEquipmentPage* page = b->equipmentPage();
        DataView& m = b->dm().MachTB();
        // Clearing and posting leaves the machine with no ad line. Showing the Advertising tab is
        // what builds one.
        QVERIFY(m.setValue(u"AdLine"_qs, QVariant()) && m.post());
        QVERIFY(page->showTab(u"Advertising"_qs));
        // The built line begins with the stock number, a comma and space, then the manufacturer.
        const QString expected = m.asString(u"StockNo"_qs) + u", "_qs + m.asString(u"Manufacturer"_qs);
        QVERIFY2(m.asString(u"AdLine"_qs).startsWith(expected), qPrintable(m.asString(u"AdLine"_qs)));
        // Nothing was typed: the line is saved and the record is not left in edit.
        QVERIFY(!m.isEditing());
        // The database row must hold the same text, which proves the built line was posted and not
        // only placed in the view.
        QCOMPARE(b->dm()
                     .database()
                     .scalar(u"SELECT AdLine FROM Machine WHERE MachID = ?"_qs, {m.currentKey()})
                     .toString(),
                 m.asString(u"AdLine"_qs));
        // A line built while the user edits another field joins that edit.
        QVERIFY(page->showTab(u"Description"_qs));
        QVERIFY(m.setValue(u"AdLine"_qs, QVariant()) && m.post());
        // Editing Model leaves the record in edit. The line then built joins that edit and
        // includes the new model text.
        QVERIFY(m.setValue(u"Model"_qs, u"Edited"_qs));
        QVERIFY(page->showTab(u"Advertising"_qs));
        QVERIFY(m.isEditing());
        QVERIFY(m.asString(u"AdLine"_qs).contains(u"Edited"_qs));
        QVERIFY(m.post());
        // A line that is there stays; the counter turns red above 80 characters.
        TMachAdvertisingTab* ad = page->detail()->advertising();
        // The counter shows the line's length: 81 characters shows "81" in red, and 80 is not red.
        QVERIFY(m.setValue(u"AdLine"_qs, QString(81, u'x')));
        QCOMPARE(ad->counter()->text(), u"81"_qs);
        QCOMPARE(ad->counter()->palette().color(QPalette::WindowText), QColor(Qt::red));
        QVERIFY(m.setValue(u"AdLine"_qs, QString(80, u'x')) && m.post());
        QVERIFY(ad->counter()->palette().color(QPalette::WindowText) != QColor(Qt::red));
        // Leaving the tab and coming back keeps a line that is already there, without rebuilding
        // it.
        QVERIFY(page->showTab(u"Description"_qs) && page->showTab(u"Advertising"_qs));
        QCOMPARE(m.asString(u"AdLine"_qs), QString(80, u'x'));
    }

    void historyTintsTheDetailEditors() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        TEquipmentDetail* d = b->equipmentPage()->detail();
        const QColor normal = d->header()->editor(u"StockNo"_qs)->palette().color(QPalette::Base);
        // Swapping to history tints the header editors, the description form and the specification
        // grid with one shared colour. Swapping back restores the header's normal base colour.
        b->swapCurrentAndHistory();
        const QColor tint = d->description()->form()->editor(u"Model"_qs)->palette().color(QPalette::Base);
        QVERIFY(tint != normal);
        QCOMPARE(d->header()->editor(u"StockNo"_qs)->palette().color(QPalette::Base), tint);
        QCOMPARE(d->description()->specsGrid()->tint(), tint);
        b->swapCurrentAndHistory();
        QCOMPARE(d->header()->editor(u"StockNo"_qs)->palette().color(QPalette::Base), normal);
    }

    void askingPriceDialogSetsThePrice() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Equipment);
        DataView& m = b->dm().MachTB();
        test::onModal<TAskingDlg>([](TAskingDlg* dlg) {
            // type simulates a user entry: select all, type, then invoke editingFinished so the
            // form reacts as if focus had left the field.
            auto type = [dlg](const QString& field, const QString& text) {
                auto* e = qobject_cast<QLineEdit*>(dlg->form()->editor(field));
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, text);
                QVERIFY(QMetaObject::invokeMethod(e, "editingFinished"));
            };
            type(u"QuotedPrice"_qs, u"10000"_qs);
            qobject_cast<QAbstractSpinBox*>(dlg->form()->editor(u"CommissionPercent"_qs))
                ->setProperty("value", 10);
            type(u"ProjectedAsking"_qs, u"12000"_qs);
            // The projected net is shown grouped with two decimals, while the asking price below
            // is read back in plain form.
            QCOMPARE(qobject_cast<QLineEdit*>(dlg->form()->editor(u"ProjectedNet"_qs))->text(),
                     u"3,000.00"_qs);
            dlg->accept();
        });
        b->equipmentPage()->detail()->description()->projectAskingPrice();
        QCOMPARE(m.asMoney(u"AskingPrice"_qs).toPlainString(), u"12000.00"_qs);
    }

    void templatesCommandsRoundTrip() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        // Both template commands must exist in the window before they are used.
        QVERIFY(b->commandBuilt(act::EditTemplates) && b->commandBuilt(act::AddMachineToTemplate));
        b->showPage(MainPage::Equipment);
        DataView& m = b->dm().MachTB();
        const QString title = m.asString(u"MachDescrip"_qs);
        const int machines = m.recordCount();
        // The current machine becomes a template and the dialog opens on it; there it makes a
        // new machine, shown in the detail with the focus in its stock number.
        QString shownTemplate;
        // The dialog opens on the template just made from the current machine. createEquipment
        // makes a new machine from it.
        test::onModal<TMachTempDlg>([&](TMachTempDlg* dlg) {
            shownTemplate = dlg->templates()->view()->asString(u"MachDescrip"_qs);
            dlg->createEquipment();
        });
        b->action(act::AddMachineToTemplate)->trigger();
        QCOMPARE(shownTemplate, title);
        // The new machine is current with the template's description. The detail tab opens with
        // focus in the stock number, reached through the event loop.
        QCOMPARE(m.recordCount(), machines + 1);
        QCOMPARE(m.asString(u"MachDescrip"_qs), title);
        QCOMPARE(b->equipmentPage()->tabs()->currentTabName(), u"Detail"_qs);
        QTRY_COMPARE(b->focusWidget(), b->equipmentPage()->detail()->header()->editor(u"StockNo"_qs));
    }

    void ebayCodeShowsTheListing() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Equipment);
        // Creating the eBay directory first means no "directory created" box can appear, since
        // none would be answered.
        QVERIFY(QDir().mkpath(g_demo->temp.path(u"ebay"_qs)));  // no "directory created" message
        QString text, title;
        test::onModal<TeBayDlg>([&](TeBayDlg* dlg) {
            title = dlg->windowTitle();
            text = dlg->htmlMemo()->toPlainText();
            dlg->accept();
        });
        // The eBay dialog opens modally inside this call. Its title and HTML are captured and
        // checked afterwards.
        b->EBayListingClick();
        QCOMPARE(title, u"eBay Code"_qs);
        QVERIFY(text.startsWith(u"<html>"_qs));
        QVERIFY(text.contains(u"Stock Number: "_qs + b->dm().MachTB().asString(u"StockNo"_qs)));
    }

    // Each picker over the demo's lists: the value chosen, the fields it copies from the chosen
    // row, and the fields it leaves alone.
    void pickersCopyTheirRules_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("copied");
        QTest::newRow("code fills category and subcategory")
            << u"MCode"_qs << QStringList{u"Category"_qs, u"SubCategory"_qs};
        QTest::newRow("subcategory fills code and category")
            << u"SubCategory"_qs << QStringList{u"MCode"_qs, u"Category"_qs};
        // An empty list means both other fields must keep their earlier values.
        QTest::newRow("category alone") << u"Category"_qs << QStringList{};
    }
    void pickersCopyTheirRules() {
        QFETCH(QString, field);
        QFETCH(QStringList, copied);
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Equipment);
        TTrelvaxDM& dm = b->dm();
        DataView& m = dm.MachTB();
        QVERIFY(!m.isEmpty());
        // The picker is built for the field under test.
        const PickerSpec picker = field == u"MCode"         ? codePicker(dm)
                                  : field == u"SubCategory" ? subcategoryPicker(dm)
                                                            : categoryPicker(dm);
        const FieldSpec spec = FieldSpec::pickerOf(field, {}, picker);
        const QStringList all = {u"MCode"_qs, u"Category"_qs, u"SubCategory"_qs};
        QVariantMap before, chosen;
        for (const QString& f : all) before[f] = m.asString(f);
        // The subcategory view's filter is saved, to prove the picker puts it back.
        const QString subcatFilter = dm.SubCatsTB().filter();
        QStringList listedCategories;
        test::onModal<TLookupDlg>([&](TLookupDlg* dlg) {
            DataView& src = dlg->source();
            // Every category the dialog lists is recorded, to check what the subcategory picker
            // offers.
            for (int r = 0; r < src.recordCount(); ++r)
                listedCategories << src.valueAt(r, u"Category"_qs).toString();
            // A row other than the record's own value, so that every copy shows.
            for (int r = src.recordCount() - 1; r >= 0; --r) {
                if (src.valueAt(r, picker.valueField).toString() == before[field].toString() && r > 0)
                    continue;
                src.locate(picker.valueField, src.valueAt(r, picker.valueField));
                break;
            }
            for (const QString& f : all)
                if (src.column(f)) chosen[f] = src.asString(f);
            dlg->accept();
        });
        // runPicker returns true when the dialog is accepted and the value is written.
        QVERIFY(runPicker(m, spec, FormContext{&dm.ui(), &dm}, b.get()));
        QVERIFY(!listedCategories.isEmpty());
        QCOMPARE(m.asString(field), chosen[field].toString());
        for (const QString& f : all) {
            if (f == field) continue;
            // Fields in the copied list must take the chosen row's value; the rest must keep the
            // record's earlier value.
            QCOMPARE(m.asString(f), (copied.contains(f) ? chosen : before)[f].toString());
        }
        if (field == u"SubCategory") {
            // Only the record's category was offered, and the list is whole again afterwards.
            listedCategories.removeDuplicates();
            QCOMPARE(listedCategories, QStringList{before[u"Category"_qs].toString()});
            QCOMPARE(dm.SubCatsTB().filter(), subcatFilter);
        }
        m.cancel();
    }

    // The display and "Mach Prefs" preferences: the X/Y/Z panel, and whether "Listed By" and the
    // purchase-from company take typing.
    void preferencesShapeTheDetail_data() {
        QTest::addColumn<bool>("xyz");
        QTest::addColumn<bool>("listedByEdit");
        QTest::addColumn<bool>("purchaseFromEdit");
        QTest::newRow("defaults") << false << false << false;
        QTest::newRow("X/Y/Z panel") << true << false << false;
        QTest::newRow("Listed By editable") << false << true << false;
        QTest::newRow("Purchased From editable") << false << false << true;
        QTest::newRow("all on") << true << true << true;
    }
    void preferencesShapeTheDetail() {
        QFETCH(bool, xyz);
        QFETCH(bool, listedByEdit);
        QFETCH(bool, purchaseFromEdit);
        // The two Mach Prefs flags go into the settings file before the browser opens. The X/Y/Z
        // flag goes into the user store and is applied afterwards through applyPreferences. Both
        // flags are reset at the end because the demo home is shared.
        IniFile settings(g_demo->temp.home().settingsPath());
        settings.writeFlag(u"Mach Prefs"_qs, u"ListedByEdit"_qs, listedByEdit);
        settings.writeFlag(u"Mach Prefs"_qs, u"PurchaseFromEdit"_qs, purchaseFromEdit);
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        userStore().writeFlag(u"XYZParams"_qs, u"Display"_qs, xyz);
        b->applyPreferences();
        b->showPage(MainPage::Equipment);
        TEquipmentPage* page = b->equipmentPage();
        QVERIFY(page->showTab(u"Description"_qs));
        QCOMPARE(page->detail()->description()->xyzForm()->isVisible(), xyz);
        QVERIFY(page->showTab(u"BuySell"_qs));
        TBoundForm* form = page->detail()->buySell()->form();
        auto* listedBy = qobject_cast<QComboBox*>(form->binding(u"ListedBy"_qs)->input());
        QVERIFY(listedBy && listedBy->lineEdit());
        // Listed By's line edit is read-only exactly when its preference is off.
        QCOMPARE(listedBy->lineEdit()->isReadOnly(), !listedByEdit);
        // Typing into the company reaches the record only where the preference allows it.
        DataView& m = b->dm().MachTB();
        const QString company = m.asString(u"PurchasedFrom"_qs);
        auto* from = qobject_cast<QLineEdit*>(form->binding(u"PurchasedFrom"_qs)->input());
        QVERIFY(from);
        from->setFocus();
        from->selectAll();
        QTest::keyClicks(from, u"Typed Co"_qs);
        // Moving focus to the purchase date is what ends the company edit.
        form->editor(u"PurchaseDate"_qs)->setFocus();
        QCOMPARE(m.asString(u"PurchasedFrom"_qs), purchaseFromEdit ? u"Typed Co"_qs : company);
        m.cancel();
        settings.writeFlag(u"Mach Prefs"_qs, u"ListedByEdit"_qs, false);
        settings.writeFlag(u"Mach Prefs"_qs, u"PurchaseFromEdit"_qs, false);
    }

    void photoThumbnailsShownAndChosen() {
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Equipment);
        DataView& m = b->dm().MachTB();
        const Home home = g_demo->temp.home();
        // The photo store is built for the current machine's stock number with the home's photo
        // options.
        const EquipmentPhotos store(home, m.asString(u"StockNo"_qs), PhotoOptions::read(home));
        QDir().mkpath(store.photoDir());
        QImage red(600, 400, QImage::Format_RGB32);
        red.fill(Qt::red);
        // Photos 1 and 3, the second without a thumbnail file.
        QVERIFY(red.save(store.photoTarget(0), "JPEG") && red.save(store.photoTarget(2), "JPEG"));
        QDir().mkpath(store.thumbnailDir());
        QVERIFY(red.scaled(150, 100).save(store.thumbnailTarget(0), "JPEG"));
        QVERIFY(b->equipmentPage()->showTab(u"Photos"_qs));
        TMachPhotosTab* photos = b->equipmentPage()->detail()->photos();
        QListWidget* thumbs = photos->thumbnails();
        // Two thumbnails are listed, one per photo, and the second is labelled "3". Its picture
        // arrives later, so polling checks that the pixel at the centre of the 150 by 100 icon is
        // red.
        QTRY_COMPARE(thumbs->count(), 2);
        QCOMPARE(thumbs->item(1)->text(), u"3"_qs);
        // Read beside the window: each thumbnail's picture arrives, red.
        QTRY_VERIFY(!thumbs->item(1)->icon().pixmap(150, 100).toImage().isNull() &&
                    thumbs->item(1)->icon().pixmap(150, 100).toImage().pixelColor(75, 50).red() > 200);
        // Clicking a thumbnail shows its photo.
        thumbs->setCurrentRow(1);
        // The second list row is photo index 2, the third photo.
        QCOMPARE(photos->shownPhoto(), 2);
        QVERIFY(!photos->picture()->pixmap().isNull());
        // The files are removed and the list refreshed, so an empty list must follow.
        for (const QString& f : {store.photoPath(0), store.photoPath(2), store.thumbnailPath(0)})
            QFile::remove(f);
        photos->refreshThumbnails();
        QTRY_COMPARE(thumbs->count(), 0);
    }

    void photoTabsFollowThePhotoCount() {
        // With a photo count of 1 the photo tabs stay hidden. Raising it to 6 and refreshing shows
        // six tabs labelled from 1 to 6.
        IniFile(g_demo->temp.home().settingsPath()).writeString(u"HTML"_qs, u"Photos"_qs, u"1"_qs);
        auto b = test::openBrowser(*g_demo);
        QVERIFY(b);
        b->showPage(MainPage::Equipment);
        QVERIFY(b->equipmentPage()->showTab(u"Photos"_qs));
        TMachPhotosTab* photos = b->equipmentPage()->detail()->photos();
        QVERIFY(!photos->photoTabs()->isVisible());
        IniFile(g_demo->temp.home().settingsPath()).writeString(u"HTML"_qs, u"Photos"_qs, u"6"_qs);
        photos->refreshPhotoTabs();
        QVERIFY(photos->photoTabs()->isVisible());
        QCOMPARE(photos->photoTabs()->count(), 6);
        QCOMPARE(photos->photoTabs()->tabText(5), u"6"_qs);
        // No photo in the demo: an empty frame and the display lists off.
        QVERIFY(photos->picture()->pixmap().isNull());
        // With no photo shown, the frame is empty and the scale list is disabled.
        QVERIFY(!photos->scaleList()->isEnabled());
    }
};

QTEST_MAIN(TestEquipmentPage)
#include "tst_equipmentpage.moc"
