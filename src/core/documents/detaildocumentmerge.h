#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "mergecontext.h"
#include "mergelines.h"
#include "money.h"

namespace trelvax {

struct DetailRequest {
    // The current equipment row keyed by field name: the Machine (or MachSold) fields, the seller
    // columns PFromFName .. PFromEmail and the calculated JobCosts, Net, PPriceOurs,
    // DelCostsOurs, JobCostsOurs, SoldPriceOurs and NetOurs.
    QVariantMap machine;
    QList<SpecLine> specs;            // in Spec_No order
    QList<JobCostLine> costs;         // in ExpDate order
    std::optional<Money> totalCosts;  // the sum of the job costs; none counts as zero
    bool formatTwo = false;
};

// The equipment detail document, Format One or Two, kept under MachDocs by stock number: a stored
// document is reopened as it is; otherwise one is built from "machine" (Format Two: "machineA"
// when there is one) and, with "Reuse" on, stored.
class DetailDocumentMerge {
public:
    enum class Outcome { Reopened, Built, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString path;
    };
    // `scratchDir` receives the document when it is not to be stored.
    static Result run(const MergeContext& ctx, const DetailRequest& request, const QString& scratchDir);
};

}  // namespace trelvax
