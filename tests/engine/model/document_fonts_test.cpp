/*
 * Saves a card with one hand-made font in its font manager, then checks how the font part travels:
 * whether a "Fonts.dat" part exists, what loading reads back, and how loading copes when that part
 * has been spoiled and the card reassembled. CardWithFonts is the single source of cards, so every
 * test starts from the same saved bytes. The last test follows the reference counts in the manager
 * through AcquireFont, Clear, ReleaseFont and reloading.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/font/font_engine.h"
#include "engine/model/document.h"
#include "engine/persistence/memory_stream.h"
#include "engine/persistence/storage.h"
#include "engine/persistence/storage_stream.h"
#include "platform/core/bytes.h"
#include "tests/engine/font/font_test_support.h"

namespace dtp {
namespace {

// A saved card whose font manager held the hand-made font (three references).
TvqMemoryStream CardWithFonts(bool embedding) {
  TdtpDocument doc;
  doc.SetFontEmbedding(embedding);
  // The font is built against this document's own manager and pushed straight into its list, not
  // acquired through it.
  doc.FontManager().Fonts.push_back(test::HandFont(&doc.FontManager()));
  doc.FontManager().Fonts.back()->RefCount = 3;
  TvqMemoryStream out;
  doc.SaveToStream(out);
  return out;
}

TEST(DocumentFonts, EmbeddingWritesAndReadsTheFontPart) {
  // Both settings use the same card builder; SCOPED_TRACE labels any failure with the flag being
  // tried.
  for (const bool embedding : {false, true}) {
    SCOPED_TRACE(embedding);
    const TvqMemoryStream card = CardWithFonts(embedding);
    TvqStorage parts;
    parts.LoadFromStream(card);
    // The container is opened on its own to inspect its parts: Fonts.dat is present exactly when
    // embedding was on.
    EXPECT_EQ(parts.StreamExists("Fonts.dat"), embedding);

    TdtpDocument loaded;
    loaded.LoadFromStream(card);
    // Without embedding the loaded manager holds zero fonts; with it, the one saved font, whose
    // four glyphs are then counted.
    ASSERT_EQ(loaded.FontManager().Fonts.size(), embedding ? 1u : 0u);
    if (embedding) {
      EXPECT_EQ(loaded.FontManager().Fonts[0]->Glyphs.Count(), 4);
    }
  }
}

// The card's font part cut off, or with one glyph of three million points: either is
// refused like any damaged font part, and the card opens with the installed fonts.
TEST(DocumentFonts, ADamagedFontPartStillOpensTheCardWithTheInstalledFonts) {
  // Keeps only the first half of the real part, e.g. 1000 bytes become 500, so the part ends
  // early.
  const auto halved = [](std::vector<uint8_t> fonts) {
    fonts.resize(fonts.size() / 2);
    return fonts;
  };
  // Ignores the real part and writes a replacement with TByteWriter whose one glyph declares
  // kPoints points and then supplies all of them, 3,000,000 pairs of 4-byte values (24,000,000
  // bytes), so the part is complete but oversized.
  const auto hugeGlyph = [](const std::vector<uint8_t>&) {
    std::vector<uint8_t> fonts;
    TByteWriter w(fonts);
    w.Chars("FNT").UInt16(256).UInt32(1).UInt32(4).Chars("Hand").UInt8(0);
    w.Int32(800).Int32(200).Int32(1).UInt32(1);
    w.UInt16('a').Int32(500).Int32(500).Int32(0).Int32(0).Int32(0).Int32(0).UInt8(1);
    constexpr uint32_t kPoints = 3'000'000;
    w.UInt32(1).UInt32(kPoints);
    for (uint32_t i = 0; i < kPoints; ++i) w.Int32(static_cast<int32_t>(i)).Int32(0);
    return fonts;
  };
  const struct {
    const char* Name;
    std::function<std::vector<uint8_t>(const std::vector<uint8_t>&)> Spoil;
  } cases[] = {{"cut off", halved}, {"a glyph of three million points", hugeGlyph}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TvqStorage parts;
    parts.LoadFromStream(CardWithFonts(true));
    // Only Fonts.dat is replaced; the other parts are written back unchanged, which is why the
    // page count after loading is still 1.
    parts.WriteStream("Fonts.dat", c.Spoil(parts.ReadStream("Fonts.dat")));
    TvqMemoryStream card;
    parts.SaveToStream(card);

    TdtpDocument loaded;
    // Loading must not throw on the spoiled part, and it must leave the font manager empty.
    EXPECT_NO_THROW(loaded.LoadFromStream(card));
    EXPECT_EQ(loaded.PageCount(), 1);
    EXPECT_TRUE(loaded.FontManager().Fonts.empty());
  }
}

TEST(DocumentFonts, ClearDropsTheStoredFontsButNotThoseAShapeHolds) {
  TdtpDocument doc;
  doc.LoadFromStream(CardWithFonts(true));
  TdtpFontManager& fonts = doc.FontManager();
  ASSERT_EQ(fonts.Fonts.size(), 1u);
  // Looking the font up by name returns the very object loaded from the card and adds one
  // reference for the caller.
  TdtpFont* held = fonts.AcquireFont("Hand", 0, nullptr);
  ASSERT_EQ(held, fonts.Fonts[0].get());
  // Clear drops the references the document itself held, but the font stays listed because the
  // caller's reference is still counted (1 left).
  doc.Clear();
  ASSERT_EQ(fonts.Fonts.size(), 1u);
  EXPECT_EQ(held->RefCount, 1);

  // Releasing the last reference removes the font from the manager's list.
  fonts.ReleaseFont(held);
  EXPECT_TRUE(fonts.Fonts.empty());

  // Opening another card leaves none of the first card's fonts behind.
  doc.LoadFromStream(CardWithFonts(true));
  // The second card was saved without embedding, so an empty list here also shows that loading
  // replaces the manager's fonts rather than adding to them.
  doc.LoadFromStream(CardWithFonts(false));
  EXPECT_TRUE(fonts.Fonts.empty());
}

} // namespace
} // namespace dtp
