/*
 * Looks up a publication code given in advance in the Pubs table and returns that code with its
 * description as the advertiser.
 */
#include "fixedadvertiser.h"

#include "trelvaxdm.h"
#include "ui.h"

namespace trelvax {

std::optional<Advertiser> FixedAdvertiser::choose(TTrelvaxDM& dm) {
    if (m_code.trimmed().isEmpty()) {
        dm.ui().appMessage(selectPublicationMessage(), MsgKind::Information);
        return std::nullopt;
    }
    DataView& pubs = dm.PubsTB();
    if (!pubs.isOpen()) pubs.open();
    // The first row whose code equals m_code exactly, as given and without trimming, wins.
    for (int r = 0; r < pubs.recordCount(); ++r) {
        if (pubs.valueAt(r, u"PubCode"_qs).toString() == m_code)
            return Advertiser{m_code, pubs.valueAt(r, u"PubDescription"_qs).toString()};
    }
    dm.ui().appMessage(u"There is no publication with the code \""_qs + m_code + u"\"."_qs, MsgKind::Warning);
    return std::nullopt;
}

}  // namespace trelvax
