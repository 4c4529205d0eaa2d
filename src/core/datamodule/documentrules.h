#pragma once

#include <QString>
#include <QStringList>

namespace trelvax {

class DataView;
class TTrelvaxDM;
class Ui;

// The rules of the invoice, purchase-order and shipping-request screens that hold without a
// window: what a look-up copies into the document, the standard memo and "Update inventory".

// Bill to (invoices) or purchase from (orders): the contact's company, name and business address.
void copyBillTo(DataView& header, const DataView& contact);

// The address a shipment goes to: the home address when the contact has one, else the business
// address, each with its own phone.
struct ShipAddress {
    QString address1, cityLine, country, phone;
    bool home = false;
};
ShipAddress shipAddressOf(const DataView& contact);
// "City, ST  Zip" as every document prints it.
QString cityLine(const QString& city, const QString& state, const QString& zip);

// Ship to on an invoice or order.
void copyShipTo(DataView& header, const DataView& contact);
// An equipment line takes the machine's title, numbers and equipment; its price is the asking
// price on an invoice, the purchase price on an order.
void copyEquipmentLine(DataView& line, const DataView& machine, bool invoice);
// An expense line takes the expense type's description.
void copyExpenseType(DataView& line, const DataView& expense);

// The three parties of a shipping request.
enum class ShippingParty { Broker, Pickup, ShipTo };
// The broker gets company, contact, phone and fax; pickup and ship-to also the address, the home
// one when there is one. The fax is always the business fax.
void copyShippingParty(DataView& requests, ShippingParty party, const DataView& contact);

// "Memo:": the standard memo of NextNums replaces the document's memo and the header is saved.
bool applyStandardMemo(TTrelvaxDM& dm, bool invoice);

inline constexpr char16_t kUpdateInventoryQuestion[] = u"Update inventory?";
inline constexpr char16_t kPendingSaleMessage[] = u"Status of all invoice items set to \"Pending Sale\"";

struct InventoryUpdate {
    bool asked = false;   // the question was answered OK
    int updated = 0;      // machines set to pending sale
    QStringList skipped;  // lines whose machine is not in the inventory (stock numbers)
    bool failed = false;  // a save failed (reported by the data module)
};

// "Update inventory" on the current invoice: after the question, every equipment line's machine in
// the inventory is sold to the invoice's contact at the line's price and set to pending sale
// ("P"), off the website. Lines without a machine, or whose machine is gone, change nothing.
InventoryUpdate updateInventory(TTrelvaxDM& dm, Ui& ui);

}  // namespace trelvax
