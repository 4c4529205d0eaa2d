// The date range dialog's checks, in their order, and the range as the report heading prints it.
#include <QTest>

#include "reportdaterange.h"

using namespace trelvax;

// Checks that ReportDateRange reports the first failing check's message, or an empty string when
// the range is valid.
class TestReportDateRange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checksInOrder_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("error");
        const QDate d(2024, 3, 9);
        // With both dates empty only the start message appears, so the start check runs before the
        // end check.
        QTest::newRow("both empty: start first") << QDate() << QDate() << u"Start Date is empty!"_qs;
        QTest::newRow("start empty") << QDate() << d << u"Start Date is empty!"_qs;
        QTest::newRow("end empty") << d << QDate() << u"End Date is empty!"_qs;
        // An end one day before the start fails even though both dates are set.
        QTest::newRow("end before start") << d << d.addDays(-1) << u"End date is earlier than start date!"_qs;
        // A range of a single day is valid, and valid ranges give an empty error.
        QTest::newRow("one day") << d << d << QString();
        // Crossing into a new year is accepted.
        QTest::newRow("over a year end") << QDate(2023, 12, 31) << QDate(2024, 1, 1) << QString();
    }
    void checksInOrder() {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, error);
        QCOMPARE(ReportDateRange({start, end}).error(), error);
    }

    void printsAsARange() {
        // Both dates print as MM/dd/yyyy, joined by " - ".
        QCOMPARE(ReportDateRange({QDate(2024, 1, 5), QDate(2024, 12, 31)}).text(),
                 u"01/05/2024 - 12/31/2024"_qs);
    }
};

QTEST_GUILESS_MAIN(TestReportDateRange)
#include "tst_reportdaterange.moc"
