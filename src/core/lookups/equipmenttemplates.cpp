/*
 * Copies equipment to and from templates through the data module's shared views. Each direction
 * checks that the source and target views are open and in browse mode. It then reads the source
 * row's spec lines from the database by MachID, adds a target row, copies the eight shared fields,
 * posts it and inserts the lines into the target specs view. Any failing step returns false at
 * once, and rows already posted stay in place.
 */
#include "equipmenttemplates.h"

#include "equipmentrules.h"
#include "trelvaxdm.h"

namespace trelvax {

namespace {
// What a template and a piece of equipment share.
const char* const kTemplateFields[] = {"MachDescrip",  "MCode", "Category",       "SubCategory",
                                       "Manufacturer", "Model", "IndepthDescrip", "EquipedWith"};

void copyFields(DataView& to, const DataView& from) {
    for (const char* f : kTemplateFields) {
        const QString name = QString::fromLatin1(f);
        to.setValue(name, from.value(name));
    }
}

// A view that is already open is used as it is; only a closed one is opened.
bool openView(DataView& v) {
    return v.isOpen() || v.open();
}
}  // namespace

bool createEquipmentFromTemplate(TTrelvaxDM& dm) {
    DataView& temps = dm.MachTempTB();
    DataView& tempSpecs = dm.SpecsTempTB();
    if (!openView(temps) || temps.isEmpty() || !temps.checkBrowseMode() || !tempSpecs.checkBrowseMode())
        return false;
    // The lines are read from the stored table by the template's MachID before any equipment row
    // is added.
    const QList<StoredSpecLine> lines =
        readSpecLines(dm.database(), u"SpecsTemp"_qs, temps.value(u"MachID"_qs));
    DataView& mach = dm.MachTB();
    if (!openView(mach) || !mach.checkBrowseMode()) return false;
    // endBulkInsert runs whether or not the insert succeeded, so the bracket is always closed
    // before returning.
    dm.beginBulkInsert();
    const bool inserted = mach.insert();
    dm.endBulkInsert();
    if (!inserted) return false;
    copyFields(mach, temps);
    if (!mach.post()) return false;
    DataView& specs = dm.SpecsTB();
    if (!openView(specs)) return false;
    return insertSpecLines(specs, lines);
}

bool addMachineToTemplate(TTrelvaxDM& dm) {
    DataView& mach = dm.MachTB();
    DataView& specs = dm.SpecsTB();
    if (!openView(mach) || mach.isEmpty() || !mach.checkBrowseMode() || !specs.checkBrowseMode())
        return false;
    const QList<StoredSpecLine> lines = readSpecLines(dm.database(), u"Specs"_qs, mach.value(u"MachID"_qs));
    DataView& temps = dm.MachTempTB();
    // The template row is appended, while new equipment goes through insert().
    if (!openView(temps) || !temps.checkBrowseMode() || !temps.append()) return false;
    copyFields(temps, mach);
    if (!temps.post()) return false;
    DataView& tempSpecs = dm.SpecsTempTB();
    if (!openView(tempSpecs)) return false;
    return insertSpecLines(tempSpecs, lines);
}

}  // namespace trelvax
