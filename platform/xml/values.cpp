/*
 * Converts between values and their text in the card XML. Writers build text with std::to_chars
 * and snprintf. Readers trim blanks, parse with std::from_chars and report failure as an empty
 * optional, which the TextTo* wrappers turn into the caller's default; the binary decoders instead
 * throw EXmlError on malformed or oversized input. FloatToText reads a thread-local counter that
 * TExactNumbers scopes raise and lower, so exact output holds only on that thread and only while
 * such a scope lives.
 */
#include "platform/xml/values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/errors.h"
#include "platform/core/limits.h"
#include "platform/core/text.h"

namespace dtp::xml {

namespace {

// Only these four whitespace characters count; both binary decoders skip them anywhere in the
// text.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Accepts either letter case and returns -1 as the "not a digit" marker that DecodeBinHex tests.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Text without a point is returned untouched, so "100" keeps its zeros; "2.500" becomes "2.5" and
// "3.000" becomes "3".
std::string StripTrailingZeros(std::string s) {
  if (s.find('.') == std::string::npos) return s;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

std::string BoolToText(bool v) {
  return v ? "True" : "False";
}

// Only the first character after trimming counts, so "Yes", "true" and "t" all read true; empty
// text or a leading digit such as "1" gives def.
bool TextToBool(std::string_view s, bool def) {
  s = TrimBlanks(s);
  if (s.empty()) return def;
  switch (s.front()) {
  case 'T':
  case 't':
  case 'Y':
  case 'y':
    return true;
  case 'F':
  case 'f':
  case 'N':
  case 'n':
    return false;
  default:
    return def;
  }
}

std::string IntToText(int64_t v) {
  return std::to_string(v);
}

// Takes an optional sign, then "$" or "0x"/"0X" hexadecimal or plain decimal, with nothing else
// allowed. "0x" alone is too short for the prefix test and fails as decimal, and "+-5" fails
// because from_chars on an unsigned type takes no sign.
std::optional<int64_t> ParseInt(std::string_view s) {
  s = TrimBlanks(s);
  if (s.empty()) return std::nullopt;
  bool negative = false;
  if (s.front() == '-' || s.front() == '+') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (!s.empty() && s.front() == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return std::nullopt;
  // Parsed unsigned so hexadecimal keeps the full 64-bit range; a sign applies to hexadecimal too,
  // so "-$10" gives -16.
  uint64_t value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  // Hexadecimal texts name bit patterns: "$FFFFFFFF" is a 32-bit -1 for colour values, so
  // keep the full unsigned range up to 64 bits and let callers narrow.
  if (base == 10 && value > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0))
    return std::nullopt;
  // Negate in unsigned arithmetic: "-9223372036854775808" is a valid value whose
  // magnitude does not fit a signed 64-bit integer.
  return static_cast<int64_t>(negative ? 0 - value : value);
}

int64_t TextToInt(std::string_view s, int64_t def) {
  return ParseInt(s).value_or(def);
}

namespace {
// Counts the live TExactNumbers scopes on this thread, so nested scopes keep output exact until
// the outermost one ends.
thread_local int g_ExactNumbers = 0;
} // namespace

TExactNumbers::TExactNumbers() {
  ++g_ExactNumbers;
}

TExactNumbers::~TExactNumbers() {
  --g_ExactNumbers;
}

// Zero of either sign and NaN both write "0"; the "INF"/"-INF" texts are refused by ParseFloat, so
// they read back as the caller's default.
std::string FloatToText(double v, int digits) {
  if (v == 0 || std::isnan(v)) return "0";
  if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
  // Shortest round-trip text from std::to_chars, ignoring digits; it may carry a lower-case
  // exponent such as "1e+20", which ParseFloat reads.
  if (g_ExactNumbers > 0) {
    char exact[64];
    const auto [end, ec] = std::to_chars(exact, exact + sizeof exact, v);
    if (ec == std::errc()) return std::string(exact, end);
  }
  if (digits < 1) digits = 1;
  if (digits > 17) digits = 17;
  // Round to the significant digits first; the exponent of the rounded value decides the
  // notation (9.999995 becomes 10 and counts as exponent 1).
  // Written with "." whatever the process's locale (a window in German sets the C library's
  // numbers to "1,5").
  char buf[400];
  // One byte is kept back for the terminator that strchr and atoi need. Example with digits 6:
  // 1234567 gives "1.23457e+06", and exponent 6 is not below 6, so the result is "1.23457E6".
  auto written =
      std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific, digits - 1);
  *written.ptr = '\0';
  const char* e = std::strchr(buf, 'e');
  // atoi reads the signed exponent after "e": "+06" as 6, "-07" as -7.
  const int exponent = std::atoi(e + 1);
  if (exponent < -5 || exponent >= digits) {
    std::string mantissa = StripTrailingZeros(std::string(buf, static_cast<size_t>(e - buf)));
    return mantissa + "E" + std::to_string(exponent);
  }
  // This branch runs only for exponents from -5 to digits-1, so the text stays short, and
  // digits-1-exponent decimals keep the same significant digits. For 0.5, exponent -1 gives 6
  // decimals, "0.500000", then "0.5"; for 9.999995, exponent 1 gives "10.0000", then "10".
  written = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::fixed,
                          std::max(0, digits - 1 - exponent));
  std::string s = StripTrailingZeros(std::string(buf, written.ptr));
  // A negative value that rounds to zero is written like the zero case above.
  if (s == "-0") s = "0";
  return s;
}

// Each "," becomes ".", so "1,5" reads 1.5 but "1,000.5" fails; the whole trimmed text must be one
// number.
std::optional<double> ParseFloat(std::string_view s) {
  s = TrimBlanks(s);
  if (s.empty()) return std::nullopt;
  std::string t(s);
  for (char& c : t)
    if (c == ',') c = '.';
  const char* first = t.data();
  // from_chars takes no leading "+", so it is skipped here.
  if (*first == '+') ++first;
  double value = 0;
  const auto [end, ec] = std::from_chars(first, t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  // Infinite and NaN results, such as from the texts "inf" and "nan", are refused; an out-of-range
  // text like "1e999" already fails in from_chars.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

double TextToFloat(std::string_view s, double def) {
  return ParseFloat(s).value_or(def);
}

// -0 also compares equal to 0 and writes "0"; FloatToText with 9 significant digits is only the
// fallback when to_chars fails.
std::string SingleToText(float v) {
  if (v == 0) return "0";
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : FloatToText(v, 9);
}

std::string HexToText(uint32_t v, int minDigits) {
  char buf[16];
  // minDigits is clamped to 1..8 and pads with zeros, never truncates: (255, 4) gives "$00FF",
  // (0x12345, 2) gives "$12345".
  std::snprintf(buf, sizeof buf, "%0*X", std::max(1, std::min(minDigits, 8)), v);
  return std::string("$") + buf;
}

std::string ColorToText(TColor c) {
  return HexToText(static_cast<uint32_t>(ColorToRGB(c)), 8);
}

std::string EncodeBase64(const Bytes& data, int lineLength) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4 + (lineLength > 0 ? data.size() / lineLength + 1 : 0));
  int column = 0;
  auto put = [&](char c) {
    // A break goes before a character only once a line is full, so the text never ends with "\n".
    if (lineLength > 0 && column == lineLength) {
      out += '\n';
      column = 0;
    }
    out += c;
    ++column;
  };
  size_t i = 0;
  for (; i + 2 < data.size(); i += 3) {
    const uint32_t n = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
    put(kAlphabet[(n >> 18) & 63]);
    put(kAlphabet[(n >> 12) & 63]);
    put(kAlphabet[(n >> 6) & 63]);
    put(kAlphabet[n & 63]);
  }
  const size_t rest = data.size() - i;
  // A one- or two-byte tail is zero-filled and padded: 0x4D gives "TQ==", and 0x4D 0x61 gives
  // "TWE=".
  if (rest > 0) {
    uint32_t n = uint32_t(data[i]) << 16;
    if (rest == 2) n |= uint32_t(data[i + 1]) << 8;
    put(kAlphabet[(n >> 18) & 63]);
    put(kAlphabet[(n >> 12) & 63]);
    put(rest == 2 ? kAlphabet[(n >> 6) & 63] : '=');
    put('=');
  }
  return out;
}

Bytes DecodeBase64(std::string_view text) {
  // Bounds the text before decoding: the encoded size of the byte limit plus 8 << 20 further
  // characters.
  if (static_cast<int64_t>(text.size()) > limits::kMaxBase64Bytes / 3 * 4 + (8 << 20))
    throw EXmlError("Binary value too large");
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  uint32_t acc = 0;
  int bits = 0;
  int padding = 0;
  for (const char c : text) {
    if (IsSpace(c)) continue;
    int v;
    if (c == '=') {
      ++padding;
      continue;
    }
    // Once any "=" has appeared, a later alphabet character is an error, so padding can only end
    // the data.
    if (padding > 0) throw EXmlError("Invalid Base64 data");
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '+')
      v = 62;
    else if (c == '/')
      v = 63;
    else
      throw EXmlError("Invalid Base64 data");
    // Each character adds 6 bits and a byte is taken as soon as 8 are pending; bits shifted out of
    // the 32-bit accumulator are never read, and fewer than 8 left at the end are dropped.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
    }
  }
  // More than two "=" raise; the decoded size is then checked against the same byte limit.
  if (padding > 2) throw EXmlError("Invalid Base64 data");
  if (static_cast<int64_t>(out.size()) > limits::kMaxBase64Bytes)
    throw EXmlError("Binary value too large");
  return out;
}

std::string EncodeBinHex(const Bytes& data) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(data.size() * 2);
  for (const uint8_t b : data) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

Bytes DecodeBinHex(std::string_view text) {
  if (static_cast<int64_t>(text.size()) > limits::kMaxBase64Bytes * 2 + (8 << 20))
    throw EXmlError("Binary value too large");
  Bytes out;
  out.reserve(text.size() / 2);
  // -1 means no high nibble is pending, so whitespace may split a byte, as in "4 D".
  int high = -1;
  for (const char c : text) {
    if (IsSpace(c)) continue;
    const int d = HexDigit(c);
    if (d < 0) throw EXmlError("Invalid BinHex data");
    if (high < 0) {
      high = d;
    } else {
      out.push_back(static_cast<uint8_t>((high << 4) | d));
      high = -1;
    }
  }
  // An odd number of digits leaves a nibble pending and raises.
  if (high >= 0) throw EXmlError("Invalid BinHex data");
  return out;
}

} // namespace dtp::xml
