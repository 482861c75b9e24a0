#pragma once
// Arbitrary bytes through the metafile reader and player: a refused file must raise
// EMetafileError; a loaded one must play into a small canvas, stopping at most because its
// work budget ran out, without anything else escaping. JPEG and PNG bitmaps go through the
// engine's readers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/codecs/dib_images.h"
#include "platform/canvas/canvas.h"
#include "platform/metafile/metafile.h"

inline int FuzzMetafile(const uint8_t* data, size_t size) {
  // JPEG and PNG bitmaps are read as in the program.
  [[maybe_unused]] static const bool decoder = (dtp::InstallDibImageDecoder(), true);
  std::unique_ptr<dtp::TMetafile> m;
  try {
    m = dtp::TMetafile::Load(std::span<const uint8_t>(data, size));
  } catch (const dtp::EMetafileError&) {
    return 0;
  }
  dtp::TBitmap32 bitmap(48, 32);
  dtp::TCanvas canvas(bitmap);
  try {
    m->Play(canvas, {2, 2, 46, 30});
  } catch (const dtp::EMetafileError& e) {
    if (std::string_view(e.what()) != dtp::kMsgMetafileTooMuchWork) throw;
  }
  return 0;
}
