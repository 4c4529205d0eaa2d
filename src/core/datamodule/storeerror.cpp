/*
 * Turns a QSqlError into a StoreError by matching the driver's native code and message text
 * against the conditions the program handles. SQLite and the server dialect have separate rules.
 * Errors the program raises itself come from program() and are marked as not from the store.
 */
#include "storeerror.h"

#include <QRegularExpression>

namespace trelvax {

StoreError StoreError::program(const QString& message) {
    StoreError e;
    e.code = Other;
    e.message = message;
    e.fromStore = false;
    return e;
}

StoreError StoreError::fromSql(const QSqlError& error, const Dialect& dialect) {
    StoreError e;
    // No error leaves the code at None, so isError() is false.
    if (error.type() == QSqlError::NoError) return e;
    e.code = Other;
    // The database's own text is preferred, and the driver's general text is used when that is
    // empty.
    e.message = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const QString native = error.nativeErrorCode();
    const QString text = error.databaseText();
    if (dialect.isSqlite()) {
        // Primary result codes: 5 busy, 6 locked, 19 constraint.
        if (native == u"5" || native == u"6" || text.contains(u"database is locked") ||
            text.contains(u"busy")) {
            e.code = Locked;
        } else if (text.contains(u"UNIQUE constraint failed") || text.contains(u"PRIMARY KEY")) {
            e.code = DuplicateKey;
        } else if (text.contains(u"NOT NULL constraint failed")) {
            e.code = RequiredField;
            // Captures the column after the table name, so "NOT NULL constraint failed:
            // Machine.StockNo" gives StockNo.
            static const QRegularExpression re(u"NOT NULL constraint failed: [^.]+\\.(\\w+)"_qs);
            const auto m = re.match(text);
            if (m.hasMatch()) e.field = m.captured(1);
        }
    } else {
        if (native == u"23505") {
            e.code = DuplicateKey;
        } else if (native == u"23502") {
            e.code = RequiredField;
            // Captures the first quoted column name in the server's message; without a match,
            // field stays empty.
            static const QRegularExpression re(u"column \"(\\w+)\""_qs);
            const auto m = re.match(text);
            if (m.hasMatch()) e.field = m.captured(1);
        } else if (native == u"55P03" || native == u"40P01" || native == u"40001") {
            // Anything else keeps code Other with the store's message.
            e.code = Locked;
        }
    }
    return e;
}

}  // namespace trelvax
