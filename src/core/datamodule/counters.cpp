/*
 * Maps each Counter to its NextNums column and to its retry question, and draws numbers from that
 * table. tryDraw does one read, increment and write inside a write transaction and returns nothing
 * on any failure. drawCounter repeats it for as long as the user answers OK.
 */
#include "counters.h"

#include <QSqlQuery>

#include "database.h"
#include "ui.h"

namespace trelvax {

QString counterField(Counter c) {
    switch (c) {
        case Counter::Invoice:
            return u"Invoice"_qs;
        case Counter::PONumber:
            return u"PONumber"_qs;
        case Counter::SRNumber:
            return u"SRNumber"_qs;
        case Counter::StockNo:
            return u"StockNo"_qs;
    }
    // Reached only for a value outside the enum, and gives an empty name.
    return {};
}

QString counterQuestion(Counter c) {
    switch (c) {
        case Counter::Invoice:
            return u"Could not insert invoice - Try again?"_qs;
        case Counter::PONumber:
            return u"Could not insert purchase order - Try again?"_qs;
        case Counter::SRNumber:
            return u"Could not insert Shipping Request - Try again?"_qs;
        case Counter::StockNo:
            return u"Could not get next stock number - Try again?"_qs;
    }
    return {};
}

namespace {
std::optional<int> tryDraw(Database& db, const QString& counter) {
    const QString field = db.dialect().ident(counter);
    TransactionGuard tx(db, true);
    if (!tx.active()) return std::nullopt;
    QSqlQuery q(db.sql());
    const QString rk = db.dialect().rowKey();
    // The lowest row key is taken, so with several rows only the first counts; the dialect's
    // row-locking suffix is appended to the read.
    if (!db.exec(q, QStringLiteral("SELECT %1, %2 FROM NextNums ORDER BY %2 LIMIT 1").arg(field, rk) +
                        db.dialect().lockRowsSuffix()))
        return std::nullopt;
    qint64 row = 0;
    int n = 1;
    if (q.next()) {
        row = q.value(1).toLongLong();
        // A NULL counter counts as 1, so the first draw returns 1 and stores 2.
        if (!q.value(0).isNull()) n = q.value(0).toInt();
        // Releases the SELECT before q is reused for the write.
        q.finish();
        if (!db.exec(q, QStringLiteral("UPDATE NextNums SET %1 = ? WHERE %2 = ?").arg(field, rk),
                     {n + 1, row}))
            return std::nullopt;
    } else {
        // A database without its counter row gets one.
        q.finish();
        // Without a row, 1 is issued and 2 is stored in a new row.
        if (!db.exec(q, QStringLiteral("INSERT INTO NextNums (%1) VALUES (?)").arg(field), {n + 1}))
            return std::nullopt;
    }
    // A number counts only once committed; a failed commit returns nothing, and drawCounter then
    // asks whether to try again.
    if (!tx.commit()) return std::nullopt;
    return n;
}
}  // namespace

std::optional<int> drawCounter(Database& db, Ui& ui, Counter c) {
    const QString field = counterField(c);
    for (;;) {
        if (auto n = tryDraw(db, field)) return n;
        if (ui.ask(counterQuestion(c), MsgIcon::Question, MsgButtons::OkCancel, u"Open Error"_qs) !=
            MsgButton::Ok)
            return std::nullopt;
    }
}

}  // namespace trelvax
