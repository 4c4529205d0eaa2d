#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

#include "money.h"

namespace trelvax {

class ReportContext;

// What a printed item shows, worked out for each row: a literal, a field, a computed text, a sum.
class ReportValue {
public:
    using Function = std::function<QString(const ReportContext&)>;

    ReportValue() = default;
    ReportValue(Function f) : m_fn(std::move(f)) {}  // NOLINT: lambdas convert on purpose

    static ReportValue text(const QString& literal);
    // A field in its printed form (see reportText).
    static ReportValue field(const QString& name);
    // A money field with two decimals.
    static ReportValue money(const QString& name);
    // A date field as mm/dd/yyyy.
    static ReportValue date(const QString& name);
    // A sum of the band's scope with two decimals.
    static ReportValue sum(const QString& name);
    // The number of rows in the band's scope.
    static ReportValue count();
    // The page number; "{page}" and "{pages}" in the format become the page and the page count.
    static ReportValue pageNumber(const QString& format = QStringLiteral("Page {page} of {pages}"));
    static ReportValue printDate();

    QString operator()(const ReportContext& ctx) const;
    bool isNull() const { return !m_fn && m_literal.isNull(); }
    bool hasPageTokens() const { return m_pageTokens; }

private:
    Function m_fn;
    QString m_literal;
    bool m_pageTokens = false;
};

// Printed forms of stored values: dates as mm/dd/yyyy, money with two decimals and thousands
// separators, whole numbers plain, other numbers without trailing zeros, text as it is.
QString reportText(const QVariant& v);
QString reportDate(const QVariant& v);
QString reportMoney(const QVariant& v);
QString reportMoney(Money m);
// A stored amount as Money: Money itself, a number, or a text in money form; anything else is 0.
Money reportMoneyValue(const QVariant& v);
// A quantity with up to two decimals and no trailing zeros ("2", "2.5", "0.25").
QString reportQuantity(double q);

}  // namespace trelvax
