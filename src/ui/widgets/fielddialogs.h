#pragma once

#include "fieldbinding.h"

class QWidget;

namespace trelvax {

// The rules behind a field's dialogs, shared by form editors and grid cells. The target view's
// current row is the record changed.

// The picker's current row goes into the field: appended as " " + value within the limit (else
// the message, and nothing changes) or in place of the value; then its copy rule and the save.
bool applyPick(DataView& target, const FieldSpec& spec, DataView& source, const FormContext& context);
// The look-up's current row is chosen: its match value into the field, then the copies and rules.
bool applyLookup(DataView& target, const FieldSpec& spec, DataView& source);
// What a look-up editor shows for a key: the source row's shown field (empty when none matches).
QString lookupShownText(const LookupSpec& lookup, const QVariant& key);
// The text the memo editor opens with: the field's text, stamped as the field asks.
QString memoEditorText(const DataView& target, const FieldSpec& spec, const FormContext& context);

// The dialogs themselves (modal); false when cancelled or nothing changed.
bool runPicker(DataView& target, const FieldSpec& spec, const FormContext& context, QWidget* parent);
bool runLookup(DataView& target, const FieldSpec& spec, const FormContext& context, QWidget* parent);
bool runMemo(DataView& target, const FieldSpec& spec, const FormContext& context, bool editable,
             QWidget* parent);

}  // namespace trelvax
