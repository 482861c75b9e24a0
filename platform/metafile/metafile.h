#pragma once
// Windows metafiles (WMF, with or without the placeable header, and EMF) read into a list
// of validated records and played record by record onto a TCanvas, scaled into a box.
// Reading checks every record against the bytes it claims and against the limits of the
// platform (records, points, bitmap sizes); a file whose structure cannot be read raises
// EMetafileError, a record whose contents are bad is skipped when played.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/geometry.h"

namespace dtp {

class TBitmap32;
class TCanvas;

class EMetafileError : public EDtpError {
public:
  using EDtpError::EDtpError;
};

// The messages EMetafileError carries.
constexpr const char* kMsgMetafileUnknown = "The file is not a Windows metafile";
constexpr const char* kMsgMetafileCorrupted = "The metafile is corrupted";
constexpr const char* kMsgMetafileTooManyRecords = "The metafile has too many records";
constexpr const char* kMsgMetafileTooManyPoints = "The metafile has too many points";
constexpr const char* kMsgMetafileBadSize = "The metafile has no valid size";
// Raised by Play once drawing the records would exceed the work one playback may do (see
// limits.h); what was drawn before stays.
constexpr const char* kMsgMetafileTooMuchWork = "The metafile needs too much work to draw";

class TMetafile {
public:
  virtual ~TMetafile() = default;

  // WMF (placeable or plain) or EMF, told apart by their headers. Raises EMetafileError
  // for anything else or for a structure that lies.
  static std::unique_ptr<TMetafile> Load(std::span<const uint8_t> data);
  // Whether `head`, the first bytes of a file (44 are enough), has the header Load looks
  // for: how an outside file is judged before more of it is read.
  static bool HasSignature(std::span<const uint8_t> head);

  virtual bool Enhanced() const = 0;
  // The picture's size in pixels of the screen the metafile class assumes (96 per inch):
  // what a shape sized at 150 dpi divides by 5.9055118.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // The same unrounded, as the frame gives it: what sizes and locks a picture's aspect.
  virtual double ExactWidth() const { return Width(); }
  virtual double ExactHeight() const { return Height(); }
  virtual size_t RecordCount() const = 0;

  // Called before each record is played; the hook may change the canvas's pen and brush
  // for this record (the player selects its own objects back afterwards).
  using TRecordHook = std::function<void(TCanvas& canvas, uint32_t recordType)>;
  // Plays every record in order, the picture's frame mapped onto `box` (canvas pixels).
  // Raises EMetafileError(kMsgMetafileTooMuchWork) at the first record that would take the
  // playback past its work budget.
  virtual void Play(TCanvas& canvas, const TRect& box, const TRecordHook& hook = {}) const = 0;
};

// JPEG and PNG pictures inside the DIBs of bitmap records: the platform has no decoders for
// them, so a layer that has sets one once (before pictures are played; it must be safe to
// call from any thread). The decoder gets the compressed bytes and the size the DIB's
// header promises (already within the picture limits) and gives the picture top row first,
// or null when it cannot. A picture of another size than promised is not drawn; without a
// decoder such bitmaps are skipped.
enum TDibImageKind : uint8_t { dkJpeg, dkPng };
using TDibImageDecoder = std::function<std::shared_ptr<TBitmap32>(
    std::span<const uint8_t> bytes, TDibImageKind kind, int width, int height)>;
// An empty function takes the decoder away again.
void SetDibImageDecoder(TDibImageDecoder decoder);

} // namespace dtp
