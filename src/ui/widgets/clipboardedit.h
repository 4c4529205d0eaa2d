#pragma once

namespace trelvax {

enum class ClipboardOp { Cut, Copy, Paste };

// Cut, copy or paste on the widget that has the focus: a text box or memo, or a grid's current
// cell (whose paste goes through the view like typing).
void editClipboard(ClipboardOp op);

}  // namespace trelvax
