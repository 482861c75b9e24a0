/*
 * Keeps the list of raster format classes, finds a class by extension or by content, and drives
 * loading and saving through it; it also holds the size checks and pixel hand-over the readers
 * share, and an area-averaging reducer. The list is built on first use and guarded by a
 * reader-writer lock: lookups share it, registration holds it alone. TdtpImageFiler picks a format
 * lazily: Load and Save create one only when none is set, and changing the file name or extension
 * drops it so the next call chooses again. A format instance copies its flags from the list when
 * it is constructed. Load and Save use those flags to choose between the caller's stream, a file
 * stream opened here, or the format's own file methods.
 */
#include "engine/codecs/raster_formats.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <shared_mutex>

#include "engine/codecs/raster_codec.h"
#include "platform/core/limits.h"

namespace dtp {

// --- shared helpers ---

namespace raster {

// Sides are checked before their products, so the pixel and byte products are only formed from
// sides within kMaxPictureSide. The too-large message is filled with both sides as decimal text.
void CheckPictureSize(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) throw ERasterError(kMsgImageCorrupted);
  if (width > limits::kMaxPictureSide || height > limits::kMaxPictureSide ||
      width * height > limits::kMaxPicturePixels || width * height * 4 > limits::kMaxPictureBytes)
    throw ERasterError(
        FormatMessage(kMsgImageTooLarge, {std::to_string(width), std::to_string(height)}),
        ekPictureTooLarge);
}

// Fails on the remaining count alone, before anything is allocated. The vector is then cut to what
// Read actually returned, so a stream that yields fewer bytes than Remaining gives a shorter
// result rather than trailing zeros.
std::vector<uint8_t> ReadRest(TRasterStream& stream) {
  const int64_t n = stream.Remaining();
  if (n > limits::kMaxPictureBytes)
    throw ERasterError("Encoded picture is too large", ekPictureTooLarge);
  std::vector<uint8_t> data(static_cast<size_t>(n));
  data.resize(stream.Read(data.data(), data.size()));
  return data;
}

void AdoptPixels(TBitmap32& target, TBitmap32&& decoded) {
  // Copied rather than moved, so that every drawing setting of the target survives.
  target.SetSize(decoded.Width(), decoded.Height());
  // Copies exactly Width x Height pixels, which relies on the target having just been resized to
  // the decoded size.
  std::copy(decoded.Bits(), decoded.Bits() + size_t(decoded.Width()) * size_t(decoded.Height()),
            target.Bits());
  // Assigning an empty bitmap releases the decoded pixels now rather than when the caller's
  // temporary goes out of scope.
  decoded = TBitmap32();
}

} // namespace raster

// The last of '.', '/', '\\' or ':' decides, and only a dot there makes an extension. A dot in a
// directory name, as in "/a/b.c/Photo", therefore yields empty. The dot is kept, e.g. ".JPG".
std::string ExtractFileExt(const std::string& fileName) {
  const size_t dot = fileName.find_last_of("./\\:");
  if (dot == std::string::npos || fileName[dot] != '.') return {};
  return fileName.substr(dot);
}

namespace {

// ASCII-only lowering: bytes outside A..Z, including UTF-8 sequences, pass through unchanged.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Built once by the lambda, on the first call from any thread. Its order is the order in which
// FindByExtension returns the first match and ChooseReadFormat probes content.
std::vector<TRasterClassHolder>& Registry() {
  static std::vector<TRasterClassHolder> list = [] {
    std::vector<TRasterClassHolder> l;
    auto add = [&l](const TRasterClass& c, const char* d, const char* e, uint16_t f) {
      // The holder keeps a pointer to the class object, so registered classes must outlive the
      // list; the class name is copied.
      l.push_back({&c, d, c.ClassName, e, f});
    };
    add(TdtpBmpFormat::Class(), "Windows Bitmap", ".bmp;.dib;", 15);
    add(TdtpJpgFormat::Class(), "JPEG images", ".jpg;.jp;.jpeg;", 3615);
    add(TQzpImage::Class(), "QZP Image", ".qzp;", 111);
    add(TdtpPngFormat::Class(), "Portable Network Graphics", ".png;", 79);
    add(TdtpGifFormat::Class(), "Compuserve GIF", ".gif;", 4207);
    return l;
  }();
  return list;
}

// Lookups share it, registrations hold it alone.
std::shared_mutex& RegistryLock() {
  static std::shared_mutex lock;
  return lock;
}

// A trailing ';' is appended so that the lowered extension only matches a whole entry. ".JPEG"
// becomes ".jpeg;" and is found in ".jpg;.jp;.jpeg;", while ".jp;" does not match the start of
// ".jpg;". The first holder in list order that has every required flag and the extension wins;
// zero flags accept any holder.
const TRasterClass* FindByExtension(const std::string& extension, uint16_t requiredFlags) {
  // An empty extension never matches, and returns before the lock is taken.
  if (extension.empty()) return nullptr;
  const std::string key = Lower(extension) + ";";
  std::shared_lock lock(RegistryLock());
  for (const TRasterClassHolder& h : Registry())
    if ((h.Flags & requiredFlags) == requiredFlags && h.Extensions.find(key) != std::string::npos)
      return h.RasterClass;
  return nullptr;
}

} // namespace

// An existing entry is replaced in place, keeping its position in the probing order; a new class
// is appended after the built-ins. Extensions are lowered here so that lookups can compare lowered
// keys.
void RegisterRasterFormat(const TRasterClass& rasterClass, const std::string& description,
                          const std::string& extensions, uint16_t flags) {
  std::unique_lock lock(RegistryLock());
  auto& list = Registry();
  for (TRasterClassHolder& h : list)
    if (h.RasterClass == &rasterClass) {
      h = {&rasterClass, description, rasterClass.ClassName, Lower(extensions), flags};
      return;
    }
  list.push_back({&rasterClass, description, rasterClass.ClassName, Lower(extensions), flags});
}

// Each prefix is compared only when head is at least as long, so a short head fails that format
// instead of reading past its end.
bool HasRasterSignature(std::span<const uint8_t> head) {
  const auto starts = [head](std::initializer_list<uint8_t> prefix) {
    return head.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), head.begin());
  };
  return starts({'B', 'M'}) || starts({0xFF, 0xD8, 0xFF}) ||
         starts({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}) || starts({'G', 'I', 'F', '8'}) ||
         starts({'Q', 'Z', 'P', 0});
}

// No flags are required here, so read-only and writable classes are both candidates.
const TRasterClass* FindRasterFormat(const std::string& fileName) {
  return FindByExtension(ExtractFileExt(fileName), 0);
}

// Returns 0 for a class that was never registered. TdtpRaster's constructor reads this once, so a
// later re-registration does not change the flags of existing instances.
uint16_t RasterFormatFlags(const TRasterClass& rasterClass) {
  std::shared_lock lock(RegistryLock());
  for (const TRasterClassHolder& h : Registry())
    if (h.RasterClass == &rasterClass) return h.Flags;
  return 0;
}

// Same matching as FindRasterFormat, but the caller passes the extension itself, with its dot,
// rather than a file name.
const TRasterClass* FindWriteFormat(const std::string& extension) {
  return FindByExtension(extension, rfWritable);
}

const std::vector<TRasterClassHolder>& RasterFormats() {
  return Registry();
}

// --- TdtpRaster ---

TdtpRaster::TdtpRaster(const TRasterClass& rasterClass)
    : m_Class(&rasterClass), m_Flags(RasterFormatFlags(rasterClass)) {}

// A page index above 0 is rejected before the stream is checked; negative indices pass.
void TdtpRaster::CheckStreamAndPage(TRasterStream* stream, int32_t pageIndex) const {
  if (pageIndex > 0) throw ERasterError(kMsgNonExistingPage);
  if (!stream) throw ERasterError(kMsgStreamUnassigned);
}

// Only formats with rfReadStream get past the first check. The method opens the file, delegates to
// the LoadFromStream override, and counts the bytes consumed as the file position afterwards.
void TdtpRaster::LoadFromFile(const std::string& fileName, TBitmap32& bitmap, int32_t pageIndex,
                              int32_t maxWidth, int32_t maxHeight) {
  if (!(m_Flags & rfReadStream)) throw ERasterError(kMsgMethodNotImplemented);
  TRasterFileStream file(fileName, TRasterFileStream::fmOpenRead);
  LoadFromStream(&file, bitmap, pageIndex, maxWidth, maxHeight);
  m_BytesProcessed = int32_t(file.Position());
}

void TdtpRaster::LoadFromStream(TRasterStream*, TBitmap32&, int32_t, int32_t, int32_t) {
  throw ERasterError(kMsgLoadFromStreamNotImplemented);
}

void TdtpRaster::SaveToStream(TRasterStream*, const TBitmap32&) {
  throw ERasterError(kMsgMethodNotImplemented);
}

// Close is called inside the try, so a failure while flushing also removes the file.
void TdtpRaster::SaveToFile(const std::string& fileName, const TBitmap32& bitmap) {
  if (!(m_Flags & rfWriteStream)) throw ERasterError(kMsgMethodNotImplemented);
  TRasterFileStream file(fileName, TRasterFileStream::fmCreate);
  try {
    SaveToStream(&file, bitmap);
    // Recorded before Close, while the stream still reports its position.
    m_BytesProcessed = int32_t(file.Position());
    file.Close();
  } catch (...) {
    // No half-written picture is left behind under the requested name.
    try {
      // An error from this second Close is swallowed so that the original exception is the one
      // rethrown.
      file.Close();
    } catch (const EStreamError&) {
    }
    std::remove(fileName.c_str());
    throw;
  }
}

// --- TdtpImageFiler ---

TdtpImageFiler::TdtpImageFiler() = default;
TdtpImageFiler::~TdtpImageFiler() = default;

// A different value drops the chosen format so the next Load or Save chooses again. The same value
// keeps it, including one given through SetFormat.
void TdtpImageFiler::SetExtension(const std::string& value) {
  if (value == m_Extension) return;
  m_Extension = value;
  m_Format.reset();
}

// Same rule as SetExtension: only a changed name drops the format.
void TdtpImageFiler::SetFileName(const std::string& value) {
  if (value == m_FileName) return;
  m_FileName = value;
  m_Format.reset();
}

// First tries the class named by the extension. It is accepted without data when its
// CanRead(nullptr) says so, else by probing the caller's stream or the named file. If a file name
// is set, every registered class is then tried in list order against the file's content. When
// nothing fits, m_Format stays empty and Load reports the extension as unknown.
void TdtpImageFiler::ChooseReadFormat() {
  if (!m_FileName.empty()) {
    // Keep the format: the name is unchanged, only its extension is looked at.
    m_Extension = ExtractFileExt(m_FileName);
  }
  if (!m_Extension.empty()) {
    if (const TRasterClass* c = FindByExtension(m_Extension, 0)) {
      // Created before probing because its flags decide whether the caller's stream may be probed.
      std::unique_ptr<TdtpRaster> candidate = c->Create();
      if (c->CanRead(nullptr)) {
        m_Format = std::move(candidate);
        return;
      }
      if (m_Stream && (candidate->Flags() & rfReadStream)) {
        // Checked where the picture will be read from, so that a picture inside a larger
        // stream is judged by its own bytes.
        const int64_t at = m_Stream->Position();
        const bool ok = c->CanRead(m_Stream);
        // CanRead may move the position; restoring it lets the reader start at the picture.
        m_Stream->SetPosition(at);
        if (ok) {
          m_Format = std::move(candidate);
          return;
        }
      } else if (!m_FileName.empty()) {
        TRasterFileStream file(m_FileName, TRasterFileStream::fmOpenRead);
        if (c->CanRead(&file)) {
          m_Format = std::move(candidate);
          return;
        }
      }
    }
  }
  // Content probing needs a file, so with only a stream and an unmatched extension the method
  // returns with no format.
  if (m_FileName.empty()) return;
  TRasterFileStream file(m_FileName, TRasterFileStream::fmOpenRead);
  // The class pointers are copied under the shared lock, and the lock is released before the file
  // is read, so no probing I/O happens while it is held.
  std::vector<const TRasterClass*> classes;
  {
    std::shared_lock lock(RegistryLock());
    for (const TRasterClassHolder& h : Registry()) classes.push_back(h.RasterClass);
  }
  for (const TRasterClass* c : classes) {
    // Each probe starts at the file's first byte, whatever the previous probe consumed.
    file.SetPosition(0);
    if (c->CanRead(&file)) {
      m_Format = c->Create();
      return;
    }
  }
}

// Chooses a format only when none is set. With a caller's stream, the bytes processed are the
// reader's advance from the current position. With a stream-capable format, the file is opened
// here and its whole size is counted; otherwise the format reads the file itself and reports its
// own count.
void TdtpImageFiler::Load(TBitmap32* bitmap) {
  if (!bitmap) throw ERasterError(kMsgInputBitmapNotAssigned);
  if (!m_Format) ChooseReadFormat();
  if (!m_Format) throw ERasterError(FormatMessage(kMsgUnknownRasterFormat, {m_Extension}));
  if (m_Stream) {
    const int64_t before = m_Stream->Position();
    m_Format->LoadFromStream(m_Stream, *bitmap, m_PageIndex, m_MaxWidth, m_MaxHeight);
    m_BytesProcessed = int32_t(m_Stream->Position() - before);
  } else if (m_Format->Flags() & rfReadStream) {
    TRasterFileStream file(m_FileName, TRasterFileStream::fmOpenRead);
    m_Format->LoadFromStream(&file, *bitmap, m_PageIndex, m_MaxWidth, m_MaxHeight);
    m_BytesProcessed = int32_t(file.Size());
  } else {
    m_Format->LoadFromFile(m_FileName, *bitmap, m_PageIndex, m_MaxWidth, m_MaxHeight);
    m_BytesProcessed = m_Format->BytesProcessed();
  }
  m_PageCount = m_Format->PageCount();
}

// Without a format, the file name's extension is preferred and m_Extension is used only when the
// name has none. Only classes flagged rfWritable are considered, and the message names the
// extension that failed.
void TdtpImageFiler::Save(const TBitmap32* bitmap) {
  if (!bitmap) throw ERasterError(kMsgInputBitmapNotAssigned);
  if (!m_Format) {
    std::string ext = ExtractFileExt(m_FileName);
    if (ext.empty()) ext = m_Extension;
    const TRasterClass* c = FindWriteFormat(ext);
    if (!c) throw ERasterError(FormatMessage(kMsgCannotSaveFormat, {ext}));
    m_Format = c->Create();
  }
  // A stream is used only when the format can write to one; otherwise the picture goes to
  // m_FileName even if a stream is set. The count is the stream's size minus its position before
  // writing.
  if (m_Stream && (m_Format->Flags() & rfWriteStream)) {
    const int64_t before = m_Stream->Position();
    m_Format->SaveToStream(m_Stream, *bitmap);
    m_BytesProcessed = int32_t(m_Stream->Size() - before);
  } else {
    m_Format->SaveToFile(m_FileName, *bitmap);
    // The written file is reopened to measure its size.
    TRasterFileStream file(m_FileName, TRasterFileStream::fmOpenRead);
    m_BytesProcessed = int32_t(file.Size());
  }
}

// --- area-averaging reduction ---

namespace {

// Distributes total over count steps as evenly as integer steps allow; returns the
// count + 1 run boundaries.
std::vector<int64_t> SplitBounds(int64_t total, int64_t count) {
  std::vector<int64_t> bounds(size_t(count) + 1);
  // Every step is b or b + 1. The remainder total - count * b is added to acc at each step, and a
  // long step is taken whenever acc reaches count, which spreads the long steps evenly. For total
  // 10 and count 4: b = 2, remainder 2, steps 2, 3, 2, 3, bounds 0, 2, 5, 7, 10.
  const int64_t b = total / count;
  int64_t acc = 0, run = 0;
  for (int64_t i = 0; i < count; ++i) {
    bounds[size_t(i)] = run;
    int64_t step = b;
    acc += total - count * b;
    if (acc >= count) {
      step = b + 1;
      acc -= count;
    }
    run += step;
  }
  bounds[size_t(count)] = run;
  return bounds;
}

// Also requires non-negative width and height, so a reversed rectangle is rejected.
bool Inside(const TRect& r, const TBitmap32& bmp) {
  return r.Left >= 0 && r.Top >= 0 && r.Right <= bmp.Width() && r.Bottom <= bmp.Height() &&
         r.Left <= r.Right && r.Top <= r.Bottom;
}

} // namespace

// tw <= sw and th <= sh make the base step sw / tw at least 1. Every block therefore has at least
// one source pixel, and the divisor n below is never 0.
void AreaReduce(const TBitmap32& src, const TRect& srcRect, TBitmap32& dst, const TRect& dstRect) {
  const int64_t sw = srcRect.Width(), sh = srcRect.Height();
  const int64_t tw = dstRect.Width(), th = dstRect.Height();
  if (!Inside(srcRect, src) || !Inside(dstRect, dst) || tw > sw || th > sh)
    throw ERasterError("Invalid reduction rectangle");
  // Returns before SplitBounds, which divides by the target side.
  if (tw == 0 || th == 0) return;

  const std::vector<int64_t> cols = SplitBounds(sw, tw);
  const std::vector<int64_t> rows = SplitBounds(sh, th);
  // Four 64-bit channel sums per target column, refilled for each target row, so each source line
  // of that row's band is read once.
  std::vector<uint64_t> sums(size_t(tw) * 4);
  for (int64_t ty = 0; ty < th; ++ty) {
    std::fill(sums.begin(), sums.end(), 0);
    const int64_t y0 = rows[size_t(ty)], y1 = rows[size_t(ty) + 1];
    for (int64_t y = y0; y < y1; ++y) {
      // SplitBounds offsets are relative to the rectangle, hence srcRect.Left and srcRect.Top are
      // added.
      const TColor32* line = src.ScanLine(int(srcRect.Top + y)) + srcRect.Left;
      for (int64_t tx = 0; tx < tw; ++tx) {
        uint64_t* s = &sums[size_t(tx) * 4];
        for (int64_t x = cols[size_t(tx)]; x < cols[size_t(tx) + 1]; ++x) {
          const TColor32 c = line[x];
          s[0] += c >> 24;
          s[1] += (c >> 16) & 0xFF;
          s[2] += (c >> 8) & 0xFF;
          s[3] += c & 0xFF;
        }
      }
    }
    TColor32* out = dst.ScanLine(int(dstRect.Top + ty)) + dstRect.Left;
    for (int64_t tx = 0; tx < tw; ++tx) {
      // n is the block's pixel count, and the mean truncates: alphas 255, 255, 255 and 254 sum to
      // 1019, and 1019 / 4 gives 254.
      const uint64_t n = uint64_t(cols[size_t(tx) + 1] - cols[size_t(tx)]) * uint64_t(y1 - y0);
      const uint64_t* s = &sums[size_t(tx) * 4];
      out[tx] = raster::ArgbOf(uint8_t(s[0] / n), uint8_t(s[1] / n), uint8_t(s[2] / n),
                               uint8_t(s[3] / n));
    }
  }
}

void AreaReduce(const TBitmap32& src, TBitmap32& dst) {
  // Both rectangles start at 0,0, so this raises when dst is larger than src on either side.
  AreaReduce(src, {0, 0, src.Width(), src.Height()}, dst, {0, 0, dst.Width(), dst.Height()});
}

} // namespace dtp
