#pragma once
// Every reader of outside bytes checks these before it allocates.

#include <cstddef>
#include <cstdint>

namespace dtp::limits {

constexpr int64_t kMaxPicturePixels = 100'000'000;
constexpr int64_t kMaxPictureSide = 32768;
constexpr int64_t kMaxPictureBytes = int64_t(512) << 20;
constexpr int kMaxJpegScans = 500;
constexpr int kMaxXmlDepth = 256;
constexpr int64_t kMaxBase64Bytes = int64_t(64) << 20;
constexpr int64_t kMaxMetafileRecords = 1'000'000;
constexpr int64_t kMaxMetafilePoints = 10'000'000;
// What one metafile playback may cost, in pixels touched (lines walked, areas filled) per
// pixel of the picture's visible box, and never less than the floor: a picture that would
// need more is refused, so one crafted record list cannot keep a render busy for minutes.
constexpr int64_t kMetafileWorkPerPixel = 256;
constexpr int64_t kMetafileWorkFloor = int64_t(1) << 26;
// A glyph outline: real glyphs have a few thousand points at most.
constexpr int64_t kMaxGlyphPoints = 20'000;
constexpr int64_t kMaxGlyphContours = 4'096;
// Points of one laid-out line of glyph outlines (64 MiB): characters spaced to no advance
// would otherwise pile up without end.
constexpr int64_t kMaxTextOutlinePoints = 8'000'000;
// Shape caches held together while pages are drawn, printed or shown (render budget).
constexpr int64_t kMaxCacheBytes = int64_t(512) << 20;
// The largest thumbnail side a card may ask for; a stored one of another size is dropped.
constexpr int64_t kMaxThumbnailSide = 1024;
// Decoded stored thumbnails of one card together.
constexpr int64_t kMaxThumbnailTotalBytes = int64_t(32) << 20;

} // namespace dtp::limits
