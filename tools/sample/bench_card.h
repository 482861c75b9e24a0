#pragma once
// The benchmark card: one A5 landscape page with a gradient background, a glow, a photo
// with a rounded frame and a shadow, and three bent headings with shadows — the kind of
// card users make, rendered end to end by `make bench`.

#include <string>

namespace dtp {
class TdtpDocument;
}

namespace dtp::tools {

// Builds the card into an empty document. The photo is written to `photoFile` (a JPEG)
// and read from there into the card; the caller removes the file after saving.
void BuildBenchCard(TdtpDocument& doc, const std::string& photoFile);

} // namespace dtp::tools
