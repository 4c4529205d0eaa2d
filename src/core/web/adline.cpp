/*
 * Builds the one-line advertising text of an equipment record from its stock number, maker, model,
 * description, age and sort code, and writes it into the record's AdLine field. Fields can be read
 * from any row by index or from the current row. refresh edits the current row in place, while
 * rebuildRow moves to a keyed row, refreshes it, posts it and returns the cursor to where it was.
 */
#include "adline.h"

#include "dataview.h"
#include "home.h"
#include "inifile.h"

namespace trelvax {

// Example: layout 2 with sort "SC", description "Lathe", model "X1", age "5" and stock "42" gives
// "SC Lathe, Mdl. X1, (5) #42".
QString AdLine::compose(const Fields& f, int layout, const QString& current) {
    switch (layout) {
        case 0:
            return f.stockNo + u", "_qs + f.manufacturer + u", "_qs + f.model + u", "_qs + f.machDescrip +
                   u", "_qs + f.age;
        case 1:
            return f.subCatSort + u' ' + f.manufacturer + u", "_qs + f.model + u", "_qs + f.machDescrip +
                   u", "_qs + f.age;
        case 2:
            return f.subCatSort + u' ' + f.machDescrip + u", Mdl. "_qs + f.model + u", ("_qs + f.age +
                   u") #"_qs + f.stockNo;
        default:
            return current;
    }
}

int AdLine::layout(const Home& home) {
    return IniFile(home.settingsPath()).readInteger(u"Adline"_qs, u"Display"_qs, 0);
}

AdLine::Fields AdLine::fieldsAt(const DataView& m, int row) {
    auto t = [&](const char* name) { return m.valueAt(row, QString::fromLatin1(name)).toString(); };
    return {t("StockNo"), t("Manufacturer"), t("Model"), t("MachDescrip"), t("Age"), t("SubCatSort")};
}

AdLine::Fields AdLine::currentFields(const DataView& m) {
    auto t = [&](const char* name) { return m.asString(QString::fromLatin1(name)); };
    return {t("StockNo"), t("Manufacturer"), t("Model"), t("MachDescrip"), t("Age"), t("SubCatSort")};
}

bool AdLine::refresh(DataView& machines, int layout) {
    if (machines.isEmpty()) return false;
    // The stored line is read first so that a layout outside 0..2 writes back the same text.
    const QString current = machines.asString(u"AdLine"_qs);
    const QString line = compose(currentFields(machines), layout, current);
    if (!machines.isEditing() && !machines.edit()) return false;
    return machines.setValue(u"AdLine"_qs, line);
}

std::optional<QString> AdLine::rebuildRow(DataView& machines, qint64 key, int layout, bool* refused) {
    if (refused) *refused = false;
    // Nothing is moved or edited unless checkBrowseMode succeeds.
    if (!machines.checkBrowseMode()) return std::nullopt;
    const qint64 back = machines.currentKey();
    std::optional<QString> result;
    if (machines.gotoKey(key) && refresh(machines, layout)) {
        // The line is read back after the post, so the caller gets the text as stored.
        if (machines.post())
            result = machines.asString(u"AdLine"_qs);
        else if (refused)
            *refused = true;
    }
    // An edit left behind by a failed refresh or post is cancelled before the cursor moves back.
    if (machines.isEditing()) machines.cancel();
    // The cursor returns by key even when the keyed row could not be reached.
    if (back != key) machines.gotoKey(back);
    return result;
}

}  // namespace trelvax
