#pragma once
// Little-endian fields of binary formats. TByteReader reads them from a span of bytes and
// checks every read against what is left: a read past the end changes nothing and raises
// the error its owner gave (a message and an exception type), so a parser states once what
// "truncated" means for its format. TByteWriter appends the same fields to a byte vector.
//
//   TByteReader r(bytes, kMsgImageCorrupted, RaiseAs<ERasterError>);
//   const uint32_t width = r.UInt32();
//   const std::span<const uint8_t> pixels = r.Span(size);
//
//   TByteWriter(out).UInt32(width).UInt32(height).Span(pixels);

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/errors.h"

namespace dtp {

// The integer or floating-point types the reader and the writer know.
template <class T>
concept ByteField = (std::is_integral_v<T> && !std::is_same_v<T, bool>) ||
                    std::is_same_v<T, float> || std::is_same_v<T, double>;

// T from its sizeof(T) bytes, least significant first; no bounds to check.
template <ByteField T> T LoadLE(std::span<const uint8_t, sizeof(T)> bytes) {
  if constexpr (std::is_same_v<T, float>) {
    return std::bit_cast<float>(LoadLE<uint32_t>(bytes));
  } else if constexpr (std::is_same_v<T, double>) {
    return std::bit_cast<double>(LoadLE<uint64_t>(bytes));
  } else {
    using U = std::make_unsigned_t<T>;
    U v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
    return static_cast<T>(v);
  }
}

template <ByteField T> void StoreLE(std::span<uint8_t, sizeof(T)> bytes, T value) {
  if constexpr (std::is_same_v<T, float>) {
    StoreLE<uint32_t>(bytes, std::bit_cast<uint32_t>(value));
  } else if constexpr (std::is_same_v<T, double>) {
    StoreLE<uint64_t>(bytes, std::bit_cast<uint64_t>(value));
  } else {
    const auto u = static_cast<std::make_unsigned_t<T>>(value);
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(u >> (8 * i));
  }
}

// How a reader raises its error: throws E(message). RaiseAs<EStreamError> unless the
// owner names another member of the family.
using TByteRaise = void (*)(const std::string& message);
template <class E> void RaiseAs(const std::string& message) {
  throw E(message);
}

class TByteReader {
public:
  // Reads data, which must outlive the reader and everything read as a span.
  TByteReader(std::span<const uint8_t> data, std::string message,
              TByteRaise raise = RaiseAs<EStreamError>)
      : m_Data(data), m_Message(std::move(message)), m_Raise(raise) {}
  // The reader only views its bytes: a temporary vector would be gone before the first read.
  TByteReader(std::vector<uint8_t>&& data, std::string message,
              TByteRaise raise = RaiseAs<EStreamError>) = delete;

  uint8_t UInt8() { return Read<uint8_t>(); }
  uint16_t UInt16() { return Read<uint16_t>(); }
  uint32_t UInt32() { return Read<uint32_t>(); }
  uint64_t UInt64() { return Read<uint64_t>(); }
  int8_t Int8() { return Read<int8_t>(); }
  int16_t Int16() { return Read<int16_t>(); }
  int32_t Int32() { return Read<int32_t>(); }
  int64_t Int64() { return Read<int64_t>(); }
  float Float32() { return Read<float>(); }
  double Float64() { return Read<double>(); }

  template <ByteField T> T Read() {
    Need(sizeof(T));
    const T v = LoadLE<T>(m_Data.subspan(m_Pos).first<sizeof(T)>());
    m_Pos += sizeof(T);
    return v;
  }

  // The next count bytes, as they are.
  std::span<const uint8_t> Span(size_t count) {
    Need(count);
    const std::span<const uint8_t> s = m_Data.subspan(m_Pos, count);
    m_Pos += count;
    return s;
  }
  std::string_view Chars(size_t count) {
    const std::span<const uint8_t> s = Span(count);
    return {reinterpret_cast<const char*>(s.data()), s.size()};
  }
  // A reader of the next count bytes that raises the same error (a record of a stream).
  TByteReader Sub(size_t count) { return TByteReader(Span(count), m_Message, m_Raise); }
  void Skip(size_t count) {
    Need(count);
    m_Pos += count;
  }
  // Moves to a position from 0 to Size().
  void Seek(size_t position) {
    if (position > m_Data.size()) Fail();
    m_Pos = position;
  }

  size_t Position() const { return m_Pos; }
  size_t Size() const { return m_Data.size(); }
  size_t Remaining() const { return m_Data.size() - m_Pos; }
  bool AtEnd() const { return m_Pos == m_Data.size(); }

  // Raises this reader's error, for the owner's own checks of what it read.
  [[noreturn]] void Fail() const;

private:
  void Need(size_t count) const {
    if (count > m_Data.size() - m_Pos) Fail();
  }

  std::span<const uint8_t> m_Data;
  size_t m_Pos = 0;
  std::string m_Message;
  TByteRaise m_Raise;
};

class TByteWriter {
public:
  // Appends to out, which must outlive the writer.
  explicit TByteWriter(std::vector<uint8_t>& out) : m_Out(out) {}

  TByteWriter& UInt8(uint8_t v) { return Write(v); }
  TByteWriter& UInt16(uint16_t v) { return Write(v); }
  TByteWriter& UInt32(uint32_t v) { return Write(v); }
  TByteWriter& UInt64(uint64_t v) { return Write(v); }
  TByteWriter& Int8(int8_t v) { return Write(v); }
  TByteWriter& Int16(int16_t v) { return Write(v); }
  TByteWriter& Int32(int32_t v) { return Write(v); }
  TByteWriter& Int64(int64_t v) { return Write(v); }
  TByteWriter& Float32(float v) { return Write(v); }
  TByteWriter& Float64(double v) { return Write(v); }

  template <ByteField T> TByteWriter& Write(T v) {
    uint8_t b[sizeof(T)];
    StoreLE<T>(b, v);
    // Byte by byte: GCC 12 at -O3 misreports a range insert of b as out of bounds.
    for (const uint8_t x : b) m_Out.push_back(x);
    return *this;
  }

  TByteWriter& Span(std::span<const uint8_t> bytes) {
    m_Out.insert(m_Out.end(), bytes.begin(), bytes.end());
    return *this;
  }
  TByteWriter& Chars(std::string_view text) {
    // Byte by byte for the same reason as Write: GCC 12 at -O2 misreports the range insert.
    for (const char c : text) m_Out.push_back(static_cast<uint8_t>(c));
    return *this;
  }
  TByteWriter& Zeros(size_t count) {
    m_Out.insert(m_Out.end(), count, uint8_t(0));
    return *this;
  }

  size_t Size() const { return m_Out.size(); }

private:
  std::vector<uint8_t>& m_Out;
};

} // namespace dtp
