// JPEG over libjpeg's IJG interface.
//
// libjpeg reports errors by calling error_exit, which must not return; it longjmps back to
// a setjmp taken in a "step" function. A step keeps only trivially destructible locals and
// is entered with every C++ object it needs already built, so the jump never skips a
// destructor; the caller turns a failed step into an exception after the jump.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "engine/codecs/jpeg_orientation.h"
#include "engine/codecs/raster_codec.h"
#include "engine/codecs/raster_formats.h"
#include "platform/core/limits.h"

namespace dtp {

namespace {

// Manager must stay the first member: libjpeg only holds a pointer to it (cinfo->err), and the
// handlers cast that pointer back to the whole struct to reach Jump and Message.
struct TJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

// Formats libjpeg's pending message into Message, then jumps to the setjmp of whichever step is
// running; it must never return to libjpeg.
void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->Message);
  std::longjmp(err->Jump, 1);
}

// Keeps libjpeg from printing anything.
void JpegOutputMessage(j_common_ptr) {}

// Warnings are not printed. Those that mean pixels are missing (the scan data ends early
// or cannot be decoded) end the decode: a picture never loads half grey without a word.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
  // Negative levels are warnings; non-negative levels are trace output and are ignored.
  if (level >= 0) return;
  const int code = cinfo->err->msg_code;
  if (code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE || code == JWRN_JPEG_EOF ||
      code == JWRN_MUST_RESYNC)
    JpegErrorExit(cinfo);
}

// Installs libjpeg's standard handlers first, then replaces the three that would print or exit the
// process.
void InitErrors(TJpegError& err) {
  jpeg_std_error(&err.Manager);
  err.Manager.error_exit = &JpegErrorExit;
  err.Manager.output_message = &JpegOutputMessage;
  err.Manager.emit_message = &JpegEmitMessage;
  err.Message[0] = 0;
}

// --- decoding ---

struct TJpegDecode {
  jpeg_decompress_struct Info;
  TJpegError Error;
  jpeg_source_mgr Source;
  jpeg_progress_mgr Progress;
  // Set only after jpeg_create_decompress succeeded, so the destructor never destroys an uncreated
  // object.
  bool Created = false;
  bool AllowEnd = false; // the picture is complete: a missing end marker is harmless
  // Set when the source runs dry; LoadFromStream then counts the whole input as consumed.
  bool HitEnd = false;
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  // One of 1, 2, 4 or 8, as chosen by ScaleDenominator.
  int Denominator = 1;
  int32_t MaxWidth = 0, MaxHeight = 0;
  bool Cmyk = false;
  // Target and Row are owned by LoadFromStream and must be set before DecodeRows runs.
  TBitmap32* Target = nullptr;
  uint8_t* Row = nullptr;

  // The job lives in the caller, outside any step, so this destructor still runs after a longjmp.
  ~TJpegDecode() {
    if (Created) jpeg_destroy_decompress(&Info);
  }
};

// client_data is set to the job in DecodeHeader, which lets the callbacks reach it.
TJpegDecode& JobOf(j_decompress_ptr cinfo) {
  return *static_cast<TJpegDecode*>(cinfo->client_data);
}

// The whole input is handed over at once in DecodeHeader, so there is nothing to open or close.
void SourceInit(j_decompress_ptr) {}
void SourceTerm(j_decompress_ptr) {}

// Called only once every byte has been read. Before the rows are complete, that means the file is
// cut short. Afterwards, a fake end marker lets jpeg_finish_decompress finish. kEnd is static so
// the pointer stays valid after return.
boolean SourceFill(j_decompress_ptr cinfo) {
  static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
  TJpegDecode& job = JobOf(cinfo);
  job.HitEnd = true;
  if (!job.AllowEnd) ERREXIT(cinfo, JERR_INPUT_EOF);
  cinfo->src->next_input_byte = kEnd;
  cinfo->src->bytes_in_buffer = 2;
  return TRUE;
}

// A skip past the end empties the buffer instead of failing. For example, with 10 bytes left, a
// skip of 25 leaves 0, and the next read calls SourceFill.
void SourceSkip(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  if (size_t(count) > src->bytes_in_buffer) {
    src->next_input_byte += src->bytes_in_buffer;
    src->bytes_in_buffer = 0;
    return;
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= size_t(count);
}

// Bounds the work a progressive file with many scans can cause. There is no libjpeg message code
// for this, so the handler writes its own text and jumps directly.
void ProgressMonitor(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > limits::kMaxJpegScans) {
    auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
    std::snprintf(err->Message, sizeof err->Message, "more than %d scans", limits::kMaxJpegScans);
    std::longjmp(err->Jump, 1);
  }
}

// Reads the header and fixes the output size.
bool DecodeHeader(TJpegDecode& job) {
  // setjmp returns nonzero only when a handler jumps back; the step then reports failure and the
  // caller throws.
  if (setjmp(job.Error.Jump)) return false;
  j_decompress_ptr c = &job.Info;
  InitErrors(job.Error);
  c->err = &job.Error.Manager;
  jpeg_create_decompress(c);
  job.Created = true;
  c->client_data = &job;
  // Caps the memory libjpeg's allocator will use for this picture.
  c->mem->max_memory_to_use = long(limits::kMaxPictureBytes);
  job.Source.init_source = &SourceInit;
  job.Source.fill_input_buffer = &SourceFill;
  job.Source.skip_input_data = &SourceSkip;
  job.Source.resync_to_restart = &jpeg_resync_to_restart;
  job.Source.term_source = &SourceTerm;
  job.Source.next_input_byte = job.Data;
  job.Source.bytes_in_buffer = job.Size;
  c->src = &job.Source;
  job.Progress.progress_monitor = &ProgressMonitor;
  c->progress = &job.Progress;

  jpeg_read_header(c, TRUE);
  // Example: a 4000x3000 image with a 900x700 limit. The denominator goes 1→2 (4000≥1800,
  // 3000≥1400), then 2→4 (4000≥3600, 3000≥2800), and stops at 4 (4000<7200). The output is
  // 1000x750, still covering the limit.
  job.Denominator =
      TdtpJpgFormat::ScaleDenominator(c->image_width, c->image_height, job.MaxWidth, job.MaxHeight);
  c->scale_num = 1;
  c->scale_denom = unsigned(job.Denominator);
  c->dct_method = JDCT_ISLOW;
  c->do_fancy_upsampling = TRUE;
  // YCCK is converted to CMYK by libjpeg; the step to RGB is done below.
  job.Cmyk = c->jpeg_color_space == JCS_CMYK || c->jpeg_color_space == JCS_YCCK;
  c->out_color_space = job.Cmyk ? JCS_CMYK : JCS_RGB;
  // Fills output_width, output_height and out_color_components, which the caller uses to size the
  // bitmap and the row buffer.
  jpeg_calc_output_dimensions(c);
  return true;
}

// Decodes every row into the target bitmap, whose size and row buffer are ready.
bool DecodeRows(TJpegDecode& job) {
  if (setjmp(job.Error.Jump)) return false;
  j_decompress_ptr c = &job.Info;
  jpeg_start_decompress(c);
  // Adobe writes CMYK inverted.
  const bool inverted = job.Cmyk && c->saw_Adobe_marker;
  while (c->output_scanline < c->output_height) {
    JSAMPROW row = job.Row;
    // Read before jpeg_read_scanlines, which advances output_scanline.
    const JDIMENSION y = c->output_scanline;
    if (jpeg_read_scanlines(c, &row, 1) != 1) ERREXIT(c, JERR_INPUT_EOF);
    TColor32* line = job.Target->ScanLine(int(y));
    const uint8_t* p = job.Row;
    for (JDIMENSION x = 0; x < c->output_width; ++x) {
      if (job.Cmyk) {
        unsigned cc = p[4 * x], m = p[4 * x + 1], yy = p[4 * x + 2], k = p[4 * x + 3];
        // After this step, every channel is 255 minus the ink amount, so white is 255. Each
        // channel is then scaled by the black channel with rounding. For example, c=128 and k=255
        // give (32640+127)/255 = 128.
        if (!inverted) cc = 255 - cc, m = 255 - m, yy = 255 - yy, k = 255 - k;
        line[x] = raster::ArgbOf(255, uint8_t((cc * k + 127) / 255), uint8_t((m * k + 127) / 255),
                                 uint8_t((yy * k + 127) / 255));
      } else {
        // RGB output packs 3 bytes per pixel; alpha is always opaque.
        line[x] = raster::ArgbOf(255, p[3 * x], p[3 * x + 1], p[3 * x + 2]);
      }
    }
  }
  // Set only after every row is stored, so a missing end marker fails a partial picture but not a
  // complete one.
  job.AllowEnd = true;
  jpeg_finish_decompress(c);
  return true;
}

// Raises the libjpeg or scan-limit text captured in Message.
[[noreturn]] void ReadFailed(const TJpegDecode& job) {
  throw ERasterError(FormatMessage("JPEG image is not valid (%s)", {job.Error.Message}));
}

// --- encoding ---

struct TJpegEncode {
  jpeg_compress_struct Info;
  TJpegError Error;
  bool Created = false;
  // Filled and grown by libjpeg's memory destination; released with free in the destructor.
  unsigned char* Buffer = nullptr;
  unsigned long BufferSize = 0;
  const TBitmap32* Source = nullptr;
  uint8_t* Row = nullptr;
  int Quality = 90;

  ~TJpegEncode() {
    if (Created) jpeg_destroy_compress(&Info);
    std::free(Buffer);
  }
};

bool Encode(TJpegEncode& job) {
  if (setjmp(job.Error.Jump)) return false;
  j_compress_ptr c = &job.Info;
  InitErrors(job.Error);
  c->err = &job.Error.Manager;
  jpeg_create_compress(c);
  job.Created = true;
  // Buffer and BufferSize hold the finished file only after jpeg_finish_compress.
  jpeg_mem_dest(c, &job.Buffer, &job.BufferSize);
  c->image_width = JDIMENSION(job.Source->Width());
  c->image_height = JDIMENSION(job.Source->Height());
  c->input_components = 3;
  c->in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so the colour space must be set first.
  jpeg_set_defaults(c);
  jpeg_set_quality(c, job.Quality, TRUE);
  jpeg_start_compress(c, TRUE);
  while (c->next_scanline < c->image_height) {
    const TColor32* line = job.Source->ScanLine(int(c->next_scanline));
    for (JDIMENSION x = 0; x < c->image_width; ++x) {
      // Red, green and blue come from bits 16–23, 8–15 and 0–7 of each pixel; the top byte is
      // dropped.
      job.Row[3 * x] = uint8_t(line[x] >> 16);
      job.Row[3 * x + 1] = uint8_t(line[x] >> 8);
      job.Row[3 * x + 2] = uint8_t(line[x]);
    }
    JSAMPROW row = job.Row;
    jpeg_write_scanlines(c, &row, 1);
  }
  jpeg_finish_compress(c);
  return true;
}

std::unique_ptr<TdtpRaster> CreateJpg() {
  return std::make_unique<TdtpJpgFormat>();
}

} // namespace

const TRasterClass& TdtpJpgFormat::Class() {
  static const TRasterClass c{"TdtpJpgFormat", &CreateJpg, &TdtpJpgFormat::CanRead};
  return c;
}

// Doubles d while halving both sides again still meets both limits. The check d < 5 stops the
// doubling at 8.
int TdtpJpgFormat::ScaleDenominator(int64_t width, int64_t height, int32_t maxWidth,
                                    int32_t maxHeight) {
  int d = 1;
  while (width >= 2 * d * int64_t(maxWidth) && height >= 2 * d * int64_t(maxHeight) && d < 5)
    d *= 2;
  return d;
}

void TdtpJpgFormat::LoadFromStream(TRasterStream* stream, TBitmap32& bitmap, int32_t pageIndex,
                                   int32_t maxWidth, int32_t maxHeight) {
  CheckStreamAndPage(stream, pageIndex);
  const int64_t start = stream->Position();
  // The position is kept so the stream can be left just after the bytes the JPEG used.
  const std::vector<uint8_t> data = raster::ReadRest(*stream);

  // A photo taken sideways is turned upright; the wanted size is that of the upright picture.
  const int orientation = JpegOrientation(data);
  const bool swap = OrientationSwapsSides(orientation);
  TJpegDecode job;
  job.Data = data.data();
  job.Size = data.size();
  // The limits apply to the upright picture. For a picture turned a quarter, they are swapped to
  // match the sides as stored.
  job.MaxWidth = swap ? maxHeight : maxWidth;
  job.MaxHeight = swap ? maxWidth : maxHeight;
  if (!DecodeHeader(job)) ReadFailed(job);
  // Reports the full upright size, not the scaled output size.
  m_Width = int32_t(swap ? job.Info.image_height : job.Info.image_width);
  m_Height = int32_t(swap ? job.Info.image_width : job.Info.image_height);
  // Checked before the bitmap and row buffer are allocated.
  raster::CheckPictureSize(job.Info.output_width, job.Info.output_height);

  TBitmap32 decoded{int(job.Info.output_width), int(job.Info.output_height)};
  // Holds 3 bytes per pixel for RGB and 4 for CMYK.
  std::vector<uint8_t> row(size_t(job.Info.output_width) * size_t(job.Info.out_color_components));
  job.Target = &decoded;
  job.Row = row.data();
  // A picture that fails half way is an error, never a partly filled bitmap.
  if (!DecodeRows(job)) ReadFailed(job);

  // Bytes left after the end marker are not consumed, so any data that follows stays readable in
  // the stream.
  const size_t consumed = job.HitEnd ? data.size() : data.size() - job.Source.bytes_in_buffer;
  stream->SetPosition(start + int64_t(consumed));
  // Orientation 1 is already upright.
  if (orientation != 1) decoded = OrientPicture(decoded, orientation);
  raster::AdoptPixels(bitmap, std::move(decoded));
}

void TdtpJpgFormat::SaveToStream(TRasterStream* stream, const TBitmap32& bitmap) {
  if (!stream) throw ERasterError(kMsgStreamUnassigned);
  TJpegEncode job;
  // Holds 3 bytes per pixel; Encode fills only the first 3*width.
  std::vector<uint8_t> row(size_t(bitmap.Width()) * 3 + 3);
  job.Source = &bitmap;
  job.Row = row.data();
  job.Quality = m_Quality;
  if (!Encode(job))
    throw ERasterError(FormatMessage("Unable to write JPEG image (%s)", {job.Error.Message}));
  stream->Write(job.Buffer, job.BufferSize);
}

} // namespace dtp
