// EMF records: each payload read through a bounds-checked reader and handed to the player.
// Offsets inside records count from the record's start, eight bytes before the payload.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/text.h"
#include "platform/metafile/metafile_player.h"
#include "platform/metafile/metafile_records.h"

namespace dtp::metafile {

namespace {

// Reads count points as 16-bit or 32-bit pairs. The size is checked in 64 bits against the bytes
// left before anything is allocated, so a huge count skips the record instead.
std::vector<TFloatPoint> Points(TByteReader& r, uint64_t count, bool small) {
  if (count * (small ? 4 : 8) > r.Remaining()) throw ESkipRecord("points beyond the record");
  std::vector<TFloatPoint> pts(static_cast<size_t>(count));
  for (TFloatPoint& p : pts)
    if (small)
      p.X = r.Int16(), p.Y = r.Int16();
    else
      p.X = float(r.Int32()), p.Y = float(r.Int32());
  return pts;
}

// A span inside the record given by an offset from the record's start and a length.
std::span<const uint8_t> At(std::span<const uint8_t> payload, uint32_t offset, uint32_t size) {
  // An offset under 8 would point into the record header, which is not part of the payload, and
  // the 64-bit sum cannot wrap. Offset 8 with size 4 gives the payload's first four bytes.
  if (offset < 8 || uint64_t(offset) - 8 + size > payload.size())
    throw ESkipRecord("data beyond the record");
  return payload.subspan(offset - 8, size);
}

std::shared_ptr<TBitmap32> Dib(TPlayer& p, std::span<const uint8_t> payload, uint32_t offBmi,
                               uint32_t cbBmi, uint32_t offBits, uint32_t cbBits) {
  // No header bytes means no bitmap, and the caller gets null. A header or bits outside the record
  // throw from At.
  if (cbBmi == 0) return nullptr;
  return p.Picture(At(payload, offBmi, cbBmi), At(payload, offBits, cbBits));
}

// The 16-bit point records as the records they shorten; any other type as it is.
uint32_t WidePointRecord(uint32_t type) {
  switch (type) {
  case EMR_POLYBEZIER16:
    return EMR_POLYBEZIER;
  case EMR_POLYGON16:
    return EMR_POLYGON;
  case EMR_POLYLINE16:
    return EMR_POLYLINE;
  case EMR_POLYBEZIERTO16:
    return EMR_POLYBEZIERTO;
  case EMR_POLYLINETO16:
    return EMR_POLYLINETO;
  case EMR_POLYPOLYLINE16:
    return EMR_POLYPOLYLINE;
  case EMR_POLYPOLYGON16:
    return EMR_POLYPOLYGON;
  case EMR_POLYDRAW16:
    return EMR_POLYDRAW;
  default:
    return type;
  }
}

TColor Color(uint32_t v) {
  // Only the low three bytes are kept; the top byte is dropped.
  return static_cast<TColor>(v & 0x00FFFFFFu);
}

void CreatePen(TPlayer& p, TByteReader& r, bool extended) {
  const uint32_t index = r.UInt32();
  auto o = std::make_shared<TGdiObject>();
  o->Kind = okPen;
  if (extended) {
    r.Skip(16); // a brush bitmap of the pen, not drawn
    o->PenStyle = r.UInt32();
    o->PenWidth = r.UInt32();
    const uint32_t brushStyle = r.UInt32();
    o->Color = Color(r.UInt32());
    o->Extended = true;
    // A pen with a null brush draws nothing, and a cosmetic pen has width 0.
    if (brushStyle == BS_NULL) o->PenStyle = PS_NULL;
    if ((o->PenStyle & PS_TYPE_MASK) == PS_COSMETIC) o->PenWidth = 0;
    if ((o->PenStyle & PS_STYLE_MASK) == PS_USERSTYLE) {
      r.Skip(4); // the hatch
      const uint32_t n = r.UInt32();
      // A user style needs between one and sixteen dash entries, and all of them must lie within
      // the record.
      if (n == 0 || n > 16 || n > r.Remaining() / 4) throw ESkipRecord("bad pen style");
      for (uint32_t i = 0; i < n; ++i) o->StyleEntries.push_back(float(r.UInt32()));
    }
  } else {
    o->PenStyle = r.UInt32();
    o->PenWidth = r.Int32();
    r.Int32();
    o->Color = Color(r.UInt32());
  }
  // A negative width is used as its size.
  if (o->PenWidth < 0) o->PenWidth = -o->PenWidth;
  p.Store(index, std::move(o));
}

void CreateFont(TPlayer& p, TByteReader& r) {
  const uint32_t index = r.UInt32();
  auto o = std::make_shared<TGdiObject>();
  o->Kind = okFont;
  o->FontHeight = r.Int32();
  // The width is skipped, and after the escapement the orientation is skipped too.
  r.Skip(4);
  o->Escapement = r.Int32();
  r.Skip(4);
  const int32_t weight = r.Int32();
  const uint8_t italic = r.UInt8(), underline = r.UInt8(), strike = r.UInt8();
  // The character set, precision, quality and pitch bytes are skipped.
  r.Skip(5);
  std::u16string face;
  // The face name has at most 32 UTF-16 units and ends at the first zero.
  for (int i = 0; i < 32; ++i) {
    const char16_t c = r.UInt16();
    if (c == 0) break;
    face.push_back(c);
  }
  o->Face = Utf16ToUtf8(face);
  // A weight of 600 or more counts as bold, and any nonzero flag byte sets its style.
  o->FontStyle = static_cast<uint8_t>((weight >= 600 ? fsBold : 0) | (italic ? fsItalic : 0) |
                                      (underline ? fsUnderline : 0) | (strike ? fsStrikeout : 0));
  // INT32_MIN, whose negation does not fit in 32 bits, becomes 0.
  if (o->FontHeight == INT32_MIN) o->FontHeight = 0;
  p.Store(index, std::move(o));
}

// A region's data: its header (size, type, count, bytes, bounds), then the rectangles in
// the reference device's pixels.
std::vector<double> RegionData(TByteReader& r) {
  // Skips the header's size and type. The 20 bytes after the count are the byte size and the
  // bounds.
  r.Skip(8);
  const uint32_t count = r.UInt32();
  r.Skip(20);
  // Each rectangle takes 16 bytes, so the count is checked against the bytes left before
  // allocating.
  if (count > r.Remaining() / 16) throw ESkipRecord("region too short");
  std::vector<double> rects(size_t(count) * 4);
  for (double& v : rects) v = r.Int32();
  return rects;
}

void Placeholder(TPlayer& p, TByteReader& r) {
  // The index gets an empty object, so it is occupied like any other.
  p.Store(r.UInt32(), std::make_shared<TGdiObject>());
}

} // namespace

// Decodes one EMF record and plays it on p; a failed check throws ESkipRecord.
void PlayEmfRecord(TPlayer& p, const TRecord& rec) {
  TByteReader r = RecordReader(rec.Payload);
  // Reads left, top, right and bottom, then calls draw. A draw that needs more fields reads them
  // from the same reader after the rectangle.
  const auto rect = [&](auto draw) {
    const double l = r.Int32(), t = r.Int32(), rr = r.Int32(), b = r.Int32();
    draw(l, t, rr, b);
  };
  switch (rec.Type) {
  case EMR_POLYBEZIER:
  case EMR_POLYBEZIER16:
  case EMR_POLYBEZIERTO:
  case EMR_POLYBEZIERTO16:
  case EMR_POLYGON:
  case EMR_POLYGON16:
  case EMR_POLYLINE:
  case EMR_POLYLINE16:
  case EMR_POLYLINETO:
  case EMR_POLYLINETO16: {
    // The bounds rectangle is not used.
    r.Skip(16);
    const uint32_t kind = WidePointRecord(rec.Type);
    // The 16-bit variants map to another type, and that difference tells Points to read short
    // pairs.
    const std::vector<TFloatPoint> pts = Points(r, r.UInt32(), kind != rec.Type);
    if (kind == EMR_POLYBEZIER || kind == EMR_POLYBEZIERTO)
      p.Bezier(pts, kind == EMR_POLYBEZIERTO);
    else
      p.Poly(pts, kind == EMR_POLYGON, kind == EMR_POLYLINETO);
    break;
  }
  case EMR_POLYPOLYLINE:
  case EMR_POLYPOLYGON:
  case EMR_POLYPOLYLINE16:
  case EMR_POLYPOLYGON16: {
    r.Skip(16);
    const uint32_t n = r.UInt32(), total = r.UInt32();
    // Each count is four bytes, so the counts must fit before the vector is made. Their 64-bit sum
    // must match the total, so the points split exactly among the figures.
    if (uint64_t(n) * 4 > r.Remaining()) throw ESkipRecord("counts beyond the record");
    std::vector<uint32_t> counts(n);
    uint64_t sum = 0;
    for (uint32_t& c : counts) sum += (c = r.UInt32());
    if (sum != total) throw ESkipRecord("counts do not add up");
    const uint32_t kind = WidePointRecord(rec.Type);
    const std::vector<TFloatPoint> pts = Points(r, total, kind != rec.Type);
    p.PolyPoly(pts, counts, kind == EMR_POLYPOLYGON);
    break;
  }
  case EMR_SETWINDOWEXTEX: {
    const int32_t x = r.Int32(), y = r.Int32();
    // Zero extents are refused here and in the scale records, so those records never set an extent
    // to zero.
    if (x == 0 || y == 0) throw ESkipRecord("empty extent");
    p.Dc.WinExtX = x, p.Dc.WinExtY = y;
    break;
  }
  case EMR_SETWINDOWORGEX:
    // Origins take any value; only the extents are checked.
    p.Dc.WinOrgX = r.Int32(), p.Dc.WinOrgY = r.Int32();
    break;
  case EMR_SETVIEWPORTEXTEX: {
    const int32_t x = r.Int32(), y = r.Int32();
    if (x == 0 || y == 0) throw ESkipRecord("empty extent");
    p.Dc.VpExtX = x, p.Dc.VpExtY = y;
    break;
  }
  case EMR_SETVIEWPORTORGEX:
    p.Dc.VpOrgX = r.Int32(), p.Dc.VpOrgY = r.Int32();
    break;
  case EMR_SCALEVIEWPORTEXTEX:
  case EMR_SCALEWINDOWEXTEX: {
    const double xn = r.Int32(), xd = r.Int32(), yn = r.Int32(), yd = r.Int32();
    if (xn == 0 || xd == 0 || yn == 0 || yd == 0) throw ESkipRecord("bad scale");
    const bool viewport = rec.Type == EMR_SCALEVIEWPORTEXTEX;
    double& ex = viewport ? p.Dc.VpExtX : p.Dc.WinExtX;
    double& ey = viewport ? p.Dc.VpExtY : p.Dc.WinExtY;
    // Extents scale by the fractions, so a window width of 1000 scaled by 1 over 2 becomes 500.
    ex = ex * xn / xd, ey = ey * yn / yd;
    break;
  }
  case EMR_SETROP2:
    p.Dc.Rop2 = r.UInt32();
    break;
  case EMR_EXTSELECTCLIPRGN: {
    const uint32_t size = r.UInt32(), mode = r.UInt32();
    // A size of 0 carries no region, and any mode but a copy skips the record.
    if (size == 0) {
      if (mode != RGN_COPY) throw ESkipRecord("no region");
      p.Dc.Clip.reset(); // a copy of no region: no clipping
      p.Dc.Area.reset();
      break;
    }
    // Region rectangles are in device pixels, hence device is true.
    p.SelectClipRects(RegionData(r), mode, true);
    break;
  }
  case EMR_OFFSETCLIPRGN: {
    const double x = r.Int32(), y = r.Int32();
    p.OffsetClip(x, y);
    break;
  }
  case EMR_FILLRGN:
  case EMR_FRAMERGN:
  case EMR_INVERTRGN:
  case EMR_PAINTRGN: {
    r.Skip(16); // bounds
    const uint32_t size = r.UInt32();
    TObjectPtr brush;
    // Fill and frame name a brush, which must be a brush even when the region is empty. Frame also
    // gives the frame's width and height.
    if (rec.Type == EMR_FILLRGN || rec.Type == EMR_FRAMERGN) {
      brush = p.Object(r.UInt32());
      if (brush->Kind != okBrush) throw ESkipRecord("not a brush");
    }
    double w = 0, h = 0;
    if (rec.Type == EMR_FRAMERGN) w = r.Int32(), h = r.Int32();
    if (size == 0) break;
    const std::vector<double> rects = RegionData(r);
    if (rec.Type == EMR_FRAMERGN)
      p.FrameRegion(rects, true, *brush, w, h);
    else if (rec.Type == EMR_INVERTRGN)
      p.InvertRegion(rects, true);
    else
      p.FillRegion(rects, true, brush.get());
    break;
  }
  case EMR_SETMAPMODE:
    p.Dc.MapMode = r.UInt32();
    break;
  case EMR_SETBKMODE:
    p.Dc.BkMode = r.UInt32();
    break;
  case EMR_SETPOLYFILLMODE:
    // Any value other than WINDING selects alternate filling.
    p.Dc.FillMode = r.UInt32() == WINDING ? pfWinding : pfAlternate;
    break;
  case EMR_SETTEXTALIGN:
    p.Dc.TextAlign = r.UInt32();
    break;
  case EMR_SETTEXTCOLOR:
    p.Dc.TextColor = Color(r.UInt32());
    break;
  case EMR_SETBKCOLOR:
    p.Dc.BkColor = Color(r.UInt32());
    break;
  case EMR_MOVETOEX: {
    const double x = r.Int32(), y = r.Int32();
    p.MoveTo(x, y);
    break;
  }
  case EMR_EXCLUDECLIPRECT:
    rect([&](double l, double t, double rr, double b) { p.ExcludeClip(l, t, rr, b); });
    break;
  case EMR_INTERSECTCLIPRECT:
    rect([&](double l, double t, double rr, double b) { p.IntersectClip(l, t, rr, b); });
    break;
  case EMR_SAVEDC:
    p.SaveDC();
    break;
  case EMR_RESTOREDC:
    p.RestoreDC(r.Int32());
    break;
  case EMR_SETWORLDTRANSFORM:
  case EMR_MODIFYWORLDTRANSFORM: {
    TMatrix m;
    m.M11 = r.Float32(), m.M12 = r.Float32(), m.M21 = r.Float32(), m.M22 = r.Float32();
    m.Dx = r.Float32(), m.Dy = r.Float32();
    // Only the modify record carries a mode after the matrix; setting uses MWT_SET.
    p.SetWorld(m, rec.Type == EMR_SETWORLDTRANSFORM ? uint32_t(MWT_SET) : r.UInt32());
    break;
  }
  case EMR_SELECTOBJECT:
    p.Select(r.UInt32());
    break;
  case EMR_CREATEPEN:
    CreatePen(p, r, false);
    break;
  case EMR_EXTCREATEPEN:
    CreatePen(p, r, true);
    break;
  case EMR_CREATEBRUSHINDIRECT: {
    const uint32_t index = r.UInt32();
    auto o = std::make_shared<TGdiObject>();
    o->Kind = okBrush;
    o->BrushStyle = r.UInt32();
    o->Color = Color(r.UInt32());
    o->Hatch = r.UInt32();
    // Styles other than null and hatched are drawn as solid.
    if (o->BrushStyle != BS_NULL && o->BrushStyle != BS_HATCHED) o->BrushStyle = BS_SOLID;
    p.Store(index, std::move(o));
    break;
  }
  case EMR_CREATEMONOBRUSH:
  case EMR_CREATEDIBPATTERNBRUSHPT: {
    const uint32_t index = r.UInt32();
    // The usage field is read and ignored.
    r.UInt32();
    const uint32_t offBmi = r.UInt32(), cbBmi = r.UInt32(), offBits = r.UInt32(),
                   cbBits = r.UInt32();
    auto o = std::make_shared<TGdiObject>();
    o->Kind = okBrush;
    o->BrushStyle = BS_DIBPATTERNPT;
    o->Pattern = Dib(p, rec.Payload, offBmi, cbBmi, offBits, cbBits);
    // A bitmap that cannot be decoded leaves a solid grey brush.
    if (!o->Pattern) o->BrushStyle = BS_SOLID, o->Color = 0x808080;
    p.Store(index, std::move(o));
    break;
  }
  case EMR_EXTCREATEFONTINDIRECTW:
    CreateFont(p, r);
    break;
  case EMR_CREATEPALETTE:
    Placeholder(p, r);
    break;
  case EMR_DELETEOBJECT:
    p.Delete(r.UInt32());
    break;
  case EMR_ELLIPSE:
    rect([&](double l, double t, double rr, double b) { p.Ellipse(l, t, rr, b); });
    break;
  case EMR_RECTANGLE:
    rect([&](double l, double t, double rr, double b) { p.Rectangle(l, t, rr, b); });
    break;
  case EMR_ROUNDRECT:
    rect([&](double l, double t, double rr, double b) {
      // The corner width and height follow the rectangle.
      const double w = r.Int32(), h = r.Int32();
      p.RoundRect(l, t, rr, b, w, h);
    });
    break;
  case EMR_ARC:
  case EMR_CHORD:
  case EMR_PIE: {
    rect([&](double l, double t, double rr, double b) {
      const double xs = r.Int32(), ys = r.Int32(), xe = r.Int32(), ye = r.Int32();
      // Kind is 0 for an arc, 1 for a chord and 2 for a pie.
      const int kind = rec.Type == EMR_ARC ? 0 : rec.Type == EMR_CHORD ? 1 : 2;
      p.ArcLike(kind, l, t, rr, b, xs, ys, xe, ye);
    });
    break;
  }
  case EMR_ARCTO: {
    rect([&](double l, double t, double rr, double b) {
      const double xs = r.Int32(), ys = r.Int32(), xe = r.Int32(), ye = r.Int32();
      // Kind 3 is the arc that continues from the current position.
      p.ArcLike(3, l, t, rr, b, xs, ys, xe, ye);
    });
    break;
  }
  case EMR_ANGLEARC: {
    // The radius is unsigned, and the start and sweep angles are floats.
    const double x = r.Int32(), y = r.Int32(), radius = r.UInt32();
    const double start = r.Float32(), sweep = r.Float32();
    p.AngleArc(x, y, radius, start, sweep);
    break;
  }
  case EMR_POLYDRAW:
  case EMR_POLYDRAW16: {
    r.Skip(16);
    const uint32_t n = r.UInt32();
    const std::vector<TFloatPoint> pts = Points(r, n, rec.Type == EMR_POLYDRAW16);
    // After the points come n type bytes, one per point.
    const std::span<const uint8_t> types = r.Span(n);
    p.PolyDraw(pts, types);
    break;
  }
  case EMR_SETMITERLIMIT: {
    // Written as a whole number by most, as a float by some: a whole number this large is
    // a float's bits.
    const uint32_t v = r.UInt32();
    double limit = v;
    // Values of 65536 and up are taken as a float's bits, and smaller ones as they are, so 10
    // stays 10.
    if (v >= 0x10000) {
      float f;
      std::memcpy(&f, &v, sizeof f);
      limit = f;
    }
    // An infinite value, a NaN or a limit under 1 is ignored, and larger limits are capped at
    // 10000.
    if (std::isfinite(limit) && limit >= 1) p.Dc.MiterLimit = std::min(limit, 1e4);
    break;
  }
  case EMR_SETARCDIRECTION:
    p.Dc.ArcClockwise = r.UInt32() == AD_CLOCKWISE;
    break;
  case EMR_SELECTCLIPPATH:
    p.ClipToPath(r.UInt32());
    break;
  case EMR_LINETO: {
    const double x = r.Int32(), y = r.Int32();
    p.LineTo(x, y);
    break;
  }
  case EMR_BEGINPATH:
    p.BeginPath();
    break;
  case EMR_ENDPATH:
    p.EndPath();
    break;
  case EMR_CLOSEFIGURE:
    p.CloseFigure();
    break;
  case EMR_FILLPATH:
    p.DrawPath(true, false);
    break;
  case EMR_STROKEANDFILLPATH:
    p.DrawPath(true, true);
    break;
  case EMR_STROKEPATH:
    p.DrawPath(false, true);
    break;
  case EMR_BITBLT:
  case EMR_STRETCHBLT: {
    r.Skip(16);
    const double x = r.Int32(), y = r.Int32(), w = r.Int32(), h = r.Int32();
    const uint32_t rop = r.UInt32();
    r.Skip(8 + 24 + 4 + 4); // source origin, source transform, background, usage
    const uint32_t offBmi = r.UInt32(), cbBmi = r.UInt32(), offBits = r.UInt32(),
                   cbBits = r.UInt32();
    // The picture is null when the record has no bitmap or it fails to decode, and Blit receives
    // that null.
    const auto picture = Dib(p, rec.Payload, offBmi, cbBmi, offBits, cbBits);
    p.Blit(x, y, w, h, picture.get(), rop);
    break;
  }
  case EMR_STRETCHDIBITS: {
    r.Skip(16);
    const double x = r.Int32(), y = r.Int32();
    const int32_t sx = r.Int32(), sy = r.Int32(), sw = r.Int32(), sh = r.Int32();
    const uint32_t offBmi = r.UInt32(), cbBmi = r.UInt32(), offBits = r.UInt32(),
                   cbBits = r.UInt32();
    // The usage field is skipped.
    r.UInt32();
    const uint32_t rop = r.UInt32();
    const double w = r.Int32(), h = r.Int32();
    auto picture = Dib(p, rec.Payload, offBmi, cbBmi, offBits, cbBits);
    // Only the source rectangle is drawn (its y from the bottom of a bottom-up picture).
    if (picture)
      picture = SourcePart(std::move(picture), sx, sy, sw, sh,
                           DibBottomUp(At(rec.Payload, offBmi, cbBmi)));
    p.Blit(x, y, w, h, picture.get(), rop);
    break;
  }
  case EMR_EXTTEXTOUTA:
  case EMR_EXTTEXTOUTW: {
    const bool wide = rec.Type == EMR_EXTTEXTOUTW;
    // Skips the bounds, then the graphics mode and the two scales.
    r.Skip(16 + 12);
    const double x = r.Int32(), y = r.Int32();
    const uint32_t count = r.UInt32(), offString = r.UInt32(), options = r.UInt32();
    const double box[] = {double(r.Int32()), double(r.Int32()), double(r.Int32()),
                          double(r.Int32())};
    // Glyph indices are not characters: only the rectangle is drawn.
    const uint32_t chars = options & ETO_GLYPH_INDEX ? 0 : count;
    std::u16string text;
    if (chars > 0) { // a record that only fills its rectangle may point nowhere
      // A zero-length At only checks the offset, so the subtraction below stays inside the
      // payload.
      At(rec.Payload, offString, 0);
      TByteReader t = RecordReader(rec.Payload.subspan(offString - 8));
      if (uint64_t(chars) * (wide ? 2 : 1) > t.Remaining())
        throw ESkipRecord("text beyond the record");
      text.resize(chars);
      // Single-byte text is widened byte by byte to UTF-16 units.
      for (char16_t& c : text) c = wide ? t.UInt16() : t.UInt8();
    }
    // The advances of the characters, when the record has them.
    const uint32_t offDx = r.UInt32();
    std::vector<double> spacing;
    // The advances are read only when there is room for count of them. With glyph indices chars is
    // 0, so none are read.
    if (offDx >= 8 && uint64_t(offDx) - 8 + uint64_t(count) * 4 <= rec.Payload.size()) {
      TByteReader d = RecordReader(rec.Payload.subspan(offDx - 8));
      for (uint32_t i = 0; i < chars; ++i) spacing.push_back(d.Int32());
    }
    // A glyph-index record reaches BoxedText with empty text, so only its box takes effect.
    p.BoxedText(x, y, text, true, spacing, options, box);
    break;
  }
  default:
    break; // records without a drawing effect here
  }
}

} // namespace dtp::metafile
