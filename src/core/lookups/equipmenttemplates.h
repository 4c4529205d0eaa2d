#pragma once

namespace trelvax {

class TTrelvaxDM;

// Equipment templates: stored descriptions with specification lines, from which a new piece of
// equipment is made and into which an existing one is copied. Both act on the data module's
// shared views and leave their cursors on the new row.

// "Create New Equipment Record": a new equipment row (stock number and "Listed By" by the usual
// insert rule, without its copy question) with the current template's description and lines.
bool createEquipmentFromTemplate(TTrelvaxDM& dm);
// "Add Current Machine To Template": a new template from the current equipment and its lines.
bool addMachineToTemplate(TTrelvaxDM& dm);

}  // namespace trelvax
