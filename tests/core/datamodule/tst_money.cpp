// Money: exact ten-thousandths, cents rounded half away from zero.
#include <QTest>

#include "money.h"

using namespace trelvax;

class TestMoney : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row pairs a parsed amount with the cent string it must print; the half-cent rows fix
    // the rounding direction for both signs, -0.0049 shows that a negative amount rounding to zero
    // prints as 0.00 with no minus sign, and the grouped row shows that parse drops the dollar
    // sign and the thousands commas.
    void roundsToCentsHalfAwayFromZero_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("cents");
        QTest::newRow("10.005") << u"10.005"_qs << u"10.01"_qs;
        QTest::newRow("-10.005") << u"-10.005"_qs << u"-10.01"_qs;
        QTest::newRow("10.0049") << u"10.0049"_qs << u"10.00"_qs;
        QTest::newRow("0.0050") << u"0.005"_qs << u"0.01"_qs;
        QTest::newRow("-0.0049") << u"-0.0049"_qs << u"0.00"_qs;
        QTest::newRow("grouped") << u"$1,234,567.891"_qs << u"1234567.89"_qs;
    }
    void roundsToCentsHalfAwayFromZero() {
        QFETCH(QString, amount);
        QFETCH(QString, cents);
        Money m;
        QVERIFY(Money::parse(amount, &m));
        QCOMPARE(m.roundedToCents().toPlainString(), cents);
    }

    void doublesAndProducts() {
        // In ten-thousandths, 10.005 is 100050; the double is taken to the nearest raw unit,
        // although 10.005 has no exact binary form.
        QCOMPARE(Money::fromDouble(10.005).raw(), 100050);
        QCOMPARE(Money::fromDouble(-10.005).roundedToCents().toPlainString(), u"-10.01"_qs);
        // 2 x 100.00 at 5.5 %: 11.00 tax.
        QCOMPARE(Money::fromUnits(200).percent(5.5).toPlainString(), u"11.00"_qs);
        QCOMPARE(Money::fromUnits(1000).percent(50) + Money::fromUnits(1), Money::fromUnits(501));
        QCOMPARE(Money::fromRaw(12345678).toGroupedString(), u"1,234.57"_qs);
        // 12345678 raw is 1234.5678: two decimals by default give 1,234.57, and four keep every
        // digit.
        QCOMPARE(Money::fromRaw(-12345678).toGroupedString(4), u"-1,234.5678"_qs);
        QCOMPARE(Money().toGroupedString(), u"0.00"_qs);
    }

    void rejectsWhatIsNotAnAmount() {
        Money m;
        for (const char* bad : {"", "abc", "1.2.3", "12a", "-", "$"})
            QVERIFY2(!Money::parse(QString::fromLatin1(bad), &m), bad);
        // Parentheses are read as a minus sign.
        QVERIFY(Money::parse(u"(12.50)"_qs, &m));
        QCOMPARE(m.toPlainString(), u"-12.50"_qs);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
