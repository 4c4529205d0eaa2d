// The browser page's history and its home-page address.
#include <QTest>

#include "browserhistory.h"
#include "home.h"
#include "inifile.h"
#include "testsupport.h"

using namespace trelvax;

class TestBrowserHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void navigationKeepsAHistoryLikeABrowser() {
        BrowserHistory h;
        QVERIFY(!h.canGoBack());
        QVERIFY(!h.canGoForward());
        for (const char* a : {"A", "B", "C"}) h.beforeNavigate(QString::fromLatin1(a));
        QCOMPARE(h.entries(), QStringList({u"A"_qs, u"B"_qs, u"C"_qs}));
        QCOMPARE(h.position(), 2);
        QVERIFY(h.canGoBack());
        QVERIFY(!h.canGoForward());
        QCOMPARE(h.backAddress(), u"B"_qs);
        // An address already in the history moves the position there, the list unchanged.
        h.beforeNavigate(u"A"_qs);
        QCOMPARE(h.position(), 0);
        QCOMPARE(h.entries().size(), 3);
        QVERIFY(!h.canGoBack());
        QCOMPARE(h.forwardAddress(), u"B"_qs);
        // A new address with the position at A drops what lay ahead: A, D with D current.
        h.beforeNavigate(u"D"_qs);
        QCOMPARE(h.entries(), QStringList({u"A"_qs, u"D"_qs}));
        QCOMPARE(h.position(), 1);
        QCOMPARE(h.current(), u"D"_qs);
    }

    void typedAddressesGoToTheTopOfTheBox() {
        BrowserHistory h;
        h.markTyped();
        h.beforeNavigate(u"one"_qs);
        h.beforeNavigate(u"linked"_qs);  // followed from a page: not added to the box
        h.markTyped();
        h.beforeNavigate(u"two"_qs);
        h.markTyped();
        h.beforeNavigate(u"one"_qs);
        QCOMPARE(h.addressList(), QStringList({u"one"_qs, u"two"_qs}));
    }

    void homePageFollowsTheWebDrive() {
        test::TempHome temp;
        const Home home = temp.home();
        IniFile ini(temp.path(u"trelvaxall.ini"_qs));
        QCOMPARE(homePageAddress(home, ini), home.htmlDir() + u"/index.htm"_qs);
        ini.writeString(u"Main Page"_qs, u"Home"_qs, u"default.html"_qs);
        ini.writeString(u"WebDrive"_qs, u"Use"_qs, u"1"_qs);
        ini.writeString(u"WebDrive"_qs, u"Drive"_qs, temp.path(u"site"_qs));
        QCOMPARE(homePageAddress(home, ini), temp.path(u"site/default.html"_qs));
        // Off again: the home's html folder, whatever the drive says.
        ini.writeString(u"WebDrive"_qs, u"Use"_qs, u"0"_qs);
        QCOMPARE(homePageAddress(home, ini), home.htmlDir() + u"/default.html"_qs);
    }
};

QTEST_GUILESS_MAIN(TestBrowserHistory)
#include "tst_browserhistory.moc"
