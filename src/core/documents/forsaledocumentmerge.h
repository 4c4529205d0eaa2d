#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "mergecontext.h"

namespace trelvax {

struct ForSaleRequest {
    QVariantMap contact;           // the current contact's row
    QString salesPerson;           // the current user's name
    QString salesPersonEmail;      // and e-mail address
    QList<QVariantMap> equipment;  // the contact's equipment for sale, in the list's order
};

// The for-sale letter: "forsale" with the contact's equipment, one "Body" copy per item. It is
// not kept with any record: it is written to `outputDir` (a scratch folder) and shown, for the
// user to print or save.
class ForSaleDocumentMerge {
public:
    // The path written, or empty on failure (after the message).
    static QString run(const MergeContext& ctx, const ForSaleRequest& request, const QString& outputDir);
};

}  // namespace trelvax
