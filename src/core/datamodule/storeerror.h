#pragma once

#include <QSqlError>
#include <QString>

#include "dialect.h"

namespace trelvax {

// A failed write in the store's own terms, mapped to the three conditions the program
// distinguishes. Everything else keeps the store's message.
struct StoreError {
    enum Code {
        None = 0,
        DuplicateKey = 9729,
        RequiredField = 9732,
        Locked = 10241,
        Other = -1,
    };
    Code code = None;
    QString field;                // the empty required field, when known
    QString message;              // the store's own text
    bool changedByOther = false;  // a Locked error that is really a field changed by another workstation
    bool fromStore = true;        // false for errors the program raised itself

    bool isError() const { return code != None; }
    static StoreError fromSql(const QSqlError& error, const Dialect& dialect);
    static StoreError program(const QString& message);
};

}  // namespace trelvax
