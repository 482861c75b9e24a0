#pragma once
// A bitmap effect: a post-processing step in an effect shape's chain. When the shape builds
// its cache, its effects run in list order, each changing the cache bitmap in place. An
// effect is persistent, can be switched off on its own, and an effect that reads a mask can
// take it from an earlier state of the bitmap (Source).
//
// Writing an effect class
// -----------------------
// - A static StaticClassName() and a ClassName() override; a default constructor giving
//   every field its initial value; registration in engine/engine_classes.cpp only.
// - Setters: compare and return when equal; RecordChange(name, old value text) where the
//   property records undo; InvalidateArea() first when the change alters how far the effect
//   reaches outside the shape; store; Changed(). SetPropertyText must know every property
//   that records undo (own names first, then the base's).
// - LoadFromXml and SaveToXml call the base first, then read or write their own values,
//   each with the default the writer leaves out.
// - Apply works on the shape's cache bitmap at context.ScreenDpm pixels per mm; the shape's
//   top-left corner lies on pixel (ceil(OuterLeft · d), ceil(OuterTop · d)).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/device_context.h"
#include "platform/raster/bitmap32.h"
#include "platform/xml/xml.h"

namespace dtp {

class TdtpEffectShape;
class TdtpResource;

class TdtpEffect {
public:
  TdtpEffect() = default;
  virtual ~TdtpEffect();
  TdtpEffect(const TdtpEffect&) = delete;
  TdtpEffect& operator=(const TdtpEffect&) = delete;

  static std::string StaticClassName() { return "TdtpEffect"; }
  virtual std::string ClassName() const { return StaticClassName(); }

  // --- virtual operations -------------------------------------------------------------
  // Repaints the shape's current area and drops its parents' caches; called before a
  // change that alters how far the effect reaches outside the shape.
  virtual void InvalidateArea();
  // Changes the shape's cache bitmap in place; the base does nothing.
  virtual void Apply(TBitmap32& /*bitmap*/, const TDeviceContext& /*context*/) {}
  // Rebuilds derived data (palettes, tables); runs after every change and every load.
  virtual void Prepare() {}
  virtual void SetShape(TdtpEffectShape* shape) { m_Shape = shape; }
  // Widens the shape's margins (mm) by how far the effect reaches outside it.
  virtual void AdjustMargins(float& /*left*/, float& /*top*/, float& /*bottom*/,
                             float& /*right*/) const {}
  // Sets a property from the text an undo record keeps: the base knows "Source" (decimal)
  // and "Enabled" ("True" is true, every other text false); other names are ignored.
  virtual void SetPropertyText(std::string_view name, std::string_view value);
  // The class name without "Tdtp" and "Effect": "Shadow" for TdtpShadowEffect.
  virtual std::string GetDisplayName() const;
  // Names of the container parts the effect keeps (textures); the base keeps none.
  virtual void GetResourceNames(std::vector<std::string>& /*list*/) const {}
  // The resources the effect keeps (textures); the base keeps none.
  virtual void GetResources(std::vector<TdtpResource*>& /*list*/) const {}
  // A value that is missing or does not parse reads as its default.
  virtual void LoadFromXml(xml::TXmlNode node);
  virtual void SaveToXml(xml::TXmlNode node) const;
  // The shape drops its cache, recomputes its margins and repaints.
  virtual void NotifyShape();

  // --- common operations --------------------------------------------------------------
  // Prepare, NotifyShape, then the shape's own change notification.
  void Changed();
  bool Enabled() const { return m_Enabled; }
  // Records the old value ("0.Enabled"), stores, NotifyShape (no Prepare).
  void SetEnabled(bool value);
  int32_t Source() const { return m_Source; }
  void SetSource(int32_t value);
  // Asks the owning shape to record an undo entry for property `name` of this effect;
  // without a shape nothing is recorded.
  void RecordChange(const std::string& name, const std::string& oldValue);
  // Copies another effect's persisted values through XML; class and chain stay. Effects
  // that own resources override it so that the copy owns its own data.
  virtual void Assign(const TdtpEffect& source);
  // The bytes an undo record of a removed effect keeps: the container parts the effect
  // uses and its XML. LoadState of no bytes does nothing; malformed bytes raise
  // EStreamError (or EXmlError) before the effect changes.
  std::vector<uint8_t> SaveState() const;
  void LoadState(const std::vector<uint8_t>& state);

  TdtpEffectShape* Shape() const { return m_Shape; }
  // This effect's index in its shape's chain, -1 without a shape.
  int IndexInChain() const;

  // The chain runner's per-render state: a snapshot is kept only while a later enabled
  // effect still has to read it.
  bool KeepSnapshot() const { return m_KeepSnapshot; }
  void SetKeepSnapshot(bool v) { m_KeepSnapshot = v; }
  TBitmap32* Snapshot() const { return m_Snapshot.get(); }
  void TakeSnapshot(const TBitmap32& bitmap);
  void FreeSnapshot();

protected:
  // The bitmap a mask-reading effect reads for `Source` during a chain run: the bitmap
  // itself (-2), the shape's unprocessed copy (-1) or effect n's snapshot; null when that
  // does not exist (yet).
  const TBitmap32* SourceBitmap(const TBitmap32& bitmap) const;

  bool m_Enabled = true;
  TdtpEffectShape* m_Shape = nullptr;
  int32_t m_Source = -2;
  bool m_KeepSnapshot = false;
  std::unique_ptr<TBitmap32> m_Snapshot;
};

using TdtpEffectPtr = std::unique_ptr<TdtpEffect>;

// Pixel bytes of the effects' snapshots and unprocessed copies held now, over every chain,
// and the most held at one time since the last reset.
struct TSnapshotCounters {
  int64_t Live = 0;
  int64_t Peak = 0;
};
TSnapshotCounters SnapshotCounters();
void ResetSnapshotPeak();
// Counts a snapshot of `bytes` taken (positive) or freed (negative).
void CountSnapshotBytes(int64_t bytes);

// The effect class registry: a class is its name, a factory and whether the application
// offers it to users.
//
// Safe from any thread: guarded by a reader-writer lock, lookups share it. The engine's
// classes are registered by the first lookup, whichever thread makes it, once for the
// process (class_provider.h); classes registered by hand (tests, hosts) are registered
// before any worker starts. Entries never move or go away.
struct TEffectClassHolder {
  std::string Name;
  std::function<TdtpEffectPtr()> Create;
  bool Public = true;
};

// Appends the class unless a class of that name is listed (the first registration wins).
const TEffectClassHolder* RegisterEffectClass(std::string name,
                                              std::function<TdtpEffectPtr()> create, bool isPublic);
template <class T> const TEffectClassHolder* RegisterEffectClass(bool isPublic = true) {
  return RegisterEffectClass(
      T::StaticClassName(), [] { return std::make_unique<T>(); }, isPublic);
}
// Case-sensitive; a name that is not registered gives the entry of TdtpEffect itself.
const TEffectClassHolder* FindEffectClass(std::string_view name);
TdtpEffectPtr CreateEffect(std::string_view className);
// Every registered class in registration order.
std::vector<const TEffectClassHolder*> EffectClasses();

} // namespace dtp
