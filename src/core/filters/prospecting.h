#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace trelvax {

class TTrelvaxDM;

// The five prospects: contacts who use, were quoted, bought or want a kind of equipment.
enum class ProspectKind { SicCode, MachineryUsedCode, TypesQuoted, TypesPurchased, Wanted };

struct ProspectRequest {
    ProspectKind kind = ProspectKind::SicCode;
    QString code;                   // SIC code or machinery-used code
    QString category, subcategory;  // quoted and purchased
    QDate since;                    // wanted: dated on or after
    QString text;                   // wanted: description containing it, any letter case
};

// "By Equipment &Use (SIC) Codes", ... (Prospect menu) and the dialog captions.
QString prospectCommand(ProspectKind kind);
QString prospectCaption(ProspectKind kind);

// The message for the first input that is missing ("Please select a code", ...), or empty.
QString prospectInputMessage(const ProspectRequest& request);

// Fills the contacts listing's query (CustSQL) with the contacts the request finds, one row per
// contact, in contact-ID order, driving the progress bar through 10 steps. Returns the number
// found, or -1 when the query failed (reported).
int runProspect(TTrelvaxDM& dm, const ProspectRequest& request);

// The contacts query back to its standard statement: every contact by company name.
void restoreContactsQuery(TTrelvaxDM& dm);

// What the subcategory drop-down of the category prospects offers: the category's subcategories,
// or the message saying why there is nothing to drop down.
struct SubcategoryOffer {
    QStringList subcategories;
    QString message;
};
SubcategoryOffer subcategoriesFor(TTrelvaxDM& dm, const QString& category);

}  // namespace trelvax
