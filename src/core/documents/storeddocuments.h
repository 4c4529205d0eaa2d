#pragma once

#include <QString>

#include "mergecontext.h"

namespace trelvax {

// Opening documents made earlier, kept in the data folder's "Docs".
class StoredDocuments {
public:
    // The path of a stored document, or empty when the name is empty, is no plain file name, or
    // the file is gone.
    static QString existingPath(const MergeContext& ctx, const QString& docFileName);

    // A quote's or a letter's own document. False, after the warning that the name will be
    // cleared, when the file is gone: the caller then clears the record's document name.
    static bool openQuote(const MergeContext& ctx, const QString& docFileName);
    static bool openLetter(const MergeContext& ctx, const QString& docFileName);
    // An activity's document: a message when it has none or when the file is gone.
    static bool openActivity(const MergeContext& ctx, const QString& docFileName);
    // Viewing the document of a quote in a quote list.
    static bool viewQuote(const MergeContext& ctx, const QString& docFileName);
};

}  // namespace trelvax
