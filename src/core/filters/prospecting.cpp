// Prospects as a condition on the contacts query: a contact is listed once, however many of its
// codes, quotes, purchases or wanteds match.
#include "prospecting.h"

#include <QSqlQuery>

#include "filtercriteria.h"
#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

// These are menu texts, so '&' marks each command's accelerator key.
QString prospectCommand(ProspectKind kind) {
    switch (kind) {
        case ProspectKind::SicCode:
            return u"By Equipment &Use (SIC) Codes"_qs;
        case ProspectKind::MachineryUsedCode:
            return u"By &Equipment Used Codes"_qs;
        case ProspectKind::TypesQuoted:
            return u"By Equipment Types &Quoted"_qs;
        case ProspectKind::TypesPurchased:
            return u"By Equipment Types &Purchased"_qs;
        case ProspectKind::Wanted:
            return u"By Equipment &Wanted"_qs;
    }
    return {};
}

QString prospectCaption(ProspectKind kind) {
    switch (kind) {
        case ProspectKind::SicCode:
            return u"Prospect For Contacts By SIC Code"_qs;
        case ProspectKind::MachineryUsedCode:
            return u"Prospect for Contacts by Machinery Used Code"_qs;
        case ProspectKind::TypesQuoted:
            return u"Prospect For Contacts By Equipment Types Quoted"_qs;
        case ProspectKind::TypesPurchased:
            return u"Prospect For Contacts By Equipment Types Purchased"_qs;
        case ProspectKind::Wanted:
            return u"Prospect For Contacts By Wanted"_qs;
    }
    return {};
}

// The fields are checked in the order the dialog asks for them, and only the first missing one is
// named. An empty result means the request can run. Values are trimmed, so blanks count as
// missing.
QString prospectInputMessage(const ProspectRequest& r) {
    switch (r.kind) {
        case ProspectKind::SicCode:
        case ProspectKind::MachineryUsedCode:
            return r.code.trimmed().isEmpty() ? u"Please select a code"_qs : QString();
        case ProspectKind::TypesQuoted:
        case ProspectKind::TypesPurchased:
            if (r.category.trimmed().isEmpty()) return u"Please select a category"_qs;
            return r.subcategory.trimmed().isEmpty() ? u"Please select a subcategory"_qs : QString();
        case ProspectKind::Wanted:
            if (!r.since.isValid()) return u"Please select a date"_qs;
            return r.text.trimmed().isEmpty() ? u"Please enter a description"_qs : QString();
    }
    return {};
}

namespace {
// A WHERE fragment over the contacts query, aliased t, together with its named parameters.
struct Condition {
    QString sql;
    QVariantMap params;
};

// Every kind tests t.CustID against a subquery instead of joining, so a contact with several
// matching rows still appears once.
Condition prospectCondition(const ProspectRequest& r, const Dialect& d) {
    switch (r.kind) {
        case ProspectKind::SicCode:
            return {u"t.CustID IN (SELECT s.CustID FROM CustSics s WHERE s.SICCode = :sc)"_qs,
                    {{u"sc"_qs, r.code}}};
        case ProspectKind::MachineryUsedCode:
            return {u"t.CustID IN (SELECT u.CustID FROM CustMUsed u WHERE u.MUCode = :mu)"_qs,
                    {{u"mu"_qs, r.code}}};
        case ProspectKind::TypesQuoted:
            // Equipment quoted that is still in the inventory or has been sold since.
            return {
                u"t.CustID IN (SELECT q.CustID FROM Quotes q WHERE "
                "q.MachID IN (SELECT m.MachID FROM Machine m WHERE m.Category = :c AND m.SubCategory = :sc) "
                "OR "
                "q.MachID IN (SELECT h.MachID FROM MachSold h WHERE h.Category = :c AND h.SubCategory = :sc))"_qs,
                {{u"c"_qs, r.category}, {u"sc"_qs, r.subcategory}}};
        case ProspectKind::TypesPurchased:
            // A purchase is equipment whose Status is "S". CustSoldID is the buyer, looked up in
            // both Machine and MachSold.
            return {
                u"t.CustID IN (SELECT m.CustSoldID FROM Machine m WHERE m.Category = :c AND m.SubCategory = "
                u":sc "
                "AND m.Status = :st) OR t.CustID IN (SELECT h.CustSoldID FROM MachSold h WHERE h.Category = "
                ":c "
                "AND h.SubCategory = :sc AND h.Status = :st)"_qs,
                {{u"c"_qs, r.category}, {u"sc"_qs, r.subcategory}, {u"st"_qs, u"S"_qs}}};
        case ProspectKind::Wanted: {
            QVariantList binds;
            // The text is trimmed and wrapped in '%', so " lathe " searches for "%lathe%". The
            // final false is passed through to likeSql as it stands.
            QString like = likeSql(u"w.Description"_qs, u'%' + r.text.trimmed() + u'%', false, d, &binds);
            // Each '?' in the fragment likeSql returned becomes :ds, bound below to the first
            // value it collected.
            like.replace(u'?', u":ds"_qs);
            // An open wanted is one not fulfilled ("Y"); a wanted without the flag is open too.
            return {u"t.CustID IN (SELECT w.CustID FROM Wanted w WHERE "_qs + like + u" AND w."_qs +
                        d.ident(u"Date"_qs) + u" >= :dt AND (w.Fulfilled IS NULL OR w.Fulfilled <> 'Y'))"_qs,
                    {{u"ds"_qs, binds.value(0)}, {u"dt"_qs, r.since}}};
        }
    }
    return {};
}
}  // namespace

int runProspect(TTrelvaxDM& dm, const ProspectRequest& r) {
    Ui& ui = dm.ui();
    BusyCursor busy(ui);
    // Progress runs over 10 steps: 2 once the condition is built, 5 once the view is set up, and
    // 10 once it is open.
    ProgressScope progress(ui, 10);
    DataView& list = dm.CustSQL();
    const Condition c = prospectCondition(r, dm.database().dialect());
    ui.progressSet(2);
    // Read once with the new statement, not once per change.
    list.close();
    // The previous selection is dropped, since its rows may no longer be listed.
    list.clearSelection();
    list.setFilter(c.sql, c.params);
    // Prospect results are ordered by PrimaryKey, and restoreContactsQuery puts back the CNameSI
    // order afterwards.
    list.setOrder(u"PrimaryKey"_qs);
    ui.progressSet(5);
    const bool ok = list.open();
    ui.progressSet(10);
    if (!ok) {
        ui.appMessage(list.lastError().message, MsgKind::Error);
        // -1 tells a failure, which has already been reported to the user, apart from a search
        // that found no contacts and returns 0.
        return -1;
    }
    // The cursor is moved to the first matching contact before the count is returned.
    list.first();
    return list.recordCount();
}

void restoreContactsQuery(TTrelvaxDM& dm) {
    DataView& list = dm.CustSQL();
    list.clearSelection();
    // beginUpdate and endUpdate enclose the filter and order changes so they take effect together.
    list.beginUpdate();
    list.setFilter({});
    list.setOrder(u"CNameSI"_qs);
    list.endUpdate();
}

SubcategoryOffer subcategoriesFor(TTrelvaxDM& dm, const QString& category) {
    SubcategoryOffer out;
    // A blank category stops before any query runs and returns only a message.
    if (category.trimmed().isEmpty()) {
        out.message = u"You must first identify the category!"_qs;
        return out;
    }
    QSqlQuery q(dm.database().sql());
    q.setForwardOnly(true);
    const Dialect& d = dm.database().dialect();
    // The category is passed as a bound value, and the dialect supplies the ORDER BY term for
    // SubCategory.
    if (dm.database().exec(q,
                           u"SELECT SubCategory FROM Subcats WHERE Category = ? ORDER BY "_qs +
                               d.orderTerm(u"SubCategory"_qs, true, true, false),
                           {category}))
        while (q.next()) out.subcategories << q.value(0).toString();
    if (out.subcategories.isEmpty())
        out.message = u"There are no subcategories created for "_qs + category.toLower();
    return out;
}

}  // namespace trelvax
