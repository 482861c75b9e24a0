// Stored page thumbnails cost at most what the card's thumbnails can: one of another size is
// dropped from its header before its pixels are decoded, and all of a card's decoded
// thumbnails stay within their total.
#include <gtest/gtest.h>

#include <string>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/memory_stream.h"
#include "engine/persistence/picture_share.h"
#include "engine/persistence/storage.h"
#include "platform/core/limits.h"
#include "tests/support/huge_picture.h"

namespace dtp {
namespace {

// A card of `pages` pages with thumbnails of side × side pixels, saved and read back with
// each stored thumbnail replaced by `thumb` (unless it is empty).
struct TThumbCase {
  const char* what;
  int pages;
  int side;
  std::vector<uint8_t> thumb;
  int withThumbnail; // pages that come with their stored thumbnail
  int64_t decoded;   // pixel bytes decoded for them
};

TEST(ThumbnailLimits, StoredThumbnailsAreDecodedWithinTheCardsSizeAndTotal) {
  const int64_t big = limits::kMaxThumbnailSide;
  const int fit = int(limits::kMaxThumbnailTotalBytes / (big * big * 4));
  const TThumbCase cases[] = {
      {"25 pages, each a 1 KB bitmap declaring 10000 x 10000", 25, 80, test::HugeRleBmp(10000), 0,
       0},
      {"4 pages, each a bitmap declaring 32768 x 32768", 4, 80, test::HugeRleBmp(32768), 0, 0},
      {"the card's own thumbnails", 3, 80, {}, 3, 3 * 80 * 80 * 4},
      {"thumbnails of the largest side, more than the total holds",
       fit + 2,
       int(big),
       {},
       fit,
       fit * big * big * 4},
  };
  for (const TThumbCase& c : cases) {
    TdtpDocument doc;
    doc.SetPageWidth(20);
    doc.SetPageHeight(20);
    doc.SetThumbnailWidth(c.side);
    doc.SetThumbnailHeight(c.side);
    doc.SetPageCount(c.pages);
    TvqMemoryStream saved;
    doc.SaveToStream(saved);
    TvqStorage parts;
    parts.LoadFromStream(saved);
    if (!c.thumb.empty())
      for (int p = 1; p <= c.pages; ++p) parts.WriteStream(ThumbPartName(p), c.thumb);
    TvqMemoryStream card;
    parts.SaveToStream(card);

    ResetDecodeCounters();
    TdtpDocument loaded;
    loaded.LoadFromStream(card);
    ASSERT_EQ(loaded.PageCount(), c.pages) << c.what;
    int with = 0;
    for (int p = 0; p < c.pages; ++p) with += loaded.Pages(p)->HasThumbnail();
    EXPECT_EQ(with, c.withThumbnail) << c.what;
    EXPECT_EQ(DecodeCounters().DecodedBytes, c.decoded) << c.what;
    // A page without its stored thumbnail draws one again when asked.
    const TBitmap32* again = loaded.Pages(c.pages - 1)->Thumbnail();
    ASSERT_NE(again, nullptr) << c.what;
    EXPECT_EQ(again->Width(), c.side) << c.what;
  }
}

} // namespace
} // namespace dtp
