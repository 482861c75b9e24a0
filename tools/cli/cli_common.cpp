#include <iomanip>
#include <sstream>

#include "engine/codecs/raster_formats.h"
#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "tools/cli/cli_commands.h"

namespace dtp::cli {

std::string Number(double v) {
  std::ostringstream s;
  s << std::setprecision(6) << v;
  return s.str();
}

std::string QuotedName(const TdtpShape& shape) {
  return shape.Name().empty() ? std::string() : " \"" + shape.Name() + "\"";
}

std::string ErrorPlace(const TdtpShape* shape) {
  if (const auto* page = dynamic_cast<const TdtpPage*>(shape))
    return "page " + std::to_string(page->Index() + 1);
  return shape ? shape->ClassName() + QuotedName(*shape) : "a shape";
}

void LoadCard(TdtpDocument& doc, const TCardArgs& card) {
  doc.LoadFromFile(card.Card);
  doc.SetOutsideFilesAllowed(card.AllowOutsideFiles);
}

void WarnOfErrors(TdtpDocument& doc, std::ostream& err) {
  doc.OnLoadError = [&err](TdtpDocument*, TdtpShape* shape, const std::string& error) {
    err << "warning: " << ErrorPlace(shape) << ": " << error << "\n";
  };
}

// A rendered page is opaque and large: zlib level 3 writes it about fifteen times faster
// than level 9, for a file about a third larger.
void WritePng(const std::string& file, const TBitmap32& picture) {
  TdtpPngFormat png;
  png.CompressionLevel = 3;
  png.DropOpaqueAlpha = true;
  png.SaveToFile(file, picture);
}

} // namespace dtp::cli
