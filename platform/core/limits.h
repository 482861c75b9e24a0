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
// Shape caches held together while pages are drawn, printed or shown (render budget).
constexpr int64_t kMaxCacheBytes = int64_t(512) << 20;
// The largest thumbnail side a card may ask for; a stored one of another size is dropped.
constexpr int64_t kMaxThumbnailSide = 1024;
// Decoded stored thumbnails of one card together.
constexpr int64_t kMaxThumbnailTotalBytes = int64_t(32) << 20;

} // namespace dtp::limits
