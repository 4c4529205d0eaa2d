#pragma once

#include <QString>
#include <optional>

namespace trelvax {

class Database;
class Ui;

// The counters of the single NextNums row: invoice, purchase-order, shipping-release and stock
// numbers. A draw reads N and stores N + 1 in one short write transaction, so two workstations
// never receive the same number and a drawn number is never issued again.
enum class Counter { Invoice, PONumber, SRNumber, StockNo };

QString counterField(Counter c);
// The question asked when the counter cannot be drawn.
QString counterQuestion(Counter c);

// Draws the next number. When the store refuses (another workstation holds the row too long),
// asks the counter's question with OK and Cancel under the caption "Open Error"; OK tries
// again, Cancel returns nothing and the insert that asked is abandoned.
std::optional<int> drawCounter(Database& db, Ui& ui, Counter c);

}  // namespace trelvax
