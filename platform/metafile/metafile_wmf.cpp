// WMF records: 16-bit parameters, stored last-parameter-first, read through a
// bounds-checked reader and handed to the player. The window maps onto the box.

#include "platform/metafile/metafile_player.h"
#include "platform/metafile/metafile_records.h"

namespace dtp::metafile {

namespace {

// A region object: its header, then scans of equal height, each a run of left and right
// pairs between its top and bottom.
TObjectPtr ReadRegion(TByteReader& r) {
  // Each scan gives one rectangle per left and right pair, all sharing the scan's top and bottom:
  // a scan with count 4 adds two rectangles. Reading past the payload raises ESkipRecord, so a
  // cut-short region skips the whole record and no object is stored.
  auto o = std::make_shared<TGdiObject>();
  o->Kind = okRegion;
  r.Skip(10); // chain, object type and count, size
  const uint16_t scans = r.UInt16();
  r.Skip(10); // the largest scan, the bounds
  for (uint16_t i = 0; i < scans; ++i) {
    const uint16_t count = r.UInt16();
    const double top = r.Int16(), bottom = r.Int16();
    for (uint16_t j = 0; j + 1 < count; j += 2) {
      const double left = r.Int16(), right = r.Int16();
      o->RegionRects.insert(o->RegionRects.end(), {left, top, right, bottom});
    }
    if (count % 2) r.Skip(2);
    r.Skip(2); // the count once more
  }
  return o;
}

TColor Color(uint32_t v) {
  // Keeps the low three bytes and drops the top one: 0x02FF0000 becomes 0x00FF0000.
  return static_cast<TColor>(v & 0x00FFFFFFu);
}

std::vector<TFloatPoint> Points(TByteReader& r, uint64_t count) {
  // Each point takes four bytes (two 16-bit values). Checking before the allocation keeps a large
  // count from building a vector the payload cannot fill. count * 4 cannot overflow, since counts
  // come from 16-bit words or a sum of them.
  if (count * 4 > r.Remaining()) throw ESkipRecord("points beyond the record");
  std::vector<TFloatPoint> pts(static_cast<size_t>(count));
  // Inside a point list x comes before y, unlike the single-point records below.
  for (TFloatPoint& p : pts) p.X = r.Int16(), p.Y = r.Int16();
  return pts;
}

// Latin-1 bytes as UTF-16 (the code page of the font is not looked at).
std::u16string Latin1(std::span<const uint8_t> bytes) {
  std::u16string s;
  // Each byte becomes the UTF-16 unit of the same value, so 0xE9 gives U+00E9.
  for (uint8_t b : bytes) s.push_back(b);
  return s;
}

void CreateFont(TPlayer& p, TByteReader& r) {
  auto o = std::make_shared<TGdiObject>();
  o->Kind = okFont;
  // The skipped words after the height and after the escapement are not looked at.
  o->FontHeight = r.Int16();
  r.Skip(2);
  o->Escapement = r.Int16();
  r.Skip(2);
  const int16_t weight = r.Int16();
  const uint8_t italic = r.UInt8(), underline = r.UInt8(), strike = r.UInt8();
  // Five more bytes come before the face name. The name ends at a NUL, at the end of the payload,
  // or after 32 characters, whichever comes first.
  r.Skip(5);
  while (r.Remaining() > 0) {
    const char c = static_cast<char>(r.UInt8());
    if (c == 0) break;
    o->Face.push_back(c);
    if (o->Face.size() == 32) break;
  }
  // A weight of 600 or more counts as bold: 700 is bold, 400 is not.
  o->FontStyle = static_cast<uint8_t>((weight >= 600 ? fsBold : 0) | (italic ? fsItalic : 0) |
                                      (underline ? fsUnderline : 0) | (strike ? fsStrikeout : 0));
  // Every create record must take a slot, because later records name objects by the slot StoreFree
  // chose.
  p.StoreFree(std::move(o));
}

} // namespace

void PlayWmfRecord(TPlayer& p, const TRecord& rec) {
  // Every read below goes through this reader, so a payload shorter than its record needs ends in
  // ESkipRecord instead of reading on.
  TByteReader r = RecordReader(rec.Payload);
  // Rectangles come as bottom, right, top, left.
  const auto rect = [&](auto draw) {
    // Records with extra parameters read them first (see META_ROUNDRECT and the arcs) and call
    // rect last, because parameters are stored last-first.
    const double b = r.Int16(), rr = r.Int16(), t = r.Int16(), l = r.Int16();
    draw(l, t, rr, b);
  };
  switch (rec.Type) {
  case META_SETBKCOLOR:
    p.Dc.BkColor = Color(r.UInt32());
    break;
  case META_SETBKMODE:
    p.Dc.BkMode = r.UInt16();
    break;
  case META_SETPOLYFILLMODE:
    // Any value other than WINDING selects the alternate rule.
    p.Dc.FillMode = r.UInt16() == WINDING ? pfWinding : pfAlternate;
    break;
  case META_SETROP2:
    p.Dc.Rop2 = r.UInt16();
    break;
  case META_SETTEXTCOLOR:
    p.Dc.TextColor = Color(r.UInt32());
    break;
  case META_SETTEXTALIGN:
    p.Dc.TextAlign = r.UInt16();
    break;
  case META_SETWINDOWORG: {
    // y is read before x because the parameters are stored last-first. The same holds for every
    // single-point record below.
    const double y = r.Int16(), x = r.Int16();
    p.Dc.WinOrgX = x, p.Dc.WinOrgY = y;
    break;
  }
  case META_OFFSETWINDOWORG: {
    const double y = r.Int16(), x = r.Int16();
    p.Dc.WinOrgX += x, p.Dc.WinOrgY += y;
    break;
  }
  case META_SETWINDOWEXT: {
    const double y = r.Int16(), x = r.Int16();
    // A zero extent is refused, so the earlier extent stays in force.
    if (x == 0 || y == 0) throw ESkipRecord("empty extent");
    p.Dc.WinExtX = x, p.Dc.WinExtY = y;
    break;
  }
  case META_SCALEWINDOWEXT: {
    const double yd = r.Int16(), yn = r.Int16(), xd = r.Int16(), xn = r.Int16();
    if (yd == 0 || yn == 0 || xd == 0 || xn == 0) throw ESkipRecord("bad scale");
    // Example: an extent of 1000 with xn = 1 and xd = 2 becomes 500. A zero numerator or
    // denominator is refused above, so the extent never becomes zero or infinite.
    p.Dc.WinExtX = p.Dc.WinExtX * xn / xd, p.Dc.WinExtY = p.Dc.WinExtY * yn / yd;
    break;
  }
  case META_SETMAPMODE:
    p.Dc.MapMode = r.UInt16();
    break;
  case META_SETVIEWPORTORG: {
    const double y = r.Int16(), x = r.Int16();
    p.Dc.VpOrgX = x, p.Dc.VpOrgY = y;
    break;
  }
  case META_OFFSETVIEWPORTORG: {
    const double y = r.Int16(), x = r.Int16();
    p.Dc.VpOrgX += x, p.Dc.VpOrgY += y;
    break;
  }
  case META_SETVIEWPORTEXT: {
    const double y = r.Int16(), x = r.Int16();
    if (x == 0 || y == 0) throw ESkipRecord("empty extent");
    p.Dc.VpExtX = x, p.Dc.VpExtY = y;
    break;
  }
  case META_SCALEVIEWPORTEXT: {
    const double yd = r.Int16(), yn = r.Int16(), xd = r.Int16(), xn = r.Int16();
    if (yd == 0 || yn == 0 || xd == 0 || xn == 0) throw ESkipRecord("bad scale");
    p.Dc.VpExtX = p.Dc.VpExtX * xn / xd, p.Dc.VpExtY = p.Dc.VpExtY * yn / yd;
    break;
  }
  case META_MOVETO: {
    const double y = r.Int16(), x = r.Int16();
    p.MoveTo(x, y);
    break;
  }
  case META_LINETO: {
    const double y = r.Int16(), x = r.Int16();
    p.LineTo(x, y);
    break;
  }
  case META_EXCLUDECLIPRECT:
    rect([&](double l, double t, double rr, double b) { p.ExcludeClip(l, t, rr, b); });
    break;
  case META_INTERSECTCLIPRECT:
    rect([&](double l, double t, double rr, double b) { p.IntersectClip(l, t, rr, b); });
    break;
  case META_ELLIPSE:
    rect([&](double l, double t, double rr, double b) { p.Ellipse(l, t, rr, b); });
    break;
  case META_RECTANGLE:
    rect([&](double l, double t, double rr, double b) { p.Rectangle(l, t, rr, b); });
    break;
  case META_ROUNDRECT: {
    const double h = r.Int16(), w = r.Int16();
    rect([&](double l, double t, double rr, double b) { p.RoundRect(l, t, rr, b, w, h); });
    break;
  }
  case META_ARC:
  case META_CHORD:
  case META_PIE: {
    const double ye = r.Int16(), xe = r.Int16(), ys = r.Int16(), xs = r.Int16();
    // Only kinds 0 to 2 come from WMF. Kind 3 belongs to ArcLike's other callers.
    const int kind = rec.Type == META_ARC ? 0 : rec.Type == META_CHORD ? 1 : 2;
    rect([&](double l, double t, double rr, double b) {
      p.ArcLike(kind, l, t, rr, b, xs, ys, xe, ye);
    });
    break;
  }
  case META_SAVEDC:
    p.SaveDC();
    break;
  case META_RESTOREDC:
    // The signed value is passed on as read. RestoreDC decides what it means.
    p.RestoreDC(r.Int16());
    break;
  case META_POLYGON:
  case META_POLYLINE: {
    // The first word is the point count; the points follow it.
    const std::vector<TFloatPoint> pts = Points(r, r.UInt16());
    p.Poly(pts, rec.Type == META_POLYGON, false);
    break;
  }
  case META_POLYPOLYGON: {
    const uint16_t n = r.UInt16();
    std::vector<uint32_t> counts(n);
    uint64_t total = 0;
    // Each count is stored and added to total. The sum of up to 65535 counts fits in 64 bits, and
    // Points then checks it against the bytes left.
    for (uint32_t& c : counts) total += (c = r.UInt16());
    const std::vector<TFloatPoint> pts = Points(r, total);
    p.PolyPoly(pts, counts, true);
    break;
  }
  case META_SELECTOBJECT: {
    const uint16_t index = r.UInt16();
    // The index and null checks come before Kind is read. A region object becomes the clip;
    // everything else, including an index with no object, goes to Select.
    if (index < p.Objects.size() && p.Objects[index] && p.Objects[index]->Kind == okRegion)
      p.SelectClipRegion(index);
    else
      p.Select(index);
    break;
  }
  case META_DELETEOBJECT:
    p.Delete(r.UInt16());
    break;
  case META_CREATEPENINDIRECT: {
    auto o = std::make_shared<TGdiObject>();
    o->Kind = okPen;
    o->PenStyle = r.UInt16();
    // The width is kept without its sign. The word after it is read and dropped.
    o->PenWidth = std::abs(r.Int16());
    r.Int16();
    o->Color = Color(r.UInt32());
    p.StoreFree(std::move(o));
    break;
  }
  case META_CREATEBRUSHINDIRECT: {
    auto o = std::make_shared<TGdiObject>();
    o->Kind = okBrush;
    o->BrushStyle = r.UInt16();
    o->Color = Color(r.UInt32());
    o->Hatch = r.UInt16();
    // Styles above BS_HATCHED need a picture this record does not carry, so they draw as solid
    // mid-grey.
    if (o->BrushStyle > BS_HATCHED) // patterns without a picture
      o->BrushStyle = BS_SOLID, o->Color = 0x808080;
    p.StoreFree(std::move(o));
    break;
  }
  case META_DIBCREATEPATTERNBRUSH: {
    r.UInt16();
    r.UInt16();
    auto o = std::make_shared<TGdiObject>();
    o->Kind = okBrush;
    o->BrushStyle = BS_DIBPATTERN;
    // The packed DIB starts after the two words read above. If it cannot be decoded, the brush
    // falls back to solid grey.
    o->Pattern = p.PackedPicture(rec.Payload.subspan(r.Position()));
    if (!o->Pattern) o->BrushStyle = BS_SOLID, o->Color = 0x808080;
    p.StoreFree(std::move(o));
    break;
  }
  case META_CREATEFONTINDIRECT:
    CreateFont(p, r);
    break;
  case META_CREATEPALETTE:
  case META_CREATEPATTERNBRUSH: // a device-dependent bitmap
    // A placeholder that only fills a slot, so later object indices stay in step.
    p.StoreFree(std::make_shared<TGdiObject>());
    break;
  case META_CREATEREGION:
    p.StoreFree(ReadRegion(r));
    break;
  case META_SELECTCLIPREGION:
    p.SelectClipRegion(r.UInt16());
    break;
  case META_OFFSETCLIPRGN: {
    const double y = r.Int16(), x = r.Int16();
    p.OffsetClip(x, y);
    break;
  }
  case META_FILLREGION:
  case META_FRAMEREGION: {
    const uint16_t region = r.UInt16(), brushIndex = r.UInt16();
    const TObjectPtr brush = p.Object(brushIndex);
    // Object already skips the record when nothing is at the index. This line also refuses an
    // object of another kind.
    if (brush->Kind != okBrush) throw ESkipRecord("not a brush");
    if (rec.Type == META_FILLREGION) {
      p.FillRegion(p.RegionAt(region), false, brush.get());
    } else {
      // The stroke's height and width come after the two indices.
      const double h = r.Int16(), w = r.Int16();
      p.FrameRegion(p.RegionAt(region), false, *brush, w, h);
    }
    break;
  }
  case META_PAINTREGION:
    p.FillRegion(p.RegionAt(r.UInt16()), false, nullptr);
    break;
  case META_INVERTREGION:
    p.InvertRegion(p.RegionAt(r.UInt16()), false);
    break;
  case META_TEXTOUT: {
    const uint16_t n = r.UInt16();
    // The string is padded to a whole word: with n = 5, five bytes are read and one is skipped.
    const std::u16string text = Latin1(r.Span(n));
    r.Skip(n % 2);
    const double y = r.Int16(), x = r.Int16();
    p.Text(x, y, text, false);
    break;
  }
  case META_EXTTEXTOUT: {
    const double y = r.Int16(), x = r.Int16();
    const uint16_t n = r.UInt16(), options = r.UInt16();
    double box[4] = {};
    // Without either option the rectangle is absent and box stays zero. BoxedText does not use it
    // then.
    if (options & (ETO_OPAQUE | ETO_CLIPPED)) // the rectangle: left, top, right, bottom
      for (double& v : box) v = r.Int16();
    const std::u16string text = Latin1(r.Span(n));
    // The padding is skipped only if it is present, so a record that ends right after odd-length
    // text is still read.
    r.Skip(std::min<size_t>(n % 2, r.Remaining()));
    // The advances of the characters, when the record has them.
    std::vector<double> spacing;
    // Advances are used only when all n of them are present. Otherwise the font's own advances
    // place the text.
    if (r.Remaining() >= size_t(n) * 2)
      for (uint16_t i = 0; i < n; ++i) spacing.push_back(r.Int16());
    p.BoxedText(x, y, text, false, spacing, options, box);
    break;
  }
  case META_PATBLT: {
    const uint32_t rop = r.UInt32();
    const double h = r.Int16(), w = r.Int16(), y = r.Int16(), x = r.Int16();
    p.Blit(x, y, w, h, nullptr, rop);
    break;
  }
  case META_DIBBITBLT:
  case META_DIBSTRETCHBLT:
  case META_STRETCHDIB: {
    const uint32_t rop = r.UInt32();
    if (rec.Type == META_STRETCHDIB) r.UInt16(); // colour usage
    // The source rectangle: its origin for BitBlt (whose size is the destination's in
    // pixels of the device, unknown here: the whole picture is drawn), height, width and
    // origin for the stretching records.
    int32_t sx = 0, sy = 0, sw = 0, sh = 0;
    if (rec.Type == META_DIBBITBLT)
      sy = r.Int16(), sx = r.Int16();
    else
      sh = r.Int16(), sw = r.Int16(), sy = r.Int16(), sx = r.Int16();
    // The destination is four words (8 bytes), 10 with the reserved word. Anything longer than 10
    // bytes means a DIB follows the destination. Example: 10 bytes left means no picture, so the
    // reserved word is skipped; 8 left means nothing is skipped.
    std::span<const uint8_t> rest = rec.Payload.subspan(r.Position());
    // Without a picture the records carry a reserved word before the destination.
    const bool picture = rest.size() > 10;
    if (!picture && rest.size() == 10) r.Skip(2);
    const double h = r.Int16(), w = r.Int16(), y = r.Int16(), x = r.Int16();
    std::shared_ptr<TBitmap32> bmp;
    if (picture) {
      const std::span<const uint8_t> dib = rec.Payload.subspan(r.Position());
      bmp = p.PackedPicture(dib);
      // StretchDIB counts the source's rows as the DIB stores them, the blits from the top.
      if (bmp && rec.Type != META_DIBBITBLT)
        bmp = SourcePart(std::move(bmp), sx, sy, sw, sh,
                         rec.Type == META_STRETCHDIB && DibBottomUp(dib));
    }
    // bmp is null when the record has no picture, the DIB cannot be decoded, or the source part is
    // empty. Blit receives that null.
    p.Blit(x, y, w, h, bmp.get(), rop);
    break;
  }
  default:
    break; // records without a drawing effect here
  }
}

} // namespace dtp::metafile
