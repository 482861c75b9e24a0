// The text decoders of XML values and the UTF-8 / UTF-16 conversion on arbitrary text. What
// a decoder accepts must survive the matching writer; the input itself, taken as data, must
// survive every writer and reader pair.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "platform/core/text.h"
#include "platform/xml/values.h"

namespace {

using dtp::xml::Bytes;

void Require(bool ok) {
  if (!ok) std::abort();
}

void Numbers(std::string_view text) {
  (void)dtp::xml::TextToBool(text, false);
  if (const auto i = dtp::xml::ParseInt(text))
    Require(dtp::xml::ParseInt(dtp::xml::IntToText(*i)) == *i);
  if (const auto d = dtp::xml::ParseFloat(text)) {
    Require(std::isfinite(*d));
    Require(dtp::xml::ParseFloat(dtp::xml::FloatToText(*d, 17)) == *d);
    (void)dtp::xml::FloatToText(*d);
    const float f = static_cast<float>(*d);
    if (std::isfinite(f)) {
      const auto back = dtp::xml::ParseFloat(dtp::xml::SingleToText(f));
      Require(back && static_cast<float>(*back) == f);
    }
  }
}

void Binary(std::string_view text, const Bytes& raw) {
  try {
    const Bytes b = dtp::xml::DecodeBase64(text);
    Require(dtp::xml::DecodeBase64(dtp::xml::EncodeBase64(b)) == b);
  } catch (const std::exception&) {
  }
  try {
    const Bytes b = dtp::xml::DecodeBinHex(text);
    Require(dtp::xml::DecodeBinHex(dtp::xml::EncodeBinHex(b)) == b);
  } catch (const std::exception&) {
  }
  Require(dtp::xml::DecodeBase64(dtp::xml::EncodeBase64(raw, 76)) == raw);
  Require(dtp::xml::DecodeBinHex(dtp::xml::EncodeBinHex(raw)) == raw);
}

void Unicode(std::string_view text) {
  // Whatever the input, one conversion gives well-formed UTF-16 that passes unchanged
  // through UTF-8 and back.
  const std::u16string wide = dtp::Utf8ToUtf16(text);
  Require(dtp::Utf8ToUtf16(dtp::Utf16ToUtf8(wide)) == wide);
  // The input as UTF-16 code units: only unpaired surrogates change (to U+FFFD).
  std::u16string units(text.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(static_cast<uint8_t>(text[2 * i]) |
                                     (static_cast<uint8_t>(text[2 * i + 1]) << 8));
  std::u16string expected = units;
  for (size_t i = 0; i < expected.size(); ++i) {
    const char16_t c = expected[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
    if (high && i + 1 < expected.size() && expected[i + 1] >= 0xDC00 && expected[i + 1] <= 0xDFFF)
      ++i;
    else if (high || low)
      expected[i] = u'\uFFFD';
  }
  Require(dtp::Utf8ToUtf16(dtp::Utf16ToUtf8(units)) == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Numbers(text);
  Binary(text, Bytes(data, data + size));
  Unicode(text);
  return 0;
}
