#pragma once
// A shape that carries an ordered chain of bitmap effects, run over its cache after it has
// painted; the base of every visible kind. The group is an effect shape whose picture is
// its children.

#include <memory>
#include <string>
#include <vector>

#include "engine/model/shape.h"
#include "engine/model/vector_paths.h"

namespace dtp {

class TdtpEffect;

class TdtpEffectShape : public TdtpShape {
public:
  TdtpEffectShape();
  ~TdtpEffectShape() override;

  static std::string StaticClassName() { return "TdtpEffectShape"; }
  std::string ClassName() const override { return StaticClassName(); }

  int EffectCount() const { return static_cast<int>(m_Effects.size()); }
  // Null for an index out of range.
  TdtpEffect* Effects(int i) const;
  int IndexOfEffect(const TdtpEffect* effect) const;
  // Appends; -1 (and nothing changes) for a null effect.
  int AddEffect(std::unique_ptr<TdtpEffect> effect);
  // Inserts at 0 … EffectCount; an index outside that range frees the effect and changes
  // nothing.
  void InsertEffect(int i, std::unique_ptr<TdtpEffect> effect);
  // An index out of range does nothing.
  void DeleteEffect(int i);
  // Files an undo record of kind 3 (added at `index`), 4 (removed from `index`, carrying
  // the effect's state) or 5 (property `name` of effect `index` had `oldValue`). Without a
  // document or with undo and redo recording off, nothing is recorded.
  void RecordEffectUndo(TdtpCommandKind kind, const TdtpEffect* effect, const std::string& oldValue,
                        const std::string& name, int index);
  // During one chain run, until the last effect reading it has run: the shape's picture
  // before the first effect (Source -1).
  const TBitmap32* UnprocessedCopy() const { return m_UnprocessedCopy.get(); }
  // The contour effects that frame the shape follow, `grow` mm outside the shape's own
  // outline (millimetres, shape frame; `scale` pixels per mm sets how finely curves are
  // cut). False, and nothing appended, for a shape whose outline is its box.
  virtual bool AddOutlinePath(TFloatPath& /*path*/, float /*grow*/, float /*scale*/) const {
    return false;
  }

  // Tells every effect again who owns it, so effects that keep resources reach the new
  // document's container.
  void SetDocument(TdtpDocument* doc) override;
  void GetResourceNames(std::vector<std::string>& list) const override;
  void GetResources(std::vector<TdtpResource*>& list) const override;
  bool HasBitmapEffects() const override;
  void PostProcess(TBitmap32& bitmap, const TDeviceContext& context) override;
  void AdjustMargins(float& left, float& top, float& bottom, float& right) const override;
  void Clear() override;
  void LoadFromXml(xml::TXmlNode node) override;
  void SaveToXml(xml::TXmlNode node) const override;
  bool ExecuteCommand(const TdtpCommand& command) override;

private:
  void FreeUnprocessedCopy();
  std::vector<std::unique_ptr<TdtpEffect>> m_Effects;
  std::unique_ptr<TBitmap32> m_UnprocessedCopy;
};

// An effect shape whose picture is its children; it resizes them through their anchors.
class TdtpGroupShape : public TdtpEffectShape {
public:
  static std::string StaticClassName() { return "TdtpGroupShape"; }
  std::string ClassName() const override { return StaticClassName(); }
};

} // namespace dtp
