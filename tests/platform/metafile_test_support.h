#pragma once
// Shared by the metafile tests: a 100 × 100 picture with a red pen and a blue brush
// selected, played 1:1 onto a bitmap of a sentinel colour.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/metafile/metafile.h"
#include "platform/metafile/metafile_builder.h"

namespace dtp::test {

constexpr uint32_t kMfRed = 0x0000FF, kMfBlue = 0xFF0000, kMfGreen = 0x00FF00;
constexpr TColor32 kMfBack = 0xFF123456;

using TDraw = std::function<void(TMetafileBuilder&)>;

inline std::vector<uint8_t> MakePicture(bool enhanced, const TDraw& draw, bool select = true) {
  TMetafileBuilder b(enhanced, {0, 0, 100, 100});
  if (select) {
    b.SelectObject(b.CreatePen(PS_SOLID, 1, kMfRed));
    b.SelectObject(b.CreateBrush(BS_SOLID, kMfBlue));
  }
  draw(b);
  return b.Finish();
}

inline TBitmap32 PlayPicture(std::span<const uint8_t> file, int size = 100,
                             const TMetafile::TRecordHook& hook = {}) {
  TBitmap32 bitmap(size, size);
  bitmap.Clear(kMfBack);
  TCanvas canvas(bitmap);
  TMetafile::Load(file)->Play(canvas, {0, 0, size, size}, hook);
  return bitmap;
}

// '.' untouched, 'P' red, 'B' blue, 'G' green, 'K' black, 'W' white, '?' anything else.
inline char Classify(TColor32 c) {
  switch (c) {
  case kMfBack:
    return '.';
  case 0x00FF0000:
    return 'P';
  case 0x000000FF:
    return 'B';
  case 0x0000FF00:
    return 'G';
  case 0x00000000:
    return 'K';
  case 0x00FFFFFF:
    return 'W';
  default:
    return '?';
  }
}

// Checks each probe "x,y=C" (C as Classify names it) of a space-separated list.
inline void ExpectProbes(const TBitmap32& bitmap, const char* probes) {
  std::istringstream list(probes);
  std::string probe;
  while (list >> probe) {
    int x = 0, y = 0;
    char expected = 0;
    ASSERT_EQ(std::sscanf(probe.c_str(), "%d,%d=%c", &x, &y, &expected), 3) << probe;
    EXPECT_EQ(Classify(bitmap.Pixel(x, y)), expected) << "at " << x << "," << y;
  }
}

} // namespace dtp::test
