#pragma once

#include <QObject>
#include <QString>

namespace trelvax {

class DataView;
class TTrelvaxDM;
class Ui;

// The rules of the contact screens that are not record rules: defaults taken when a box is
// entered, the case of addresses when a box is left, and where a double-click leads.

// Entering an empty shipping field (HomeAddr1, HomeAddr2, HomeCity, HomeState, HomeZip,
// HomePhone) copies the business value (Address1, Address2, City, State, Zip, Phone) into it and
// saves the contact. True when something was copied; a filled field is left alone.
bool copyShippingDefault(DataView& contacts, const QString& shippingField);
// The business field a shipping field takes its default from (empty for other fields).
QString shippingSource(const QString& shippingField);

// Leaving an e-mail box with unsaved changes stores the changed addresses of the contact in lower
// case (the contact's, the assistant's and the secondary contact's).
void lowerCaseEmails(DataView& contacts);
// Leaving the website box with unsaved changes stores the address in lower case.
void lowerCaseWebsite(DataView& contacts);

// "For Sale" double-click: the equipment list loses its filter, is sorted by stock number and
// put on that stock number; the Equipment page is asked to show. False when it is not in the
// inventory.
bool showEquipmentInInventory(TTrelvaxDM& dm, const QString& stockNo);

// Choosing a sales person in a grid makes that person the current user (name, ID and e-mail
// from the staff row). False when no sales person has that name.
bool makeCurrentSalesPerson(TTrelvaxDM& dm, const QString& name);

// "Select Contacts" of the Companies window: every selected contact of the list (its selected
// row keys) belongs to the company from now on. The number of contacts saved.
int assignContactsToCompany(DataView& contacts, int compId);

// A contact inserted with "+" is saved at once (it needs its number before anything is typed).
// When the user moves off such a contact and nothing was ever typed into it (no name, company,
// phone or e-mail, no correspondence or wanted), the guard offers to discard it instead of
// leaving an empty record behind.
class NewContactGuard : public QObject {
    Q_OBJECT
public:
    NewContactGuard(TTrelvaxDM& dm, Ui& ui, QObject* parent = nullptr);

    // The contact the guard watches (0: none).
    int watched();
    // Checks now: asks about the watched contact when the contact table is no longer on it (or
    // `leaving` says the user leaves it some other way). True when it was discarded.
    bool check(bool leaving = false);
    // Whether a stored contact holds nothing the user typed.
    static bool isBlank(TTrelvaxDM& dm, int custId);
    static QString question();

private:
    void stateChanged();
    void capture();

    TTrelvaxDM& m_dm;
    Ui& m_ui;
    bool m_wasInserting = false;
    bool m_capture = false;  // saved after an insert: the next position is the new contact
    int m_custId = 0;
    bool m_asking = false;
};

}  // namespace trelvax
