#pragma once

#include <QString>

namespace trelvax {

class DataView;

// A few words naming the current row, for questions about it: the stock number and title of a
// machine, the company and name of a contact, the number of an invoice; else its first column.
QString recordTitle(const DataView& view);

// "Delete <title>?": the one question before a row is deleted (views whose record rule asks its
// own question are not asked twice).
QString deleteQuestion(const DataView& view);

}  // namespace trelvax
