#pragma once

#include "advertiserchooser.h"

namespace trelvax {

// The advertiser given beforehand by its code (the command line): looked up in "Pubs"; an empty
// or unknown code is refused with a message, as the dialog refuses OK without a choice.
class FixedAdvertiser : public AdvertiserChooser {
public:
    explicit FixedAdvertiser(QString code) : m_code(std::move(code)) {}
    std::optional<Advertiser> choose(TTrelvaxDM& dm) override;

private:
    QString m_code;
};

}  // namespace trelvax
