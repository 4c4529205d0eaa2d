#pragma once

#include <QString>
#include <optional>

namespace trelvax {

class TTrelvaxDM;

// A publication of the "Pubs" table chosen for the listing feed.
struct Advertiser {
    QString code;         // "PubCode", the listing query's parameter "pub"
    QString description;  // "PubDescription", kept for the reports
};

// Picks the advertiser of the listing feed. The window's dialog (caption "Select  Advertiser",
// a drop-down "Advertiser:" of the "Pubs" table with "Code" and "Publication") implements it; OK
// without a choice shows selectPublicationMessage() and keeps the dialog open.
class AdvertiserChooser {
public:
    virtual ~AdvertiserChooser() = default;
    // Nullopt when the user cancels.
    virtual std::optional<Advertiser> choose(TTrelvaxDM& dm) = 0;

    static QString caption() { return u"Select  Advertiser"_qs; }
    static QString selectPublicationMessage() { return u"Please select a publication"_qs; }
};

}  // namespace trelvax
