/*
 * Hosts a metafile in a shape. The shape owns a plain resource whose OnLoadObject decodes the
 * stored bytes into a TMetafileObject; OnChange sizes a still-unsized shape to the metafile's
 * exact frame, and OnObjectChange drops the cache. PaintCanvas holds the resource lock while the
 * metafile plays its records into the device box, optionally through a hook that forces the
 * shape's pen and brush. The pen, brush, pattern and override setters free the cache and report a
 * change without recording undo. XML load and save translate pen and brush values through the
 * window system numbering helpers.
 */
#include "engine/kinds/picture/metafile_shape.h"

#include <vector>

#include "engine/kinds/picture/bitmap_shape.h"
#include "engine/model/document.h"
#include "engine/persistence/xml_bitmap.h"

namespace dtp {

namespace {

// The window system's pen modes: black, white, nop, not, copy (4), …, xor (14), not-xor.
constexpr int kFilePenCopy = 4;
constexpr int kFilePenXor = 14;
// The window system's brush styles in their stored order.
constexpr TBrushStyle kFileBrushStyles[] = {bsSolid,     bsClear,     bsHorizontal, bsVertical,
                                            bsFDiagonal, bsBDiagonal, bsCross,      bsDiagCross};

// Decodes the resource's bytes; a file that is no metafile raises the reader's error and
// leaves no object.
void LoadMetafileObject(TdtpResource* resource, std::unique_ptr<TResourceObject>& object) {
  // The whole stream is read from position 0. Empty data skips Read and hands Load an empty
  // vector.
  TMapStream& data = resource->Data();
  std::vector<uint8_t> bytes(static_cast<size_t>(data.Size()));
  data.SetPosition(0);
  if (!bytes.empty()) data.Read(bytes.data(), bytes.size());
  auto decoded = std::make_unique<TMetafileObject>();
  // If Load throws, object is never assigned.
  decoded->Metafile = TMetafile::Load(bytes);
  object = std::move(decoded);
}

} // namespace

int PenModeToFile(TPenMode mode) {
  // Only xor survives the round trip; every other mode is written as copy.
  return mode == pmXor ? kFilePenXor : kFilePenCopy;
}

TPenMode PenModeFromFile(int64_t value) {
  return value == kFilePenXor ? pmXor : pmCopy;
}

TPenStyle PenStyleFromFile(int64_t value) {
  // The range test relies on the pen style enum running from psSolid to psClear.
  return value >= psSolid && value <= psClear ? static_cast<TPenStyle>(value) : psSolid;
}

int BrushStyleToFile(TBrushStyle style) {
  // Returns the style's index in the table, so bsCross gives 6. A style not in the table is
  // written as 0, which reads back as bsSolid.
  for (int i = 0; i < 8; ++i)
    if (kFileBrushStyles[i] == style) return i;
  return 0;
}

TBrushStyle BrushStyleFromFile(int64_t value) {
  return value >= 0 && value < 8 ? kFileBrushStyles[value] : bsSolid;
}

TdtpExposedMetafile::TdtpExposedMetafile() : m_Image(std::make_unique<TdtpResource>()) {
  m_InsertCursor = crInsertPicture;
  // Decoding is delegated to LoadMetafileObject whenever the resource needs its object.
  m_Image->OnLoadObject = LoadMetafileObject;
  m_Image->OnChange = [this](TdtpResource*) { MetafileLoaded(); };
  m_Image->OnObjectChange = [this](TdtpResource*) { PictureChanged(); };
}

TdtpExposedMetafile::~TdtpExposedMetafile() {
  m_Image->OnChange = nullptr;
  m_Image->OnObjectChange = nullptr;
}

// const so the const accessors and save paths can reattach the document.
void TdtpExposedMetafile::AttachDocument() const {
  if (m_Image->Document() != m_Document) m_Image->SetDocument(m_Document);
}

const TMetafile* TdtpExposedMetafile::Metafile() const {
  AttachDocument();
  try {
    // GetObject may throw while decoding, which is caught below. dynamic_cast gives null for any
    // other object type.
    const auto* object = dynamic_cast<TMetafileObject*>(m_Image->GetObject());
    return object ? object->Metafile.get() : nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
}

void TdtpExposedMetafile::PictureChanged() {
  FreeCache();
  Rebuild();
}

void TdtpExposedMetafile::MetafileLoaded() {
  // Only a shape with both sizes zero takes the metafile's size; a shape already sized keeps it on
  // reload.
  if (m_DocWidth != 0 || m_DocHeight != 0) return;
  // The lock keeps the returned pointer valid while the size is read.
  TResourceLock lock(*m_Image);
  const TMetafile* metafile = Metafile();
  if (!metafile) return;
  // The frame's own size, not whole pixels: rounding would squash the aspect of a small
  // picture.
  SetBounds(m_DocLeft, m_DocTop, static_cast<float>(metafile->ExactWidth() / kPictureDotsPerMm),
            static_cast<float>(metafile->ExactHeight() / kPictureDotsPerMm));
  LockAspect();
}

void TdtpExposedMetafile::PaintCanvas(TCanvas& canvas, const TDeviceContext& /*context*/) {
  const TRect box{DeviceLeft(), DeviceTop(), DeviceRight(), DeviceBottom()};
  // Held for the whole playback so the resource thread cannot drop the metafile.
  TResourceLock lock(*m_Image);
  const TMetafile* metafile = Metafile();
  if (!metafile) return;
  // The flags are copied into the hook so it stays consistent for the whole playback.
  const bool pen = m_OverridePen, brush = m_OverrideBrush;
  TMetafile::TRecordHook hook;
  // Without either override no hook is passed and the records keep their own pen and brush.
  if (pen || brush)
    hook = [this, pen, brush](TCanvas& c, uint32_t /*recordType*/) {
      if (pen) c.Pen = m_Pen;
      if (brush) c.Brush = m_Brush;
    };
  try {
    metafile->Play(canvas, box, hook);
  } catch (const EMetafileError& e) {
    // A picture that would take too long to draw stops where its work budget ran out; the
    // page around it still draws.
    ReportError(e.what());
  }
}

void TdtpExposedMetafile::SetPen(const TPen& pen) {
  // Only colour, width, style and mode are compared.
  if (pen.Color == m_Pen.Color && pen.Width == m_Pen.Width && pen.Style == m_Pen.Style &&
      pen.Mode == m_Pen.Mode)
    return;
  m_Pen = pen;
  FreeCache();
  InvalidateCache();
  Invalidate();
  Changed();
}

void TdtpExposedMetafile::SetBrush(const TBrush& brush) {
  if (brush.Color == m_Brush.Color && brush.Style == m_Brush.Style) return;
  // The argument's Bitmap is ignored; the pattern is changed only through SetBrushBitmap.
  m_Brush.Color = brush.Color;
  m_Brush.Style = brush.Style;
  FreeCache();
  InvalidateCache();
  Invalidate();
  Changed();
}

void TdtpExposedMetafile::SetBrushBitmap(const TBitmap32* bitmap) {
  // Null on both sides is a no-op. Any non-null pattern is copied again, even if identical.
  if (!bitmap && !m_BrushBitmap) return;
  m_BrushBitmap = bitmap ? std::make_unique<TBitmap32>(*bitmap) : nullptr;
  // Brush.Bitmap must follow m_BrushBitmap whenever it is replaced, or it would point at freed
  // pixels.
  m_Brush.Bitmap = m_BrushBitmap.get();
  FreeCache();
  InvalidateCache();
  Invalidate();
  Changed();
}

void TdtpExposedMetafile::SetOverrideBrush(bool value) {
  if (value == m_OverrideBrush) return;
  m_OverrideBrush = value;
  FreeCache();
  InvalidateCache();
  Invalidate();
  Changed();
}

void TdtpExposedMetafile::SetOverridePen(bool value) {
  if (value == m_OverridePen) return;
  m_OverridePen = value;
  FreeCache();
  InvalidateCache();
  Invalidate();
  Changed();
}

void TdtpExposedMetafile::GetResources(std::vector<TdtpResource*>& list) const {
  TdtpEffectShape::GetResources(list);
  AttachDocument();
  list.push_back(m_Image.get());
}

void TdtpExposedMetafile::GetResourceNames(std::vector<std::string>& list) const {
  TdtpEffectShape::GetResourceNames(list);
  AttachDocument();
  if (m_Image->Storage() == rsArchive) m_Image->FlushData();
  m_Image->GetResourceNames(list);
}

void TdtpExposedMetafile::LoadFromXml(xml::TXmlNode node) {
  TdtpEffectShape::LoadFromXml(node);
  AttachDocument();
  try {
    if (const xml::TXmlNode image = node.FindChild("Image"))
      m_Image->LoadFromXml(image);
    else
      m_Image->Clear();
  } catch (const std::exception& e) {
    // The metafile cannot be read: the shape loads without it.
    m_Image->Clear();
    ReportError(e.what());
  }

  SetOverridePen(node.ReadBool("OverridePen", false));
  TPen pen;
  // The pen is read only when the override is on; otherwise it resets to a default TPen.
  if (m_OverridePen) {
    if (const xml::TXmlNode p = node.FindChild("Pen")) {
      pen.Color = p.ReadColor("Color", clBlack);
      pen.Mode = PenModeFromFile(p.ReadInteger("Mode", kFilePenCopy));
      pen.Style = PenStyleFromFile(p.ReadInteger("Style", psSolid));
      pen.Width = static_cast<int>(p.ReadInteger("Width", 1));
    }
  }
  m_Pen = pen;

  SetOverrideBrush(node.ReadBool("OverrideBrush", false));
  TBrush brush;
  std::unique_ptr<TBitmap32> pattern;
  if (m_OverrideBrush) {
    if (const xml::TXmlNode b = node.FindChild("Brush")) {
      brush.Color = b.ReadColor("Color", clWhite);
      brush.Style = BrushStyleFromFile(b.ReadInteger("Style", 0));
    }
    try {
      // A pattern that cannot be read is reported and dropped, and the rest of the shape still
      // loads.
      ReadXmlBitmap(node, "BrushBitmap", pattern);
    } catch (const std::exception& e) {
      pattern.reset();
      ReportError(e.what());
    }
  }
  // Fields are assigned directly rather than through the setters, with one InvalidateCache at the
  // end.
  m_Brush.Color = brush.Color;
  m_Brush.Style = brush.Style;
  m_BrushBitmap = std::move(pattern);
  m_Brush.Bitmap = m_BrushBitmap.get();
  InvalidateCache();
}

void TdtpExposedMetafile::SaveToXml(xml::TXmlNode node) const {
  TdtpEffectShape::SaveToXml(node);
  AttachDocument();
  m_Image->SaveToXml(node.AddChild("Image"));
  // The values inside Pen and Brush are always written: a reader fills gaps with its own
  // defaults, which need not be the shape's.
  const auto always = [](xml::TXmlNode e, const char* name, int64_t v) {
    // Passing v + 1 as the default guarantees the value never equals it, so it is always written;
    // the colours use the complement the same way.
    e.WriteInteger(name, v, v + 1);
  };
  node.WriteBool("OverridePen", m_OverridePen, false);
  if (m_OverridePen) {
    xml::TXmlNode p = node.AddChild("Pen");
    p.WriteColor("Color", m_Pen.Color, ~m_Pen.Color);
    always(p, "Mode", PenModeToFile(m_Pen.Mode));
    always(p, "Style", m_Pen.Style);
    always(p, "Width", m_Pen.Width);
  }
  node.WriteBool("OverrideBrush", m_OverrideBrush, false);
  if (m_OverrideBrush) {
    xml::TXmlNode b = node.AddChild("Brush");
    b.WriteColor("Color", m_Brush.Color, ~m_Brush.Color);
    always(b, "Style", BrushStyleToFile(m_Brush.Style));
    // The pattern is written on the shape's node, not inside Brush, where LoadFromXml's
    // ReadXmlBitmap looks for it.
    WriteXmlBitmap(node, "BrushBitmap", m_BrushBitmap.get());
  }
}

} // namespace dtp
