#pragma once
// One copy of each picture source in the process. Resources that name the same stored part
// (the same container and part name) or the same outside file (the same path, size and
// modification time) share its encoded bytes and its decoded picture; the table holds
// only weak references, so a source nobody names any more goes with its last resource.
//
// Called under the resource lock (resource.h); the table has its own lock as well, so it is
// safe from any thread. A shared picture is only ever read: drawing passes its own settings
// (filter, blend, master alpha) to the transfer instead of setting them on the picture, and
// TdtpBitmapResource::Bitmap copies a shared picture before anyone may change it.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/persistence/map_stream.h"
#include "platform/raster/bitmap32.h"

namespace dtp {

class IStreamStorage;

// The key of a part of a container; empty without a container or a name.
std::string ArchiveSourceKey(const IStreamStorage* container, const std::string& partName);
// The key of an outside file as it is now; empty when the file cannot be looked at.
std::string FileSourceKey(const std::string& fileName);

// Shares the bytes last published under `key` into `data`; false when there are none.
bool FindSharedBytes(const std::string& key, TMapStream& data);
void PublishSharedBytes(const std::string& key, const TMapStream& data);
// The size a picture has in its encoded data; its reader may have decoded it smaller.
struct TSourceSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

// The picture last published under `key` while some resource still holds it, and the size
// it has in its data into `source` when given.
std::shared_ptr<TBitmap32> FindSharedPicture(const std::string& key, TSourceSize* source = nullptr);
void PublishSharedPicture(const std::string& key, const std::shared_ptr<TBitmap32>& picture,
                          TSourceSize source = {});
// The source changed: what was published under `key` is not handed out again.
void ForgetSharedSource(const std::string& key);

// What the resource layer decoded since the last reset: pictures and their pixel bytes.
struct TDecodeCounters {
  int64_t Decodes = 0;
  int64_t DecodedBytes = 0;
};
TDecodeCounters DecodeCounters();
void CountDecode(int64_t bytes);
void ResetDecodeCounters();

} // namespace dtp
