// Golden pictures of the sample metafiles: each record family as EMF and (where it has the
// records) WMF, at two box sizes, and the shapes once more with the pen and brush forced
// on every record the way a shape overrides them. Accept new pictures with
//   KARTOLINO_UPDATE_GOLDENS=1 build/test/tests/platform_tests --gtest_filter='GoldenMetafile*'

#include <gtest/gtest.h>

#include "platform/canvas/canvas.h"
#include "platform/metafile/metafile.h"
#include "tests/platform/metafile_samples.h"
#include "tests/support/golden.h"

namespace dtp {
namespace {

// Plays into a white picture with a margin, then makes what the canvas wrote opaque the way
// the metafile shape does (alpha inverted around the drawing).
TBitmap32 Render(const std::vector<uint8_t>& file, int width, int height,
                 const TMetafile::TRecordHook& hook = {}) {
  TBitmap32 bitmap(width + 8, height + 8);
  bitmap.Clear(0x00FFFFFF);
  for (int i = 0; i < bitmap.Width() * bitmap.Height(); ++i) bitmap.Bits()[i] ^= 0xFF000000u;
  TCanvas canvas(bitmap);
  TMetafile::Load(file)->Play(canvas, {4, 4, 4 + width, 4 + height}, hook);
  for (int i = 0; i < bitmap.Width() * bitmap.Height(); ++i) bitmap.Bits()[i] ^= 0xFF000000u;
  return bitmap;
}

TEST(GoldenMetafile, SamplesAtTwoSizes) {
  for (const auto& sample : test::kMetafileSamples)
    for (const bool enhanced : {true, false}) {
      if (sample.EmfOnly && !enhanced) continue;
      const std::vector<uint8_t> file = test::MakeSample(sample, enhanced);
      for (const int scale : {1, 2}) {
        const std::string name = std::string("metafile_") + sample.Name +
                                 (enhanced ? "_emf" : "_wmf") + (scale == 1 ? "_small" : "_large");
        EXPECT_TRUE(test::MatchesGolden(name, Render(file, 150 * scale, 112 * scale), 8)) << name;
      }
    }
}

TEST(GoldenMetafile, PenAndBrushForcedOnEveryRecord) {
  for (const bool enhanced : {true, false}) {
    const std::vector<uint8_t> file = test::MakeSample(test::kMetafileSamples[0], enhanced);
    static const TBitmap32 pattern = [] {
      TBitmap32 p(4, 4);
      for (int i = 0; i < 16; ++i) p.Bits()[i] = (i / 4 + i % 4) % 2 ? 0xFF00A000 : 0xFFFFFFFF;
      return p;
    }();
    const auto hook = [](TCanvas& canvas, uint32_t) {
      canvas.Pen = TPen{0x0000C0, 1, psSolid, pmCopy};
      canvas.Brush = TBrush{clWhite, bsSolid, &pattern};
    };
    const std::string name = std::string("metafile_override_") + (enhanced ? "emf" : "wmf");
    EXPECT_TRUE(test::MatchesGolden(name, Render(file, 200, 150, hook), 8)) << name;
  }
}

} // namespace
} // namespace dtp
