/*
 * Tests the byte-packing stages one by one and together: delta coding, the run-length packer, the
 * rank-based symbol packer with its tag, byte, nibble and bit areas, PackBytes that chains stages,
 * and the splitting of bytes into planes. Most cases pin exact packed bytes or header offsets,
 * then round-trip through the matching unpack function, which takes the expected output size as
 * the largest count it accepts. Malformed input to SymbolUnpack and RunUnpack must raise
 * ERasterError with the single message "Unable to decompress".
 */
#include "engine/codecs/raster_pack.h"

#include <gtest/gtest.h>

#include <random>

#include "engine/codecs/raster_formats.h"

namespace dtp {
namespace {

using Bytes = std::vector<uint8_t>;

// Reads a little-endian 32-bit value, as the symbol header stores its count and offsets.
uint32_t U32At(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}

Bytes Repeat(uint8_t value, size_t count) {
  return Bytes(count, value);
}

// The seed makes the data repeatable. Values are rng() % alphabet cut to a byte, so an alphabet of
// 300 wraps 256..299 onto 0..43 (299 becomes 43) and covers every byte value unevenly.
Bytes RandomBytes(size_t count, uint32_t seed, int alphabet = 256) {
  std::mt19937 rng(seed);
  Bytes b(count);
  for (auto& x : b) x = uint8_t(rng() % unsigned(alphabet));
  return b;
}

TEST(DeltaCoding, DifferencesWrapAndTheRunningSumRestores) {
  // Each byte becomes its difference from the one before, modulo 256, and the first byte is kept:
  // 3 - 5 wraps to 254 and 0 - 255 to 1. Decoding adds the running sum back.
  Bytes b = {5, 3, 3, 255, 0};
  DeltaEncode(b);
  EXPECT_EQ(b, (Bytes{5, 254, 0, 252, 1}));
  DeltaDecode(b);
  EXPECT_EQ(b, (Bytes{5, 3, 3, 255, 0}));
}

struct RunCase {
  const char* name;
  Bytes input;
  Bytes packed;
};

TEST(RunPack, PacketsAsTheFormatFixesThem) {
  // A run count byte is 1 - c modulo 256: run(2) is 0xFF, run(5) is 0xFC and run(127) is 0x82.
  // Literal counts are 1..127, each followed by that many bytes.
  const auto run = [](int c) { return uint8_t(1 - c); };
  // lit127 is one full literal packet of the values 0..126; lit128 adds a second packet holding
  // the single byte 127.
  Bytes lit127 = {127};
  for (int i = 0; i < 127; ++i) lit127.push_back(uint8_t(i));
  Bytes input128;
  for (int i = 0; i < 128; ++i) input128.push_back(uint8_t(i));
  Bytes lit128 = lit127;
  lit128.push_back(1);
  lit128.push_back(127);

  const RunCase cases[] = {
      {"empty", {}, {0}},
      {"two equal bytes stay literal", {9, 9}, {2, 9, 9}},
      {"one byte", {4}, {1, 4}},
      {"no repeats", {1, 2, 3}, {3, 1, 2, 3}},
      {"one run of five", {7, 7, 7, 7, 7}, {run(5), 7}},
      {"run of 128 is 126 + 2", Repeat(7, 128), {run(126), 7, run(2), 7}},
      {"run of 129 is 127 + 2", Repeat(7, 129), {run(127), 7, run(2), 7}},
      {"run of 127", Repeat(3, 127), {run(127), 3}},
      {"run of 254 is 127 + 127", Repeat(3, 254), {run(127), 3, run(127), 3}},
      {"literal stretch of 128 is 127 + 1", input128, lit128},
      // A run that ends before the input does gives its last byte to the next literal.
      {"run then literal", {7, 7, 7, 7, 7, 1, 2}, {run(4), 7, 3, 7, 1, 2}},
      {"literal then run", {1, 2, 5, 5, 5}, {2, 1, 2, run(3), 5}},
      {"run of three in the middle", {1, 5, 5, 5, 2, 3}, {1, 1, run(2), 5, 3, 5, 2, 3}},
  };
  for (const RunCase& c : cases) {
    EXPECT_EQ(RunPack(c.input), c.packed) << c.name;
    EXPECT_EQ(RunUnpack(c.packed, c.input.size()), c.input) << c.name;
  }
}

TEST(RunPack, AlternatingShortRunsGrowBeyondOneCountBytePer127) {
  // Each "a a a b" costs a 2-byte run and a 3-byte literal: 25% growth.
  Bytes input;
  // The 400 groups make 1600 input bytes, packed as 400 * 5 = 2000. That is more than the 1600 +
  // 13 + 1 = 1614 that one count byte per 127 would allow, yet still within RunPackBound.
  for (int i = 0; i < 400; ++i) input.insert(input.end(), {1, 1, 1, 2});
  const Bytes packed = RunPack(input);
  EXPECT_GT(packed.size(), input.size() + (input.size() + 126) / 127 + 1);
  EXPECT_LE(packed.size(), RunPackBound(input.size()));
  EXPECT_EQ(RunUnpack(packed, input.size()), input);
}

TEST(SymbolPack, OneByteGivesTheTwentyEntryTableAndThirtySixBytes) {
  // Layout read from the offsets: count N at 0, bit-area offset at 4, nibble-area offset at 8, h
  // at 12, the rank table from 13, then the tag area, class-3 bytes, nibbles and bits. With N = 1
  // the tag area is 1 / 4 + 1 = 1 byte and there are no class-3 bytes. The nibble and bit areas
  // take one byte each, giving 36.
  const Bytes packed = SymbolPack(Bytes{42});
  ASSERT_EQ(packed.size(), 36u);
  EXPECT_EQ(U32At(packed, 0), 1u);  // N
  EXPECT_EQ(packed[12], 19);        // h
  EXPECT_EQ(packed[13], 42);        // rank 0
  EXPECT_EQ(U32At(packed, 8), 34u); // nibble area after the one tag byte
  EXPECT_EQ(U32At(packed, 4), 35u); // bit area
  EXPECT_EQ(packed[33], 0);         // tag: class 0
  EXPECT_EQ(packed[34], 0);
  EXPECT_EQ(packed[35], 0);
}

TEST(SymbolPack, RanksFollowFallingCountsWithTheExchangeTieOrder) {
  // Counts: 9 x3, 4 x2, 200 x2, the rest 0.
  const Bytes packed = SymbolPack(Bytes{9, 4, 200, 9, 200, 4, 9});
  // Only the first 20 table bytes are taken; ranks follow falling counts, so 9, with three
  // occurrences, comes first.
  const Bytes table(packed.begin() + 13, packed.begin() + 13 + 20);
  EXPECT_EQ(table[0], 9);
  // Ties are not kept in value order: the exchange sort visits from the top down.
  EXPECT_EQ(table[1], 200);
  EXPECT_EQ(table[2], 4);
  // Values that do not occur keep their places, except where swaps moved them.
  EXPECT_EQ(table[3], 3);
  EXPECT_EQ(table[4], 2);
  EXPECT_EQ(SymbolUnpack(packed, 7), (Bytes{9, 4, 200, 9, 200, 4, 9}));
}

TEST(SymbolPack, ClassPayloadsLandInTheirAreas) {
  // 0 occurs most; 1, 2 are class 1; 3..18 class 2; 19 occurs once at rank 19 (class 3).
  Bytes input;
  // Value v occurs 40 - v times, so counts fall with v and each value's rank equals the value; the
  // input is 610 bytes.
  for (int v = 0; v <= 19; ++v)
    for (int k = 0; k < 40 - v; ++k) input.push_back(uint8_t(v));
  const Bytes packed = SymbolPack(input);
  EXPECT_EQ(packed[12], 20); // h: rank 20 is the first value that does not occur
  // In both tests the tags begin at 13 + h + 1: at 33 there with h = 19, and at 34 here with h =
  // 20.
  const size_t tags = 13 + 21;
  // Two tag bits per symbol give 610 / 4 + 1 = 153 tag bytes, so the class-3 bytes begin at 187.
  const size_t bytes = tags + input.size() / 4 + 1;
  const size_t c1 = 39 + 38;
  size_t c2 = 0;
  for (int v = 3; v <= 18; ++v) c2 += size_t(40 - v);
  // Rank 19 occurs 21 times, so the nibble area starts at 208. c2 = 472 nibbles take 237 bytes,
  // putting the bit area at 445, and c1 = 77 bits take 10 bytes, for 455 bytes in all.
  EXPECT_EQ(U32At(packed, 8), bytes + 21); // one class-3 payload byte per 19
  EXPECT_EQ(U32At(packed, 4), bytes + 21 + c2 / 2 + 1);
  EXPECT_EQ(packed.size(), bytes + 21 + c2 / 2 + 1 + c1 / 8 + 1);
  EXPECT_EQ(SymbolUnpack(packed, input.size()), input);
}

TEST(PackBytes, RoundTripsOverRandomAndStructuredData) {
  // Single bytes and equal runs just at and past the 128 boundary join random data of full range,
  // of three symbols with short runs, and of the wrapped 300-value alphabet.
  std::vector<Bytes> inputs = {Bytes{0}, Bytes{255}, Repeat(7, 128), Repeat(7, 129)};
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    inputs.push_back(RandomBytes(seed * 997, seed));         // incompressible
    inputs.push_back(RandomBytes(seed * 1231, seed, 3));     // few symbols, short runs
    inputs.push_back(RandomBytes(seed * 50 + 1, seed, 300)); // every value
  }
  for (const Bytes& in : inputs) {
    const Bytes packed = PackBytes(in);
    EXPECT_EQ(UnpackBytes(packed, in.size()), in) << "size " << in.size();
    // And every stage on its own.
    EXPECT_EQ(SymbolUnpack(SymbolPack(in), in.size()), in);
    // Each stage must also stay within its own size bound.
    EXPECT_LE(SymbolPack(in).size(), SymbolPackBound(in.size()));
    EXPECT_EQ(RunUnpack(RunPack(in), in.size()), in);
    EXPECT_LE(RunPack(in).size(), RunPackBound(in.size()));
  }
}

struct MalformedCase {
  const char* name;
  Bytes data;
  size_t maxCount;
};

TEST(UnpackPrimitives, MalformedInputRaisesUnableToDecompress) {
  Bytes good = SymbolPack(RandomBytes(100, 3, 40));
  Bytes lyingCount = good;
  // N becomes 0x7FFFFFFF while the caller accepts up to 2^32, so the failure must come from the
  // data not matching the count.
  lyingCount[0] = 0xFF, lyingCount[1] = 0xFF, lyingCount[2] = 0xFF, lyingCount[3] = 0x7F;
  Bytes badOffsets = good;
  // Setting the low two bytes of the bit-area offset to 0xFFFF puts it out of order with the other
  // offsets.
  badOffsets[4] = 0xFF, badOffsets[5] = 0xFF;
  Bytes truncated(good.begin(), good.begin() + long(good.size()) - 10);
  Bytes rankBeyondTable = SymbolPack(Bytes{1, 1, 1, 2});
  rankBeyondTable[33] = 0xFF; // class 3 tags, but no class-3 payload bytes

  // Each case fails a different check: size against the header, count against the caller's
  // maximum, count against the data, the offsets, the length, or the payload areas.
  const MalformedCase symbol[] = {
      {"empty", {}, 100},
      {"shorter than the header", {1, 0, 0}, 100},
      {"count beyond what the caller accepts", good, 99},
      {"lying count", lyingCount, size_t(1) << 32},
      {"offsets out of order", badOffsets, 100},
      {"truncated", truncated, 100},
      {"payloads missing", rankBeyondTable, 4},
  };
  for (const MalformedCase& c : symbol) {
    try {
      (void)SymbolUnpack(c.data, c.maxCount);
      ADD_FAILURE() << c.name;
    } catch (const ERasterError& e) {
      EXPECT_STREQ(e.what(), "Unable to decompress") << c.name;
    }
  }

  const MalformedCase run[] = {
      {"literal past the end", {5, 1, 2}, 100},
      {"run without its value", {0xFE}, 100},
      {"more output than accepted", {0x81, 7}, 100},
  };
  for (const MalformedCase& c : run) {
    try {
      (void)RunUnpack(c.data, c.maxCount);
      ADD_FAILURE() << c.name;
    } catch (const ERasterError& e) {
      EXPECT_STREQ(e.what(), "Unable to decompress") << c.name;
    }
  }
}

struct PlaneCase {
  Bytes input;
  int planes;
  Bytes split;
};

TEST(PlaneSplit, RegroupsBytesAndLeavesTheTail) {
  // PlaneSplit with k planes takes the first (n / k) * k bytes, groups them by index modulo k, and
  // leaves the n mod k tail in place. For example, 7 bytes in 3 planes give {1, 4}, {2, 5}, {3, 6}
  // and the tail 7. With fewer than k bytes, or a single group, the order is unchanged.
  const PlaneCase cases[] = {
      {{1, 2, 3, 4, 5, 6, 7}, 3, {1, 4, 2, 5, 3, 6, 7}},
      {{1, 2, 3, 4, 5, 6, 7, 8}, 4, {1, 5, 2, 6, 3, 7, 4, 8}},
      {{1, 2, 3, 4, 5}, 1, {1, 2, 3, 4, 5}},
      {{1, 2}, 3, {1, 2}},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {{}, 4, {}},
  };
  for (const PlaneCase& c : cases) {
    Bytes b = c.input;
    PlaneSplit(b, c.planes);
    EXPECT_EQ(b, c.split) << c.planes << " planes";
    PlaneJoin(b, c.planes);
    EXPECT_EQ(b, c.input);
  }
  Bytes random = RandomBytes(1001, 9);
  // Every plane count from 1 to 8 must round-trip over 1001 bytes, which leaves tails of different
  // lengths.
  for (int k = 1; k <= 8; ++k) {
    Bytes b = random;
    PlaneSplit(b, k);
    PlaneJoin(b, k);
    EXPECT_EQ(b, random) << k;
  }
  Bytes b = {1};
  // Plane counts outside 1..8 are refused.
  EXPECT_THROW(PlaneSplit(b, 0), ERasterError);
  EXPECT_THROW(PlaneJoin(b, 9), ERasterError);
}

} // namespace
} // namespace dtp
