#pragma once

#include "formdocument.h"
#include "formsettings.h"
#include "formshipping.h"
#include "reportdocument.h"

namespace trelvax {

// The printed invoice, purchase order, shipping request and bill of lading, on Letter paper.
class DocumentForms {
public:
    // An invoice or a purchase order, by the document's kind.
    static ReportDocument salesDocument(const FormDocument& doc, const FormSettings& settings);
    static ReportDocument shippingRequest(const FormShipping& sr, const FormSettings& settings);
    static ReportDocument billOfLading(const FormShipping& sr, const FormSettings& settings);
};

}  // namespace trelvax
