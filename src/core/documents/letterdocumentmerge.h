#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

#include "mergecontext.h"
#include "pendingdocument.h"

namespace trelvax {

struct LetterRequest {
    QVariantMap contact;       // the current contact's row, keyed by field name
    QString salesPerson;       // SalesPerson of the communication row
    QString salesPersonEmail;  // the current user's e-mail address
};

struct LetterResult {
    bool ok = false;
    QString documentName;  // for the communication row's DocFileName
    QString path;
    std::shared_ptr<PendingDocument> document;  // prepare(): written, not yet in place
};

// The letter of a communication record: "Comm" filled from the contact, saved in Docs, shown.
class LetterDocumentMerge {
public:
    // Builds and writes the letter under a name of its own without putting it in place; the
    // caller stores the row, then commits the document (see QuoteDocumentMerge::prepare).
    static LetterResult prepare(const MergeContext& ctx, const LetterRequest& request,
                                const PendingDocument::NameTaken& taken = {});
    // prepare(), then the letter goes in place and is shown.
    static LetterResult run(const MergeContext& ctx, const LetterRequest& request);
};

}  // namespace trelvax
