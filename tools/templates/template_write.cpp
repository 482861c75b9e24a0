#include "app/card/card_format_file.h"
#include "engine/model/document.h"
#include "engine/persistence/storage.h"
#include "tools/templates/template_designs.h"

namespace dtp::tools {

void WriteTemplate(const TTheme& theme, uint32_t seed, const std::string& cardFile,
                   const std::string& pictures) {
  TdtpDocument doc;
  // The container names the pictures' parts with random digits; seeded, they repeat.
  doc.OwnStorage()->SeedStreamNames(seed);
  BuildTemplate(doc, theme, pictures);
  doc.SaveToFile(cardFile);
  card::WriteCardFormatIndex(cardFile, card::CardFormatNumber(theme.Entry.Format));
}

} // namespace dtp::tools
