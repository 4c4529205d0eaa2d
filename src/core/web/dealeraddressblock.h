#pragma once

namespace trelvax {

class HtmlWriter;
struct WebsiteSettings;

// The paragraph the mirror listing and the broadcast e-mail end with: the logo linked to the
// website and the dealer's address lines that the index-page preferences choose. With
// `labelNumbers` the phone and fax lines say "Phone: " and "Fax: ".
void writeDealerAddressBlock(HtmlWriter& w, const WebsiteSettings& s, bool labelNumbers);

}  // namespace trelvax
