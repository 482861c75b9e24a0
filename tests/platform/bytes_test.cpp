/*
 * Tests the little-endian TByteReader and TByteWriter. The reader walks a byte buffer from a
 * position. Each read consumes exactly its width, or, if too few bytes remain, throws the message
 * given to its constructor and leaves the position where it was. Table-driven cases check decoded
 * values and require every case to finish exactly at the last byte. They also check each kind of
 * overrun. The writer test appends every field type after existing content, compares the bytes,
 * and reads them back.
 */
#include "platform/core/bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/errors.h"

namespace dtp {
namespace {

using B = std::vector<uint8_t>;

// Each read as text, so one table holds every type.
template <class T> std::string Text(T v) {
  // to_string prints floats with six decimals, so -1.5 becomes "-1.500000".
  if constexpr (std::is_floating_point_v<T>)
    return std::to_string(v);
  else
    return std::to_string(+v); // 8-bit values as numbers
}

TEST(ByteReader, ReadsLittleEndianFieldsUpToTheLastByte) {
  struct Case {
    const char* what;
    B bytes;
    std::function<std::string(TByteReader&)> read;
    std::string expected;
  };
  const Case cases[] = {
      {"UInt8", {0xFF}, [](TByteReader& r) { return Text(r.UInt8()); }, "255"},
      {"UInt16", {0x34, 0x12}, [](TByteReader& r) { return Text(r.UInt16()); }, "4660"},
      {"UInt32",
       {0x78, 0x56, 0x34, 0x12},
       [](TByteReader& r) { return Text(r.UInt32()); },
       "305419896"},
      {"UInt64 top bit",
       {0, 0, 0, 0, 0, 0, 0, 0x80},
       [](TByteReader& r) { return Text(r.UInt64()); },
       "9223372036854775808"},
      {"Int8", {0xFE}, [](TByteReader& r) { return Text(r.Int8()); }, "-2"},
      {"Int16", {0x00, 0x80}, [](TByteReader& r) { return Text(r.Int16()); }, "-32768"},
      {"Int32", {0xFF, 0xFF, 0xFF, 0xFF}, [](TByteReader& r) { return Text(r.Int32()); }, "-1"},
      {"Int32 positive",
       {0xFF, 0xFF, 0xFF, 0x7F},
       [](TByteReader& r) { return Text(r.Int32()); },
       "2147483647"},
      {"Int64",
       {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       [](TByteReader& r) { return Text(r.Int64()); },
       "-2"},
      {"Float32",
       {0x00, 0x00, 0xC0, 0xBF},
       [](TByteReader& r) { return Text(r.Float32()); },
       "-1.500000"},
      {"Float64",
       {0, 0, 0, 0, 0, 0, 0x24, 0x40},
       [](TByteReader& r) { return Text(r.Float64()); },
       "10.000000"},
      {"fields in a row",
       {1, 0, 2, 0, 0, 0, 3},
       [](TByteReader& r) {
         // The reads go into named locals because the operands of + may be evaluated in any order,
         // and the UInt16 must be read before the UInt32.
         const std::string a = Text(r.UInt16());
         const std::string b = Text(r.UInt32());
         return a + " " + b + " " + Text(r.UInt8());
       },
       "1 2 3"},
      {"span and chars",
       {'a', 'b', 7, 'c'},
       [](TByteReader& r) {
         const std::string_view ab = r.Chars(2);
         const std::span<const uint8_t> seven = r.Span(1);
         // ab and seven are already read, so Chars(1) is the only read this expression makes, and
         // it takes the final 'c'.
         return std::string(ab) + Text(seven[0]) + std::string(r.Chars(1));
       },
       "ab7c"},
      {"empty reads at the end",
       {9},
       [](TByteReader& r) {
         r.Skip(1);
         // After Skip(1) the reader sits at the end, and reads of zero bytes are still allowed
         // there. The result is "0" followed by an empty string.
         return std::to_string(r.Span(0).size()) + std::string(r.Chars(0));
       },
       "0"},
      {"skip and seek",
       {1, 2, 3, 4},
       [](TByteReader& r) {
         r.Skip(3);
         const std::string last = Text(r.UInt8());
         // Going back to byte 1, UInt16 reads 2 and 3 as 2 + 3 × 256 = 770.
         r.Seek(1);
         const std::string middle = Text(r.UInt16());
         // Seeking to Size leaves the reader at the end, so the checks after the case pass.
         r.Seek(r.Size());
         return last + " " + middle;
       },
       "4 770"},
      {"sub-reader",
       {5, 6, 7, 8},
       [](TByteReader& r) {
         r.Skip(1);
         // The sub-reader covers bytes 6 and 7, and the parent moves past them. The UInt16 is 6 +
         // 7 × 256 = 1798, and the parent's next byte is 8.
         TByteReader sub = r.Sub(2);
         const std::string field = Text(sub.UInt16());
         return field + " " + std::to_string(sub.Remaining()) + " " + Text(r.UInt8());
       },
       "1798 0 8"},
  };
  for (const Case& c : cases) {
    // The message is never shown, because no read in this table overruns.
    TByteReader r(c.bytes, "unused");
    EXPECT_EQ(c.read(r), c.expected) << c.what;
    // Every case must consume exactly all of its bytes.
    EXPECT_TRUE(r.AtEnd()) << c.what << ": " << r.Remaining() << " left";
    EXPECT_EQ(r.Position(), c.bytes.size()) << c.what;
  }
}

TEST(ByteReader, AReadPastTheEndRaisesTheOwnersErrorAndMovesNothing) {
  struct Case {
    const char* what;
    B bytes;
    size_t before; // bytes read first
    std::function<void(TByteReader&)> read;
  };
  // SIZE_MAX added to position 1 would wrap around in size_t, and that case still expects the
  // ordinary overrun error.
  const Case cases[] = {
      {"UInt8 of nothing", {}, 0, [](TByteReader& r) { r.UInt8(); }},
      {"UInt16 one byte short", {1, 2, 3}, 2, [](TByteReader& r) { r.UInt16(); }},
      {"Int32 one byte short", {1, 2, 3}, 0, [](TByteReader& r) { r.Int32(); }},
      {"UInt64 one byte short", B(7, 0), 0, [](TByteReader& r) { r.UInt64(); }},
      {"Float64 at the end", B(8, 0), 8, [](TByteReader& r) { r.Float64(); }},
      {"span one byte short", {1, 2, 3}, 1, [](TByteReader& r) { r.Span(3); }},
      {"span of a huge count", {1, 2, 3}, 1, [](TByteReader& r) { r.Span(SIZE_MAX); }},
      {"chars past the end", {'a'}, 0, [](TByteReader& r) { r.Chars(2); }},
      {"skip past the end", {1, 2}, 1, [](TByteReader& r) { r.Skip(2); }},
      {"seek past the end", {1, 2}, 0, [](TByteReader& r) { r.Seek(3); }},
      {"sub past the end", {1, 2}, 0, [](TByteReader& r) { r.Sub(3); }},
      {"the owner's own check", {1}, 0, [](TByteReader& r) { r.Fail(); }},
  };
  for (const Case& c : cases) {
    TByteReader r(c.bytes, "Record 7 is truncated");
    // The reader is placed at before, and the failed read must leave it there, as checked after
    // the catch.
    r.Skip(c.before);
    try {
      c.read(r);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const EStreamError& e) {
      EXPECT_STREQ(e.what(), "Record 7 is truncated") << c.what;
    }
    EXPECT_EQ(r.Position(), c.before) << c.what;
  }

  // The owner names the exception type; a sub-reader raises the same error.
  const B three = {1, 2, 3};
  // RaiseAs<EXmlError> chooses the exception type, and the sub-reader below throws the same type.
  TByteReader xml(three, "Binary value is too short", RaiseAs<EXmlError>);
  // The sub-reader spans bytes 1 and 2. After its UInt8 one byte is left, so UInt16 overruns the
  // sub-reader even though the parent still holds byte 3.
  TByteReader sub = xml.Sub(2);
  sub.UInt8();
  try {
    sub.UInt16();
    ADD_FAILURE() << "no error";
  } catch (const EXmlError& e) {
    EXPECT_STREQ(e.what(), "Binary value is too short");
  }
}

TEST(ByteWriter, AppendsLittleEndianFieldsThatReadBack) {
  B out{0xAA}; // the writer appends after what is there
  // Each call returns the writer, so the fields chain and land in call order.
  TByteWriter(out)
      .UInt8(0x01)
      .UInt16(0x0302)
      .UInt32(0x07060504)
      .UInt64(0x0F0E0D0C0B0A0908)
      .Int8(-1)
      .Int16(-2)
      .Int32(-3)
      .Int64(-4)
      .Float32(-1.5f)
      .Float64(10.0)
      .Chars("ok")
      .Span(B{0x10, 0x11})
      .Zeros(2);
  // Negative integers appear as two's complement, for example Int16 -2 as FE FF. The two float
  // encodings match the reader table above.
  const B expected = {0xAA, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C,
                      0x0D, 0x0E, 0x0F, 0xFF, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0xFC, 0xFF, 0xFF,
                      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0xBF, 0,    0,    0,    0,
                      0,    0,    0x24, 0x40, 'o',  'k',  0x10, 0x11, 0,    0};
  EXPECT_EQ(out, expected);

  TByteReader r(out, "unused");
  // Skips the 0xAA that was in the buffer before the writer appended.
  r.Skip(1);
  EXPECT_EQ(r.UInt8(), 0x01);
  EXPECT_EQ(r.UInt16(), 0x0302);
  EXPECT_EQ(r.UInt32(), 0x07060504u);
  EXPECT_EQ(r.UInt64(), 0x0F0E0D0C0B0A0908u);
  EXPECT_EQ(r.Int8(), -1);
  EXPECT_EQ(r.Int16(), -2);
  EXPECT_EQ(r.Int32(), -3);
  EXPECT_EQ(r.Int64(), -4);
  EXPECT_EQ(r.Float32(), -1.5f);
  EXPECT_EQ(r.Float64(), 10.0);
}

} // namespace
} // namespace dtp
