// Pictures and streams embedded in card XML: Base64, unpacking, planes, then the BMP reader.
// The first byte says how the rest arrives: odd, as a bitmap file image, which the harness
// splits into planes and packs into valid elements, so that mutations get past Base64 and
// packing to the planes and the picture; even, as XML text whose root holds the elements.
// "Picture" is read as a 24-bit bitmap and as a stream, "Picture32" as a 32-bit bitmap and
// as a page background; a small picture that read must survive writing and reading.
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/codecs/raster_formats.h"
#include "engine/codecs/raster_pack.h"
#include "engine/persistence/bitmap_resource.h"
#include "engine/persistence/xml_bitmap.h"
#include "platform/xml/xml.h"

namespace {

constexpr int64_t kRoundTripPixels = 256 * 256;

void RoundTrip(const dtp::TBitmap32& bmp) {
  if (int64_t(bmp.Width()) * bmp.Height() > kRoundTripPixels) return;
  dtp::xml::TXmlDocument doc;
  dtp::xml::TXmlNode root = doc.CreateRoot("Page");
  dtp::WriteXmlBitmap32(root, "Copy", &bmp);
  std::unique_ptr<dtp::TBitmap32> again;
  if (!dtp::ReadXmlBitmap32(root, "Copy", again) || again->Width() != bmp.Width() ||
      again->Height() != bmp.Height())
    std::abort();
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (again->Pixel(x, y) != bmp.Pixel(x, y)) std::abort();
}

void AddElement(dtp::xml::TXmlNode root, const char* name, std::vector<uint8_t> stream,
                int planes) {
  dtp::PlaneSplit(stream, planes);
  const std::vector<uint8_t> packed = dtp::PackBytes(stream);
  dtp::xml::TXmlNode element = root.AddChild(name);
  element.WriteInteger("SourceSize", static_cast<int64_t>(stream.size()), 0);
  element.WriteInteger("CompressedSize", static_cast<int64_t>(packed.size()), 0);
  element.WriteBinary("Buffer", packed);
}

void ReadAll(dtp::xml::TXmlNode root) {
  for (const bool alpha : {false, true}) {
    try {
      std::unique_ptr<dtp::TBitmap32> bmp;
      if (alpha ? dtp::ReadXmlBitmap32(root, "Picture32", bmp)
                : dtp::ReadXmlBitmap(root, "Picture", bmp))
        RoundTrip(*bmp);
    } catch (const std::exception&) {
    }
  }
  try {
    dtp::TRasterMemoryStream stream;
    dtp::ReadXmlStream(root, "Picture", stream);
  } catch (const std::exception&) {
  }
  dtp::TdtpBitmapResource image;
  dtp::ReadPictureElement(root.FindChild("Picture32"), image, [](const std::string&) {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  dtp::xml::TXmlDocument doc;
  if (data[0] & 1) {
    const std::vector<uint8_t> image(data + 1, data + size);
    if (image.empty()) return 0;
    dtp::xml::TXmlNode root = doc.CreateRoot("Page");
    AddElement(root, "Picture", image, 3);
    AddElement(root, "Picture32", image, 4);
  } else {
    try {
      doc.Parse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } catch (const std::exception&) {
      return 0;
    }
  }
  ReadAll(doc.Root());
  return 0;
}
