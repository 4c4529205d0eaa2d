#pragma once

#include "formdocument.h"
#include "formshipping.h"

namespace trelvax {

class DataView;

// Fills the printed invoice, purchase order and shipping papers from the current rows of the
// data views: the header row and every row of its two line views.
class DocumentFormReader {
public:
    static FormDocument document(FormDocument::Kind kind, const DataView& header, const DataView& equipment,
                                 const DataView& expenses);
    static FormShipping shipping(const DataView& requests);
};

}  // namespace trelvax
