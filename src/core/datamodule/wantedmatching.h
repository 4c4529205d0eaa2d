#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace trelvax {

class Database;
class DataView;
class Dialect;
class TTrelvaxDM;

// Matching wanteds to equipment in stock, both ways. Values compare exactly (case and all), an
// empty value matches nothing, only open wanteds match and sold equipment (`MachSold`) never does.

enum class MatchBasis { CategorySubcategoryManufacturer, CategorySubcategory, CategoryManufacturer, Code };

struct MatchOption {
    int number;
    MatchBasis basis;
    QString caption;  // "&&" stands for one ampersand on a button
};

// "Matching Equipment:" (options 1, 2, 3, 8) and "Matching Wanteds:" (4, 5, 6, 7), in button order.
const QList<MatchOption>& equipmentMatchOptions();
const QList<MatchOption>& wantedMatchOptions();
std::optional<MatchOption> matchOption(int number);

// The statements of `MatchWantedSQL` (equipment for the current wanted) and `MatchMachSQL` (open
// wanteds for the current equipment), with parameters :Category, :SubCategory, :Manufacturer, :MCode.
QString matchWantedSql(const Dialect& d, MatchBasis basis);
QString matchMachSql(const Dialect& d, MatchBasis basis);

// Re-writes the panel statement of the option and re-runs it when it is open; the option stays
// chosen for the life of the data module. False for a number that is no option.
bool applyMatchOption(TTrelvaxDM& dm, int number);
// The option a panel's statement was last written for (1 and 4 at start).
int currentMatchOption(const DataView& panel);

// The fields a match compares, of a wanted or a piece of equipment.
struct MatchFields {
    QString category, subCategory, manufacturer, code;
    static MatchFields of(const DataView& row);
    // False when a field the basis compares is empty: such a record matches nothing.
    bool usable(MatchBasis basis) const;
};

// How many open wanteds match a piece of equipment, and how many machines in stock match a
// wanted. -1 when the store failed.
int countOpenWantedsMatching(Database& db, const MatchFields& equipment, MatchBasis basis);
int countEquipmentMatching(Database& db, const MatchFields& wanted, MatchBasis basis);

// Every open wanted (dated on or after `since` when given) with the equipment it matches.
struct WantedWithMatches {
    QVariantMap wanted;            // CustID, Date, Requester, Description, MCode, Category, ...
    QList<QVariantMap> equipment;  // MachID, StockNo, MachDescrip, Manufacturer, Model, ...
};
struct MatchesList {
    bool ok = true;
    QString error;
    int openWanteds = 0;               // open wanteds considered, with matches or not
    QList<WantedWithMatches> matched;  // newest wanted first; machines by stock number
};
MatchesList listMatches(Database& db, MatchBasis basis, const QDate& since = {});

}  // namespace trelvax
