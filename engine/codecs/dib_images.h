#pragma once
// JPEG and PNG pictures inside the DIBs of metafile records, decoded by the engine's readers
// for the metafile player, which sits below the codecs and cannot call them itself.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/metafile/metafile.h"
#include "platform/raster/bitmap32.h"

namespace dtp {

// The picture in `bytes`, or null when it is not a readable picture of this kind and of
// width × height pixels; a picture of another size is not decoded at all.
std::shared_ptr<TBitmap32> DecodeDibImage(std::span<const uint8_t> bytes, TDibImageKind kind,
                                          int width, int height);

// Hands the player DecodeDibImage; done once when the engine's classes are registered.
void InstallDibImageDecoder();

} // namespace dtp
