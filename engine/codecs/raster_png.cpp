// PNG: read through libpng; written here, its pixels compressed on every core.
//
// libpng reports errors by longjmp to the setjmp of the running "step" function. Steps
// keep only trivially destructible locals and run with every C++ object they need already
// built; callbacks into our code catch their own exceptions before reporting an error, so
// no jump ever crosses a C++ destructor or an active exception.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>
#include <zlib.h>

#include "engine/codecs/raster_codec.h"
#include "engine/codecs/raster_formats.h"

#include "platform/core/deflate.h"
#include "platform/core/limits.h"
#include "platform/core/phase_timer.h"
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <new>

namespace dtp {

namespace {

struct TPngJob {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  char Message[256] = {};
  // reading
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  size_t Offset = 0;
  png_uint_32 Width = 0, Height = 0;
  // one pointer per row of the picture
  png_bytepp Rows = nullptr;

  ~TPngJob() {
    if (Png) png_destroy_read_struct(&Png, &Info, nullptr);
  }
};

void PngError(png_structp png, png_const_charp message) {
  auto* job = static_cast<TPngJob*>(png_get_error_ptr(png));
  std::snprintf(job->Message, sizeof job->Message, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void PngRead(png_structp png, png_bytep out, size_t count) {
  auto* job = static_cast<TPngJob*>(png_get_io_ptr(png));
  if (count > job->Size - job->Offset) png_error(png, "truncated data");
  std::memcpy(out, job->Data + job->Offset, count);
  job->Offset += count;
}

// Reads the header and sets up 8-bit RGBA rows for any PNG colour type.
bool ReadHeader(TPngJob& job) {
  if (setjmp(png_jmpbuf(job.Png))) return false;
  png_structp png = job.Png;
  png_infop info = job.Info;
  png_set_read_fn(png, &job, &PngRead);
  png_set_user_limits(png, png_uint_32(limits::kMaxPictureSide),
                      png_uint_32(limits::kMaxPictureSide));
  png_read_info(png, info);
  job.Width = png_get_image_width(png, info);
  job.Height = png_get_image_height(png, info);
  const int type = png_get_color_type(png, info);
  // Palette, low-bit grey and tRNS transparency become 8-bit RGB(A).
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(job.Width) * 4) png_error(png, "unexpected row size");
  return true;
}

bool ReadImage(TPngJob& job) {
  if (setjmp(png_jmpbuf(job.Png))) return false;
  png_read_image(job.Png, job.Rows);
  return true;
}

// The chunks after the pixels; the picture is complete whatever happens here.
bool ReadEnd(TPngJob& job) {
  if (setjmp(png_jmpbuf(job.Png))) return false;
  png_read_end(job.Png, nullptr);
  return true;
}

// ---------------------------------------------------------------- writing

const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The compressed pixels go into IDAT chunks of at most this size.
constexpr size_t kIdatBytes = size_t(64) * 1024;

void PutBigEndian(uint8_t* out, uint32_t v) {
  out[0] = uint8_t(v >> 24);
  out[1] = uint8_t(v >> 16);
  out[2] = uint8_t(v >> 8);
  out[3] = uint8_t(v);
}

// A chunk: length, type, data and the CRC of type and data.
void AppendChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
  uint8_t word[4];
  PutBigEndian(word, uint32_t(size));
  out.insert(out.end(), word, word + 4);
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  if (size > 0) out.insert(out.end(), data, data + size);
  PutBigEndian(word, uint32_t(crc32(0, out.data() + typeAt, uInt(4 + size))));
  out.insert(out.end(), word, word + 4);
}

// The cost of a filtered row: its bytes taken as signed values, summed without their sign.
// Rows of small differences compress best.
inline uint32_t Cost(uint8_t v) {
  return uint32_t(std::abs(int(int8_t(v))));
}

inline uint8_t Paeth(uint8_t a, uint8_t b, uint8_t c) {
  const int pa = std::abs(int(b) - int(c)), pb = std::abs(int(a) - int(c));
  const int pc = std::abs(int(a) + int(b) - 2 * int(c));
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Filters rows one after the other: each row with the one above it, by whichever of the
// five filters gives the smallest cost (the first of equals).
class TPngRowFilter {
public:
  TPngRowFilter(size_t bytes, size_t channels)
      : m_Bytes(bytes), m_Channels(channels), m_Prior(bytes, 0), m_Row(bytes), m_Trial(bytes) {}

  // The next row of pixels as R, G, B (, A) bytes; the previous one becomes the prior row.
  void Put(const TColor32* line) {
    m_Prior.swap(m_Row);
    uint8_t* p = m_Row.data();
    for (size_t x = 0; x < m_Bytes / m_Channels; ++x, p += m_Channels) {
      p[0] = uint8_t(line[x] >> 16);
      p[1] = uint8_t(line[x] >> 8);
      p[2] = uint8_t(line[x]);
      if (m_Channels == 4) p[3] = uint8_t(line[x] >> 24);
    }
  }

  // Writes the filter type byte and the filtered row.
  void Filter(uint8_t* out) {
    const uint8_t* row = m_Row.data();
    uint8_t* best = out + 1;
    out[0] = 0;
    uint32_t bestCost = 0;
    for (size_t i = 0; i < m_Bytes; ++i) bestCost += Cost(best[i] = row[i]);
    for (uint8_t type = 1; type <= 4 && bestCost > 0; ++type) {
      const uint32_t cost = Trial(type);
      if (cost < bestCost) {
        bestCost = cost;
        out[0] = type;
        std::memcpy(best, m_Trial.data(), m_Bytes);
      }
    }
  }

private:
  // Filters the row by `type` into m_Trial and returns its cost.
  uint32_t Trial(uint8_t type) {
    const uint8_t* row = m_Row.data();
    const uint8_t* up = m_Prior.data();
    uint8_t* t = m_Trial.data();
    const size_t n = m_Bytes, c = m_Channels;
    uint32_t cost = 0;
    switch (type) {
    case 1: // Sub
      for (size_t i = 0; i < c; ++i) cost += Cost(t[i] = row[i]);
      for (size_t i = c; i < n; ++i) cost += Cost(t[i] = uint8_t(row[i] - row[i - c]));
      break;
    case 2: // Up
      for (size_t i = 0; i < n; ++i) cost += Cost(t[i] = uint8_t(row[i] - up[i]));
      break;
    case 3: // Average
      for (size_t i = 0; i < c; ++i) cost += Cost(t[i] = uint8_t(row[i] - (up[i] >> 1)));
      for (size_t i = c; i < n; ++i)
        cost += Cost(t[i] = uint8_t(row[i] - ((row[i - c] + up[i]) >> 1)));
      break;
    default: // Paeth
      for (size_t i = 0; i < c; ++i) cost += Cost(t[i] = uint8_t(row[i] - up[i]));
      for (size_t i = c; i < n; ++i)
        cost += Cost(t[i] = uint8_t(row[i] - Paeth(row[i - c], up[i], up[i - c])));
      break;
    }
    return cost;
  }

  size_t m_Bytes, m_Channels;
  std::vector<uint8_t> m_Prior, m_Row, m_Trial;
};

std::unique_ptr<TdtpRaster> CreatePng() {
  return std::make_unique<TdtpPngFormat>();
}

} // namespace

const TRasterClass& TdtpPngFormat::Class() {
  static const TRasterClass c{"TdtpPngFormat", &CreatePng, &TdtpPngFormat::CanRead};
  return c;
}

void TdtpPngFormat::LoadFromStream(TRasterStream* stream, TBitmap32& bitmap, int32_t pageIndex,
                                   int32_t, int32_t) {
  CheckStreamAndPage(stream, pageIndex);
  const int64_t start = stream->Position();
  const std::vector<uint8_t> data = raster::ReadRest(*stream);
  auto fail = [](const char* detail) {
    throw ERasterError(FormatMessage("PNG image is not valid (%s)", {detail}));
  };
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) fail("wrong signature");

  TPngJob job;
  job.Data = data.data();
  job.Size = data.size();
  job.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, &PngError, &PngWarning);
  if (!job.Png) fail("out of memory");
  job.Info = png_create_info_struct(job.Png);
  if (!job.Info) fail("out of memory");
  if (!ReadHeader(job)) fail(job.Message);
  m_Width = int32_t(job.Width);
  m_Height = int32_t(job.Height);
  raster::CheckPictureSize(job.Width, job.Height);

  // Rows are decoded as R, G, B, A bytes straight into the pixels, then repacked.
  TBitmap32 decoded{int(job.Width), int(job.Height)};
  std::vector<png_bytep> rows(job.Height);
  for (png_uint_32 y = 0; y < job.Height; ++y)
    rows[y] = reinterpret_cast<png_bytep>(decoded.ScanLine(int(y)));
  job.Rows = rows.data();
  if (!ReadImage(job)) fail(job.Message);
  (void)ReadEnd(job);

  for (png_uint_32 y = 0; y < job.Height; ++y) {
    TColor32* line = decoded.ScanLine(int(y));
    const uint8_t* p = rows[y];
    for (png_uint_32 x = 0; x < job.Width; ++x) {
      uint8_t b[4];
      std::memcpy(b, p + 4 * x, 4);
      line[x] = raster::ArgbOf(b[3], b[0], b[1], b[2]);
    }
  }
  stream->SetPosition(start + int64_t(job.Offset));
  raster::AdoptPixels(bitmap, std::move(decoded));
}

void TdtpPngFormat::SaveToStream(TRasterStream* stream, const TBitmap32& bitmap) {
  TScopedPhase phase(phPngEncode);
  if (!stream) throw ERasterError(kMsgStreamUnassigned);
  const size_t w = size_t(bitmap.Width()), h = size_t(bitmap.Height());
  auto fail = [](const char* detail) {
    throw ERasterError(FormatMessage("Unable to write PNG image (%s)", {detail}));
  };
  if (w == 0 || h == 0) fail("no pixels");
  bool opaque = DropOpaqueAlpha;
  for (size_t y = 0; y < h && opaque; ++y) {
    const TColor32* line = bitmap.ScanLine(int(y));
    for (size_t x = 0; x < w; ++x)
      if ((line[x] >> 24) != 0xFF) {
        opaque = false;
        break;
      }
  }
  const size_t channels = opaque ? 3 : 4;

  std::vector<uint8_t> output(std::begin(kSignature), std::end(kSignature));
  uint8_t header[13];
  PutBigEndian(header, uint32_t(w));
  PutBigEndian(header + 4, uint32_t(h));
  header[8] = 8;               // bits per sample
  header[9] = opaque ? 2 : 6;  // RGB or RGBA
  header[10] = header[11] = 0; // deflate, the five filters
  header[12] = 0;              // not interlaced
  AppendChunk(output, "IHDR", header, sizeof header);

  // Rows as the file holds them, made as the compressor's chunks need them.
  TDeflateRows rows;
  rows.RowBytes = 1 + w * channels;
  rows.Rows = h;
  rows.Fill = [&bitmap, w, channels](size_t first, size_t count, uint8_t* out) {
    TPngRowFilter filter(w * channels, channels);
    if (first > 0) filter.Put(bitmap.ScanLine(int(first - 1)));
    for (size_t y = first; y < first + count; ++y, out += 1 + w * channels) {
      filter.Put(bitmap.ScanLine(int(y)));
      filter.Filter(out);
    }
  };
  TDeflateOptions options;
  options.Level = std::clamp(CompressionLevel, 0, 9);
  options.Strategy = TDeflateStrategy::Filtered;
  options.Pool = Pool;
  std::vector<uint8_t> pending; // the compressed bytes of the IDAT chunk being filled
  pending.reserve(kIdatBytes);
  const auto sink = [&](const uint8_t* data, size_t size) {
    while (size > 0) {
      const size_t take = std::min(size, kIdatBytes - pending.size());
      pending.insert(pending.end(), data, data + take);
      data += take;
      size -= take;
      if (pending.size() == kIdatBytes) {
        AppendChunk(output, "IDAT", pending.data(), pending.size());
        pending.clear();
      }
    }
  };
  try {
    DeflateRows(rows, options, sink);
  } catch (const std::bad_alloc&) {
    fail("out of memory");
  } catch (const ECancelled&) {
    throw;
  } catch (const EDtpError& e) {
    fail(e.what());
  }
  if (!pending.empty()) AppendChunk(output, "IDAT", pending.data(), pending.size());
  AppendChunk(output, "IEND", nullptr, 0);
  stream->Write(output.data(), output.size());
}

} // namespace dtp
