#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "catalogue.h"
#include "filtercriteria.h"
#include "pagesetup.h"

namespace trelvax {

class DataView;
class TTrelvaxDM;

// The filter dialogs of the main window, one per list.
enum class FilterKind {
    Equipment,
    Contacts,
    QuotesByContact,
    QuotesByEquipment,
    Activities,
    Wanteds,
    Invoices,
    PurchaseOrders
};
inline constexpr int kFilterKindCount = 8;

// A field a filter dialog offers, with the label and type the list shows.
struct FilterField {
    QString name;
    QString label;
    FieldType type = FieldType::String;
};

// "Filter Equipment", "Filter Contacts", "Filter Quotes", ...
QString filterCaption(FilterKind kind);
// The views the dialog's criteria filter (the quotes detail has one for the inventory and one for
// the history).
QList<DataView*> filterTargets(FilterKind kind, TTrelvaxDM& dm);
// The fields offered, in the dialog's natural order.
QList<FilterField> filterFields(FilterKind kind, TTrelvaxDM& dm);
// The field selected when the dialog opens.
QString defaultFilterField(FilterKind kind, const QList<FilterField>& fields);

// The Filter command's dialog on a page (none on the Browser page), and the Quotations page's
// quotes detail dialog ("&Quotes").
std::optional<FilterKind> masterFilter(MainPage page, bool contactsMaster);
FilterKind quotesFilter(bool contactsMaster);

// Criteria on fields the dialog does not offer are left out; their labels go to `dropped`.
FilterCriteria offeredCriteria(const FilterCriteria& criteria, const QList<FilterField>& fields,
                               QStringList* dropped);

// The criteria of every dialog, kept from one use of a dialog to the next for the whole run.
class FilterCriteriaStore {
public:
    const FilterCriteria& criteria(FilterKind kind) const { return m_criteria[size_t(kind)]; }
    bool isFiltered(FilterKind kind) const;
    // Keeps the criteria and applies them to the dialog's lists.
    void apply(FilterKind kind, const FilterCriteria& criteria, TTrelvaxDM& dm);
    // Empties the criteria; every row shows again.
    void clear(FilterKind kind, TTrelvaxDM& dm) { apply(kind, {}, dm); }

private:
    std::array<FilterCriteria, kFilterKindCount> m_criteria;
};

// The program's own filters that clearing a page's filters also drops, until their check boxes
// are used again: "Done = False", "Fulfilled = 'N'", and "Void = False" of invoices and of
// purchase orders.
enum class BuiltInFilter { None, NotDone, NotFulfilled, InvoicesNotVoid, OrdersNotVoid };

// What "Clear filters" does on a page.
struct ClearFiltersRule {
    std::optional<FilterKind> master;
    // The Quotations page also clears the quotes detail while "Show Matching" is ticked.
    std::optional<FilterKind> detailWhenMatching;
    BuiltInFilter builtIn = BuiltInFilter::None;
    // The Contacts and Equipment pages end broadcast selection mode.
    bool endsBroadcast = false;
};
ClearFiltersRule clearFiltersRule(MainPage page, bool contactsMaster);

void dropBuiltInFilter(BuiltInFilter filter, TTrelvaxDM& dm);

// Carries out the page's rule. True when broadcast selection mode is to end.
bool clearPageFilters(MainPage page, bool contactsMaster, bool showMatching, FilterCriteriaStore& store,
                      TTrelvaxDM& dm);

}  // namespace trelvax
