#pragma once

#include <QString>
#include <QVariantMap>

#include "mergecontext.h"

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
};

// The letter of a communication record: "Comm" filled from the contact, saved in Docs, shown.
class LetterDocumentMerge {
public:
    static LetterResult run(const MergeContext& ctx, const LetterRequest& request);
};

}  // namespace trelvax
