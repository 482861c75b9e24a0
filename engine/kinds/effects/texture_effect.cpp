#include "engine/kinds/effects/texture_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/model/document.h"
#include "engine/model/effect_shape.h"
#include "engine/persistence/locked_bitmap.h"
#include "platform/core/limits.h"
#include "platform/raster/resample.h"

namespace dtp {

TdtpTextureEffect::TdtpTextureEffect() : m_Texture(std::make_unique<TdtpBitmapResource>()) {
  // A new, changed or cleared picture: the next render shows it (and reports a picture
  // that does not decode once more).
  m_Texture->OnObjectChange = [this](TdtpResource*) {
    m_ErrorReported = false;
    Changed();
  };
}

TdtpTextureEffect::~TdtpTextureEffect() {
  m_Texture->OnObjectChange = nullptr;
}

TdtpBitmapResource& TdtpTextureEffect::Texture() const {
  return *m_Texture;
}

void TdtpTextureEffect::AttachDocument() const {
  TdtpDocument* doc = m_Shape ? m_Shape->Document() : nullptr;
  if (m_Texture->Document() != doc) m_Texture->SetDocument(doc);
}

void TdtpTextureEffect::SetShape(TdtpEffectShape* shape) {
  TdtpReplacementEffect::SetShape(shape);
  AttachDocument();
}

void TdtpTextureEffect::GetResources(std::vector<TdtpResource*>& list) const {
  AttachDocument();
  list.push_back(m_Texture.get());
}

void TdtpTextureEffect::GetResourceNames(std::vector<std::string>& list) const {
  AttachDocument();
  // An archive texture whose part is not written yet gets it now: the names are what undo
  // records and copies carry, and a part without a name would be lost with the effect.
  if (m_Texture->Storage() == rsArchive) m_Texture->FlushData();
  m_Texture->GetResourceNames(list);
}

void TdtpTextureEffect::SetOffsetX(float value) {
  if (value == m_OffsetX) return;
  m_OffsetX = value;
  Changed();
}

void TdtpTextureEffect::SetOffsetY(float value) {
  if (value == m_OffsetY) return;
  m_OffsetY = value;
  Changed();
}

void TdtpTextureEffect::SetRenderDpm(float value) {
  if (value == m_RenderDpm) return;
  m_RenderDpm = value;
  Changed();
}

void TdtpTextureEffect::SetTiled(bool value) {
  if (value == Tiled()) return;
  SetFit(value ? TPictureFit::Tile : TPictureFit::Stretch);
}

void TdtpTextureEffect::SetFit(TPictureFit value) {
  if (value == m_Fit) return;
  m_Fit = value;
  Changed();
}

void TdtpTextureEffect::LoadFromXml(xml::TXmlNode node) {
  TdtpReplacementEffect::LoadFromXml(node);
  m_OffsetX = static_cast<float>(node.ReadFloat("OffsetX", 0));
  m_OffsetY = static_cast<float>(node.ReadFloat("OffsetY", 0));
  m_RenderDpm = static_cast<float>(node.ReadFloat("RenderDpm", 0));
  const TPictureFit flag = node.ReadBool("Tiled", false) ? TPictureFit::Tile : TPictureFit::Stretch;
  m_Fit = PictureFitOf(node.ReadInteger("Fit", static_cast<int64_t>(flag)), flag);
  AttachDocument();
  ReadPictureElement(node.FindChild("Texture"), *m_Texture, [this](const std::string& message) {
    if (m_Shape) m_Shape->ReportError(message);
  });
}

void TdtpTextureEffect::Assign(const TdtpEffect& source) {
  if (&source == this) return;
  TdtpReplacementEffect::Assign(source);
  if (const auto* texture = dynamic_cast<const TdtpTextureEffect*>(&source))
    m_Texture->Assign(texture->Texture());
}

void TdtpTextureEffect::SaveToXml(xml::TXmlNode node) const {
  TdtpReplacementEffect::SaveToXml(node);
  node.WriteFloat("OffsetX", m_OffsetX, 0);
  node.WriteFloat("OffsetY", m_OffsetY, 0);
  node.WriteFloat("RenderDpm", m_RenderDpm, 0);
  // The flag as before; a fit it cannot say follows it (a reader without it stretches).
  const bool tiled = Tiled();
  node.WriteBool("Tiled", tiled, false);
  node.WriteInteger("Fit", static_cast<int64_t>(m_Fit),
                    static_cast<int64_t>(tiled ? TPictureFit::Tile : TPictureFit::Stretch));
  AttachDocument();
  m_Texture->SaveToXml(node.AddChild("Texture"));
}

namespace {

// nint(v) as a tile size; 0 when it is not a usable size.
int TileSide(double v) {
  if (!std::isfinite(v)) return 0;
  const double n = std::nearbyint(v);
  return n >= 1 && n <= static_cast<double>(limits::kMaxPictureSide) ? static_cast<int>(n) : 0;
}

// The tiling origin −nint(v), raised by the tile size until it is not negative; -1 when v
// is not a number.
int TileOrigin(double v, int tile) {
  if (!std::isfinite(v)) return -1;
  double o = std::fmod(-std::nearbyint(v), static_cast<double>(tile));
  if (o < 0) o += tile;
  return static_cast<int>(o);
}

} // namespace

void TdtpTextureEffect::Apply(TBitmap32& bitmap, const TDeviceContext& context) {
  if (!m_Shape) return;
  const TReplaceTarget target = ReplaceTarget(bitmap);
  if (!target.Valid()) return;
  AttachDocument();

  TBitmap32 tile;
  int x0 = 0, y0 = 0;
  {
    TLockedBitmap picture;
    try {
      picture = TLockedBitmap(m_Texture.get());
    } catch (const std::exception& e) {
      if (!m_ErrorReported) {
        m_ErrorReported = true;
        m_Shape->ReportError(e.what());
      }
      return;
    }
    if (!picture || picture->Empty()) return;
    const double d = context.ScreenDpm;
    const bool tiled = Tiled();
    int tw = 0, th = 0;
    if (tiled) {
      tw = TileSide(picture->Width() * d / m_RenderDpm);
      th = TileSide(picture->Height() * d / m_RenderDpm);
    } else {
      tw = TileSide(m_Shape->DocWidth() * d);
      th = TileSide(m_Shape->DocHeight() * d);
    }
    // A picture scaled below one pixel shows nothing; one beyond a picture's size cannot
    // be made.
    if (tw == 0 || th == 0 || int64_t(tw) * th > limits::kMaxPicturePixels) return;
    const double ox = tiled ? double(m_Shape->CurbLeft()) + m_OffsetX : m_Shape->CurbLeft();
    const double oy = tiled ? double(m_Shape->CurbTop()) + m_OffsetY : m_Shape->CurbTop();
    x0 = TileOrigin(ox * d, tw);
    y0 = TileOrigin(oy * d, th);
    if (x0 < 0 || y0 < 0) return;
    tile.SetSize(tw, th);
    // One copy over the shape is mapped as its fit says (a covering one centred); what it
    // leaves of the tile stays transparent.
    const int pw = picture->Width(), ph = picture->Height();
    const TPictureFitRects rects =
        PictureFitRects(m_Fit, pw, ph, {0, 0, static_cast<float>(tw), static_cast<float>(th)});
    if (rects.Empty()) return;
    if (m_Fit == TPictureFit::Fit) tile.Clear(0);
    StretchTransfer(tile, PixelRect(WholePictureDest(rects, pw, ph)), PixelRect(rects.Dest),
                    *picture, picture->BoundsRect(), context.Quality, dmOpaque, cmBlend, 255);
  }

  const int tw = tile.Width(), th = tile.Height();
  for (int y = 0; y < target.Height; ++y) {
    const TColor32* line = tile.ScanLine((y + y0) % th);
    int sx = x0;
    for (int x = 0; x < target.Width;) {
      const int run = std::min(target.Width - x, tw - sx);
      WriteFill(target, y, x, line + sx, run);
      x += run;
      sx = 0;
    }
  }
}

} // namespace dtp
