#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include "mergecontext.h"
#include "mergelines.h"
#include "mergetext.h"
#include "money.h"
#include "pendingdocument.h"

namespace trelvax {

// One quote line: the equipment and its quoted price (none: "Please Call").
struct QuoteLine {
    int machId = 0;
    std::optional<Money> quoteAmount;
};

// What the quote document shows of one piece of equipment: its Machine row keyed by field name,
// the `Dir` of its category and its specification lines in order.
struct QuoteEquipment {
    QVariantMap machine;
    QString categoryDir;
    QList<SpecLine> specs;
};

struct QuoteRequest {
    QVariantMap contact;       // the quoted contact's row, keyed by field name
    QString salesPerson;       // the quote's SalesPerson
    QString salesPersonEmail;  // the current user's e-mail address
    QString note;              // the quote's Note
    bool fax = false;          // "To be faxed": the fax template
    bool allLines = true;      // by contact: every line; by equipment: the one line
    QuoteCurrency currency;
    QList<QuoteLine> lines;
    // The equipment of a line, or nullopt when it was deleted meanwhile.
    std::function<std::optional<QuoteEquipment>(int machId)> equipment;
};

struct QuoteResult {
    bool ok = false;
    QString documentName;  // for DocFileName of every row
    QString path;
    QString summary;           // "Quoted: ..." for the follow-up task
    QList<QuoteLine> written;  // the lines that got into the document: one Quotes row each
    // prepare(): the document, written but not yet in place.
    std::shared_ptr<PendingDocument> document;
};

// Produces the quote document: the contact and fax cover sections, then the equipment section
// per line (the "Body" copy pasted at "End" before each further line), saved in Docs and shown.
// The caller writes the Quotes rows of `written` and the follow-up task.
class QuoteDocumentMerge {
public:
    // Builds the document under a name no other document or quote has (the one of the pattern,
    // or with "-2", "-3" added) and writes it, without putting it in place: the caller stores the
    // rows, then commits the document, or drops it when the rows could not be stored.
    static QuoteResult prepare(const MergeContext& ctx, const QuoteRequest& request,
                               const PendingDocument::NameTaken& taken = {});
    // prepare(), then the document goes in place and is shown.
    static QuoteResult run(const MergeContext& ctx, const QuoteRequest& request);
    // The summary line of one written line: "#{stock} - {title}  {price}".
    static QString summaryLine(const QVariantMap& machine, const QString& price);
};

}  // namespace trelvax
