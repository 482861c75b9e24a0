#pragma once
// Arbitrary bytes through the metafile reader and player: a refused file must raise
// EMetafileError; a loaded one must play into a small canvas, stopping at most because its
// work budget ran out, without anything else escaping.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/canvas/canvas.h"
#include "platform/metafile/metafile.h"

inline int FuzzMetafile(const uint8_t* data, size_t size) {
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
