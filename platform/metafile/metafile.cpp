/*
 * Load copies the bytes, and KindOf picks EMF or WMF from the leading signature bytes. LoadEmf or
 * LoadWmf then walks the records, keeping each payload as a span into the owned m_Bytes, so that
 * vector must not be resized after loading. Each record passes through AddRecord, which caps the
 * record count and the total points; EmfPoints or WmfPoints find those points and check that the
 * payload holds them. Any structural problem throws EMetafileError, so Load returns only a fully
 * parsed picture. Play later feeds the stored records to a metafile::TPlayer.
 */
#include "platform/metafile/metafile.h"

#include <cmath>

#include "platform/core/bytes.h"
#include "platform/core/limits.h"
#include "platform/metafile/metafile_player.h"
#include "platform/metafile/metafile_records.h"

namespace dtp {

namespace {

using metafile::TFrame;
using metafile::TRecord;

[[noreturn]] void Fail(const char* message) {
  throw EMetafileError(message);
}

// The points a record claims, checked against its size; 0 for records without points.
uint64_t EmfPoints(uint32_t type, std::span<const uint8_t> payload) {
  // small means 16-bit points (4 bytes each instead of 8), multi means one count per polygon comes
  // before the points, and draw means one type byte follows each point.
  bool small = false, multi = false, draw = false;
  switch (type) {
  case EMR_POLYBEZIER16:
  case EMR_POLYGON16:
  case EMR_POLYLINE16:
  case EMR_POLYBEZIERTO16:
  case EMR_POLYLINETO16:
    small = true;
    [[fallthrough]];
  case EMR_POLYBEZIER:
  case EMR_POLYGON:
  case EMR_POLYLINE:
  case EMR_POLYBEZIERTO:
  case EMR_POLYLINETO:
    break;
  case EMR_POLYPOLYLINE16:
  case EMR_POLYPOLYGON16:
    small = true;
    [[fallthrough]];
  case EMR_POLYPOLYLINE:
  case EMR_POLYPOLYGON:
    multi = true;
    break;
  case EMR_POLYDRAW16: // points, then a type byte each
    small = true;
    [[fallthrough]];
  case EMR_POLYDRAW:
    draw = true;
    break;
  default:
    return 0;
  }
  const uint64_t pointBytes = small ? 4 : 8;
  TByteReader r(payload, kMsgMetafileCorrupted, RaiseAs<EMetafileError>);
  // These 16 bytes are the bounds rectangle that opens each of these records.
  r.Skip(16);
  if (draw) {
    const uint64_t points = r.UInt32();
    // Example: EMR_POLYDRAW16 with 10 points needs 10 × (4 + 1) = 50 bytes after the count; the
    // product is in 64 bits, so a 32-bit count cannot overflow it.
    if (points * (pointBytes + 1) > r.Remaining()) Fail(kMsgMetafileCorrupted);
    return points;
  }
  uint64_t counts = 0;
  if (multi) counts = r.UInt32();
  const uint64_t points = r.UInt32();
  // Example: EMR_POLYPOLYGON with 2 polygons and 12 points needs 2 × 4 + 12 × 8 = 104 bytes.
  const uint64_t bytes = counts * 4 + points * pointBytes;
  if (bytes > r.Remaining()) Fail(kMsgMetafileCorrupted);
  return points;
}

uint64_t WmfPoints(uint32_t type, std::span<const uint8_t> payload) {
  if (type != META_POLYGON && type != META_POLYLINE && type != META_POLYPOLYGON) return 0;
  TByteReader r(payload, kMsgMetafileCorrupted, RaiseAs<EMetafileError>);
  uint64_t points = 0;
  if (type == META_POLYPOLYGON) {
    const uint16_t n = r.UInt16();
    // The count words must fit before they are read one by one.
    if (uint64_t(n) * 2 > r.Remaining()) Fail(kMsgMetafileCorrupted);
    // At most 65535 counts of at most 65535 each, well inside 64 bits.
    for (uint16_t i = 0; i < n; ++i) points += r.UInt16();
  } else {
    points = r.UInt16();
  }
  // Each WMF point is two 16-bit coordinates, 4 bytes.
  if (points * 4 > r.Remaining()) Fail(kMsgMetafileCorrupted);
  return points;
}

class TMetafileData final : public TMetafile {
public:
  bool Enhanced() const override { return m_Enhanced; }
  int Width() const override { return m_Width; }
  int Height() const override { return m_Height; }
  double ExactWidth() const override { return m_ExactWidth; }
  double ExactHeight() const override { return m_ExactHeight; }
  size_t RecordCount() const override { return m_Records.size(); }

  void Play(TCanvas& canvas, const TRect& box, const TRecordHook& hook) const override {
    // An empty box draws nothing and builds no player.
    if (box.Width() == 0 || box.Height() == 0) return;
    metafile::TPlayer player(canvas, box, m_Enhanced, m_Frame, m_Slots, hook);
    for (const TRecord& rec : m_Records) {
      // Begin runs for every record, even one whose playing then throws.
      player.Begin(rec.Type);
      try {
        if (m_Enhanced)
          metafile::PlayEmfRecord(player, rec);
        else
          metafile::PlayWmfRecord(player, rec);
      } catch (const metafile::ESkipRecord&) {
        // A record with bad contents draws nothing; the rest of the picture still does.
      }
    }
  }

  void LoadEmf();
  void LoadWmf();
  void AddRecord(uint32_t type, std::span<const uint8_t> payload, uint64_t points);
  // The size in pixels at 96 per inch, refused when not sensible.
  void SetSize(double width, double height);

  std::vector<uint8_t> m_Bytes;
  bool m_Enhanced = false;
  int m_Width = 0, m_Height = 0;
  double m_ExactWidth = 0, m_ExactHeight = 0;
  TFrame m_Frame;
  size_t m_Slots = 0;
  std::vector<TRecord> m_Records;
  uint64_t m_Points = 0;
};

void TMetafileData::AddRecord(uint32_t type, std::span<const uint8_t> payload, uint64_t points) {
  // m_Points totals all records, so the cap bounds the whole picture, not one record.
  if (m_Records.size() >= size_t(limits::kMaxMetafileRecords)) Fail(kMsgMetafileTooManyRecords);
  m_Points += points;
  if (m_Points > uint64_t(limits::kMaxMetafilePoints)) Fail(kMsgMetafileTooManyPoints);
  m_Records.push_back({type, payload});
}

// A size in pixels at 96 per inch; zero, negative, absurd or not finite sizes are refused.
int PixelSize(double v) {
  // Example: 0.4 is refused, while 0.5 passes and lround turns it into 1.
  if (!std::isfinite(v) || v < 0.5 || v > double(limits::kMaxPictureSide))
    Fail(kMsgMetafileBadSize);
  return static_cast<int>(std::lround(v));
}

void TMetafileData::SetSize(double width, double height) {
  m_Width = PixelSize(width), m_Height = PixelSize(height);
  m_ExactWidth = width, m_ExactHeight = height;
}

void TMetafileData::LoadEmf() {
  m_Enhanced = true;
  TByteReader r(m_Bytes, kMsgMetafileCorrupted, RaiseAs<EMetafileError>);
  // The record type, already matched by KindOf.
  r.UInt32();
  const uint32_t headerSize = r.UInt32();
  // The header must hold its 88-byte fixed part, stay word-aligned and lie inside the data,
  // because the record walk starts at this offset.
  if (headerSize < 88 || headerSize % 4 != 0 || headerSize > m_Bytes.size())
    Fail(kMsgMetafileCorrupted);
  const int32_t bl = r.Int32(), bt = r.Int32(), br = r.Int32(), bb = r.Int32();
  const int32_t fl = r.Int32(), ft = r.Int32(), fr = r.Int32(), fb = r.Int32();
  r.Skip(4 + 4 + 4 + 4); // signature, version, bytes, records
  // The object-slot count that is handed to the player.
  m_Slots = r.UInt16();
  r.Skip(2 + 4 + 4 + 4);
  const int32_t devX = r.Int32(), devY = r.Int32(), mmX = r.Int32(), mmY = r.Int32();
  // A reference device of 0.25 to 2500 dpi; anything else is taken as the screen's 96.
  const auto resolution = [](int32_t px, int32_t mm, double& perMm) {
    // Example: 1920 px over 508 mm gives about 3.78 px per mm; otherwise perMm keeps its existing
    // value.
    if (px > 0 && mm > 0 && double(px) / mm >= 0.01 && double(px) / mm <= 100)
      perMm = double(px) / mm;
  };
  resolution(devX, mmX, m_Frame.DevicePerMmX);
  resolution(devY, mmY, m_Frame.DevicePerMmY);
  // The frame (0.01 mm) on the reference device; without one, the bounds (inclusive pixels).
  if (fr > fl && fb > ft) {
    // Example: a frame of 0 to 21000 (210 mm) at 3.78 px per mm is about 793.7 device pixels wide.
    m_Frame.Left = fl / 100.0 * m_Frame.DevicePerMmX,
    m_Frame.Top = ft / 100.0 * m_Frame.DevicePerMmY;
    m_Frame.Width = (double(fr) - fl) / 100.0 * m_Frame.DevicePerMmX;
    m_Frame.Height = (double(fb) - ft) / 100.0 * m_Frame.DevicePerMmY;
  } else {
    m_Frame.Left = bl, m_Frame.Top = bt;
    // Bounds are inclusive, so 0 to 99 is 100 pixels wide.
    m_Frame.Width = double(br) - bl + 1, m_Frame.Height = double(bb) - bt + 1;
  }
  // Turns device pixels into 96-dpi pixels; at 3.78 px per mm this factor is about 1, so 793.7
  // becomes 794 in PixelSize.
  const double toScreenX = 96 / 25.4 / m_Frame.DevicePerMmX;
  const double toScreenY = 96 / 25.4 / m_Frame.DevicePerMmY;
  SetSize(m_Frame.Width * toScreenX, m_Frame.Height * toScreenY);

  r.Seek(headerSize);
  // Records are read until the data ends or EMR_EOF comes; the EOF record itself is not stored.
  while (!r.AtEnd()) {
    if (r.Remaining() < 8) Fail(kMsgMetafileCorrupted);
    const uint32_t type = r.UInt32(), size = r.UInt32();
    // size counts the 8-byte type and size prefix; the size < 8 test comes first so that size - 8
    // cannot wrap.
    if (size < 8 || size - 8 > r.Remaining()) Fail(kMsgMetafileCorrupted);
    const std::span<const uint8_t> payload = r.Span(size - 8);
    if (type == EMR_EOF) break;
    AddRecord(type, payload, EmfPoints(type, payload));
  }
}

void TMetafileData::LoadWmf() {
  TByteReader r(m_Bytes, kMsgMetafileCorrupted, RaiseAs<EMetafileError>);
  bool placeable = false;
  // The placeable header holds the key, a 16-bit handle, the bounding box, units per inch, then 6
  // bytes of reserved field and checksum.
  if (r.UInt32() == META_PLACEABLE_KEY) {
    placeable = true;
    r.UInt16();
    const int16_t l = r.Int16(), t = r.Int16(), rr = r.Int16(), b = r.Int16();
    const uint16_t inch = r.UInt16();
    r.Skip(6);
    if (inch == 0 || rr == l || b == t) Fail(kMsgMetafileBadSize);
    m_Frame.Left = l, m_Frame.Top = t;
    m_Frame.Width = double(rr) - l, m_Frame.Height = double(b) - t;
    m_Frame.DevicePerMmX = m_Frame.DevicePerMmY = inch / 25.4;
    // Example: a box of 0 to 1440 at 1440 per inch gives 1440 × 96 / 1440 = 96 pixels; abs allows
    // reversed boxes.
    SetSize(std::abs(m_Frame.Width) * 96 / inch, std::abs(m_Frame.Height) * 96 / inch);
  } else {
    // Without a placeable header, the standard header is read from byte 0.
    r.Seek(0);
  }
  const uint16_t type = r.UInt16(), headerWords = r.UInt16();
  r.UInt16();
  // A header size of 9 words is the 18-byte standard header.
  if ((type != MEMORYMETAFILE && type != DISKMETAFILE) || headerWords != 9)
    Fail(kMsgMetafileUnknown);
  r.Skip(4);
  m_Slots = r.UInt16();
  r.Skip(6);
  bool sized = placeable;
  double orgX = 0, orgY = 0;
  while (!r.AtEnd()) {
    if (r.Remaining() < 6) Fail(kMsgMetafileCorrupted);
    // The record size is in 16-bit words and includes the 3-word size and function prefix.
    const uint64_t words = r.UInt32();
    const uint16_t function = r.UInt16();
    // The words < 3 test comes first so that words - 3 cannot wrap.
    if (words < 3 || (words - 3) * 2 > r.Remaining()) Fail(kMsgMetafileCorrupted);
    const std::span<const uint8_t> payload = r.Span(size_t(words - 3) * 2);
    if (function == META_EOF) break;
    AddRecord(function, payload, WmfPoints(function, payload));
    // A plain WMF has no frame of its own: its first window is the picture, in pixels.
    if (!sized && payload.size() >= 4 &&
        (function == META_SETWINDOWORG || function == META_SETWINDOWEXT)) {
      // These records store y before x.
      const double y = LoadLE<int16_t>(payload.subspan<0, 2>()),
                   x = LoadLE<int16_t>(payload.subspan<2, 2>());
      if (function == META_SETWINDOWORG) {
        orgX = x, orgY = y;
      } else if (x != 0 && y != 0) {
        m_Frame.Left = orgX, m_Frame.Top = orgY, m_Frame.Width = x, m_Frame.Height = y;
        SetSize(std::abs(x), std::abs(y));
        sized = true;
      }
    }
  }
  // Without a placeable header or a non-zero window extent, the picture has no size.
  if (!sized) Fail(kMsgMetafileBadSize);
}

} // namespace

namespace {

enum TMetafileKind { mkNone, mkEmf, mkWmf };

TMetafileKind KindOf(std::span<const uint8_t> d) {
  const auto u32 = [&](size_t at) { return LoadLE<uint32_t>(d.subspan(at).first<4>()); };
  // The EMF header record type is at offset 0 and its signature at offset 40.
  if (d.size() >= 44 && u32(0) == EMR_HEADER && u32(40) == ENHMETA_SIGNATURE) return mkEmf;
  if (d.size() >= 22 && u32(0) == META_PLACEABLE_KEY) return mkWmf;
  // The standard header starts with its type word, then a header size of 9 words, little-endian.
  if (d.size() >= 18 && (d[0] == MEMORYMETAFILE || d[0] == DISKMETAFILE) && d[1] == 0 &&
      d[2] == 9 && d[3] == 0)
    return mkWmf;
  return mkNone;
}

} // namespace

bool TMetafile::HasSignature(std::span<const uint8_t> head) {
  return KindOf(head) != mkNone;
}

std::unique_ptr<TMetafile> TMetafile::Load(std::span<const uint8_t> data) {
  auto m = std::make_unique<TMetafileData>();
  // The records' spans point into this copy, so they stay valid for the object's lifetime whatever
  // happens to the caller's buffer.
  m->m_Bytes.assign(data.begin(), data.end());
  switch (KindOf(m->m_Bytes)) {
  case mkEmf:
    m->LoadEmf();
    break;
  case mkWmf:
    m->LoadWmf();
    break;
  default:
    Fail(kMsgMetafileUnknown);
  }
  return m;
}

} // namespace dtp
