// EMF records: each payload read through a bounds-checked reader and handed to the player.
// Offsets inside records count from the record's start, eight bytes before the payload.

#include "platform/core/text.h"
#include "platform/metafile/metafile_player.h"

namespace dtp::metafile {

namespace {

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
  if (offset < 8 || uint64_t(offset) - 8 + size > payload.size())
    throw ESkipRecord("data beyond the record");
  return payload.subspan(offset - 8, size);
}

std::shared_ptr<TBitmap32> Dib(std::span<const uint8_t> payload, uint32_t offBmi, uint32_t cbBmi,
                               uint32_t offBits, uint32_t cbBits) {
  if (cbBmi == 0) return nullptr;
  return DecodeDib(At(payload, offBmi, cbBmi), At(payload, offBits, cbBits));
}

TColor Color(uint32_t v) {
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
    if (brushStyle == 1) o->PenStyle = 5;
    if ((o->PenStyle & 0x000F0000u) == 0) o->PenWidth = 0; // cosmetic
  } else {
    o->PenStyle = r.UInt32();
    o->PenWidth = r.Int32();
    r.Int32();
    o->Color = Color(r.UInt32());
  }
  if (o->PenWidth < 0) o->PenWidth = -o->PenWidth;
  p.Store(index, std::move(o));
}

void CreateFont(TPlayer& p, TByteReader& r) {
  const uint32_t index = r.UInt32();
  auto o = std::make_shared<TGdiObject>();
  o->Kind = okFont;
  o->FontHeight = r.Int32();
  r.Skip(12);
  const int32_t weight = r.Int32();
  const uint8_t italic = r.UInt8(), underline = r.UInt8(), strike = r.UInt8();
  r.Skip(5);
  std::u16string face;
  for (int i = 0; i < 32; ++i) {
    const char16_t c = r.UInt16();
    if (c == 0) break;
    face.push_back(c);
  }
  o->Face = Utf16ToUtf8(face);
  o->FontStyle = static_cast<uint8_t>((weight >= 600 ? fsBold : 0) | (italic ? fsItalic : 0) |
                                      (underline ? fsUnderline : 0) | (strike ? fsStrikeout : 0));
  if (o->FontHeight == INT32_MIN) o->FontHeight = 0;
  p.Store(index, std::move(o));
}

void Placeholder(TPlayer& p, TByteReader& r) {
  p.Store(r.UInt32(), std::make_shared<TGdiObject>());
}

} // namespace

void PlayEmfRecord(TPlayer& p, const TRecord& rec) {
  TByteReader r = RecordReader(rec.Payload);
  const auto rect = [&](auto draw) {
    const double l = r.Int32(), t = r.Int32(), rr = r.Int32(), b = r.Int32();
    draw(l, t, rr, b);
  };
  switch (rec.Type) {
  case 2:    // POLYBEZIER
  case 85:   // POLYBEZIER16
  case 5:    // POLYBEZIERTO
  case 88:   // POLYBEZIERTO16
  case 3:    // POLYGON
  case 86:   // POLYGON16
  case 4:    // POLYLINE
  case 87:   // POLYLINE16
  case 6:    // POLYLINETO
  case 89: { // POLYLINETO16
    r.Skip(16);
    const bool small = rec.Type >= 85;
    const std::vector<TFloatPoint> pts = Points(r, r.UInt32(), small);
    const uint32_t kind = small ? rec.Type - 83 : rec.Type; // the 32-bit record's number
    if (kind == 2 || kind == 5)
      p.Bezier(pts, kind == 5);
    else
      p.Poly(pts, kind == 3, kind == 6);
    break;
  }
  case 7:    // POLYPOLYLINE
  case 8:    // POLYPOLYGON
  case 90:   // POLYPOLYLINE16
  case 91: { // POLYPOLYGON16
    r.Skip(16);
    const uint32_t n = r.UInt32(), total = r.UInt32();
    if (uint64_t(n) * 4 > r.Remaining()) throw ESkipRecord("counts beyond the record");
    std::vector<uint32_t> counts(n);
    uint64_t sum = 0;
    for (uint32_t& c : counts) sum += (c = r.UInt32());
    if (sum != total) throw ESkipRecord("counts do not add up");
    const std::vector<TFloatPoint> pts = Points(r, total, rec.Type >= 90);
    p.PolyPoly(pts, counts, rec.Type == 8 || rec.Type == 91);
    break;
  }
  case 9: { // SETWINDOWEXTEX
    const int32_t x = r.Int32(), y = r.Int32();
    if (x == 0 || y == 0) throw ESkipRecord("empty extent");
    p.Dc.WinExtX = x, p.Dc.WinExtY = y;
    break;
  }
  case 10: // SETWINDOWORGEX
    p.Dc.WinOrgX = r.Int32(), p.Dc.WinOrgY = r.Int32();
    break;
  case 11: { // SETVIEWPORTEXTEX
    const int32_t x = r.Int32(), y = r.Int32();
    if (x == 0 || y == 0) throw ESkipRecord("empty extent");
    p.Dc.VpExtX = x, p.Dc.VpExtY = y;
    break;
  }
  case 12: // SETVIEWPORTORGEX
    p.Dc.VpOrgX = r.Int32(), p.Dc.VpOrgY = r.Int32();
    break;
  case 31:   // SCALEVIEWPORTEXTEX
  case 32: { // SCALEWINDOWEXTEX
    const double xn = r.Int32(), xd = r.Int32(), yn = r.Int32(), yd = r.Int32();
    if (xn == 0 || xd == 0 || yn == 0 || yd == 0) throw ESkipRecord("bad scale");
    double& ex = rec.Type == 31 ? p.Dc.VpExtX : p.Dc.WinExtX;
    double& ey = rec.Type == 31 ? p.Dc.VpExtY : p.Dc.WinExtY;
    ex = ex * xn / xd, ey = ey * yn / yd;
    break;
  }
  case 20: // SETROP2
    p.Dc.Rop2 = r.UInt32();
    break;
  case 75: { // EXTSELECTCLIPRGN
    const uint32_t size = r.UInt32(), mode = r.UInt32();
    if (size == 0) {
      if (mode != 5) throw ESkipRecord("no region");
      p.Dc.Clip.reset(); // RGN_COPY without a region: no clipping
      break;
    }
    // The region as its bounding rectangle (in device units of the reference device).
    r.Skip(16);
    const double l = r.Int32(), t = r.Int32(), rr = r.Int32(), b = r.Int32();
    if (mode == 5) p.Dc.Clip.reset();
    if (mode == 1 || mode == 5) p.IntersectDeviceClip(l, t, rr, b);
    break;
  }
  case 17: // SETMAPMODE
    p.Dc.MapMode = r.UInt32();
    break;
  case 18: // SETBKMODE
    p.Dc.BkMode = r.UInt32();
    break;
  case 19: // SETPOLYFILLMODE
    p.Dc.FillMode = r.UInt32() == 2 ? pfWinding : pfAlternate;
    break;
  case 22: // SETTEXTALIGN
    p.Dc.TextAlign = r.UInt32();
    break;
  case 24: // SETTEXTCOLOR
    p.Dc.TextColor = Color(r.UInt32());
    break;
  case 25: // SETBKCOLOR
    p.Dc.BkColor = Color(r.UInt32());
    break;
  case 27: // MOVETOEX
  {
    const double x = r.Int32(), y = r.Int32();
    p.MoveTo(x, y);
    break;
  }
  case 29: // EXCLUDECLIPRECT
    rect([&](double l, double t, double rr, double b) { p.ExcludeClip(l, t, rr, b); });
    break;
  case 30: // INTERSECTCLIPRECT
    rect([&](double l, double t, double rr, double b) { p.IntersectClip(l, t, rr, b); });
    break;
  case 33: // SAVEDC
    p.SaveDC();
    break;
  case 34: // RESTOREDC
    p.RestoreDC(r.Int32());
    break;
  case 35:   // SETWORLDTRANSFORM
  case 36: { // MODIFYWORLDTRANSFORM
    TMatrix m;
    m.M11 = r.Float32(), m.M12 = r.Float32(), m.M21 = r.Float32(), m.M22 = r.Float32();
    m.Dx = r.Float32(), m.Dy = r.Float32();
    p.SetWorld(m, rec.Type == 35 ? 4 : r.UInt32());
    break;
  }
  case 37: // SELECTOBJECT
    p.Select(r.UInt32());
    break;
  case 38: // CREATEPEN
    CreatePen(p, r, false);
    break;
  case 95: // EXTCREATEPEN
    CreatePen(p, r, true);
    break;
  case 39: { // CREATEBRUSHINDIRECT
    const uint32_t index = r.UInt32();
    auto o = std::make_shared<TGdiObject>();
    o->Kind = okBrush;
    o->BrushStyle = r.UInt32();
    o->Color = Color(r.UInt32());
    o->Hatch = r.UInt32();
    if (o->BrushStyle != 1 && o->BrushStyle != 2) o->BrushStyle = 0;
    p.Store(index, std::move(o));
    break;
  }
  case 93:   // CREATEMONOBRUSH
  case 94: { // CREATEDIBPATTERNBRUSHPT
    const uint32_t index = r.UInt32();
    r.UInt32();
    const uint32_t offBmi = r.UInt32(), cbBmi = r.UInt32(), offBits = r.UInt32(),
                   cbBits = r.UInt32();
    auto o = std::make_shared<TGdiObject>();
    o->Kind = okBrush;
    o->BrushStyle = 6;
    o->Pattern = Dib(rec.Payload, offBmi, cbBmi, offBits, cbBits);
    if (!o->Pattern) o->BrushStyle = 0, o->Color = 0x808080;
    p.Store(index, std::move(o));
    break;
  }
  case 82: // EXTCREATEFONTINDIRECTW
    CreateFont(p, r);
    break;
  case 49: // CREATEPALETTE
    Placeholder(p, r);
    break;
  case 40: // DELETEOBJECT
    p.Delete(r.UInt32());
    break;
  case 42: // ELLIPSE
    rect([&](double l, double t, double rr, double b) { p.Ellipse(l, t, rr, b); });
    break;
  case 43: // RECTANGLE
    rect([&](double l, double t, double rr, double b) { p.Rectangle(l, t, rr, b); });
    break;
  case 44: // ROUNDRECT
    rect([&](double l, double t, double rr, double b) {
      const double w = r.Int32(), h = r.Int32();
      p.RoundRect(l, t, rr, b, w, h);
    });
    break;
  case 45:   // ARC
  case 46:   // CHORD
  case 47: { // PIE
    rect([&](double l, double t, double rr, double b) {
      const double xs = r.Int32(), ys = r.Int32(), xe = r.Int32(), ye = r.Int32();
      p.ArcLike(int(rec.Type) - 45, l, t, rr, b, xs, ys, xe, ye);
    });
    break;
  }
  case 55: { // ARCTO
    rect([&](double l, double t, double rr, double b) {
      const double xs = r.Int32(), ys = r.Int32(), xe = r.Int32(), ye = r.Int32();
      p.ArcLike(3, l, t, rr, b, xs, ys, xe, ye);
    });
    break;
  }
  case 41: { // ANGLEARC
    const double x = r.Int32(), y = r.Int32(), radius = r.UInt32();
    const double start = r.Float32(), sweep = r.Float32();
    p.AngleArc(x, y, radius, start, sweep);
    break;
  }
  case 56:   // POLYDRAW
  case 92: { // POLYDRAW16
    r.Skip(16);
    const uint32_t n = r.UInt32();
    const std::vector<TFloatPoint> pts = Points(r, n, rec.Type == 92);
    const std::span<const uint8_t> types = r.Span(n);
    p.PolyDraw(pts, types);
    break;
  }
  case 57: // SETARCDIRECTION
    p.Dc.ArcClockwise = r.UInt32() == 2;
    break;
  case 67: // SELECTCLIPPATH
    p.ClipToPath(r.UInt32());
    break;
  case 54: // LINETO
  {
    const double x = r.Int32(), y = r.Int32();
    p.LineTo(x, y);
    break;
  }
  case 59: // BEGINPATH
    p.BeginPath();
    break;
  case 60: // ENDPATH
    p.EndPath();
    break;
  case 61: // CLOSEFIGURE
    p.CloseFigure();
    break;
  case 62: // FILLPATH
    p.DrawPath(true, false);
    break;
  case 63: // STROKEANDFILLPATH
    p.DrawPath(true, true);
    break;
  case 64: // STROKEPATH
    p.DrawPath(false, true);
    break;
  case 76:   // BITBLT
  case 77: { // STRETCHBLT
    r.Skip(16);
    const double x = r.Int32(), y = r.Int32(), w = r.Int32(), h = r.Int32();
    const uint32_t rop = r.UInt32();
    r.Skip(8 + 24 + 4 + 4); // source origin, source transform, background, usage
    const uint32_t offBmi = r.UInt32(), cbBmi = r.UInt32(), offBits = r.UInt32(),
                   cbBits = r.UInt32();
    const auto picture = Dib(rec.Payload, offBmi, cbBmi, offBits, cbBits);
    p.Blit(x, y, w, h, picture.get(), rop);
    break;
  }
  case 81: { // STRETCHDIBITS
    r.Skip(16);
    const double x = r.Int32(), y = r.Int32();
    r.Skip(16); // source rectangle: the whole picture is drawn
    const uint32_t offBmi = r.UInt32(), cbBmi = r.UInt32(), offBits = r.UInt32(),
                   cbBits = r.UInt32();
    r.UInt32();
    const uint32_t rop = r.UInt32();
    const double w = r.Int32(), h = r.Int32();
    const auto picture = Dib(rec.Payload, offBmi, cbBmi, offBits, cbBits);
    p.Blit(x, y, w, h, picture.get(), rop);
    break;
  }
  case 83:   // EXTTEXTOUTA
  case 84: { // EXTTEXTOUTW
    const bool wide = rec.Type == 84;
    r.Skip(16 + 12);
    const double x = r.Int32(), y = r.Int32();
    const uint32_t count = r.UInt32(), offString = r.UInt32(), options = r.UInt32();
    if (options & 0x10) break; // glyph indices, not characters
    At(rec.Payload, offString, 0);
    TByteReader t = RecordReader(rec.Payload.subspan(offString - 8));
    if (uint64_t(count) * (wide ? 2 : 1) > t.Remaining())
      throw ESkipRecord("text beyond the record");
    std::u16string text(count, u'\0');
    for (char16_t& c : text) c = wide ? t.UInt16() : t.UInt8();
    p.Text(x, y, text, true);
    break;
  }
  default:
    break; // records without a drawing effect here
  }
}

} // namespace dtp::metafile
