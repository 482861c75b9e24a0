/*
 * Holds the shared behaviour of bitmap effects, the byte counters for their snapshots, and the
 * process-wide effect class registry. Setters store the old value as undo text through the owning
 * shape, change the field and then notify the shape; SetPropertyText sets a property back from
 * that text. XML persistence is also used by Assign and by SaveState and LoadState, which add the
 * storage parts the effect names. Snapshots report their pixel bytes to two global atomic
 * counters. Registry lookups hold a shared lock and registrations an exclusive one.
 */
#include "engine/model/effect.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>

#include "engine/model/class_provider.h"
#include "engine/model/document.h"
#include "engine/model/effect_shape.h"
#include "engine/persistence/part_bundle.h"
#include "engine/persistence/stream_storage.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/xml/values.h"

namespace dtp {

namespace {

std::atomic<int64_t> g_SnapshotLive{0};
std::atomic<int64_t> g_SnapshotPeak{0};

int64_t PixelBytes(const TBitmap32* bitmap) {
  // Casting the width to 64 bits before multiplying keeps the whole product in 64 bits: 1000 × 500
  // × 4 bytes is 2,000,000.
  return bitmap ? int64_t(bitmap->Width()) * bitmap->Height() * 4 : 0;
}

} // namespace

TSnapshotCounters SnapshotCounters() {
  return {g_SnapshotLive.load(), g_SnapshotPeak.load()};
}

void ResetSnapshotPeak() {
  // The peak restarts from what is held now, not from zero.
  g_SnapshotPeak = g_SnapshotLive.load();
}

void CountSnapshotBytes(int64_t bytes) {
  const int64_t live = g_SnapshotLive += bytes;
  int64_t peak = g_SnapshotPeak.load();
  // On failure compare_exchange_weak reloads peak, so the loop ends once the peak is at least this
  // live value, even when other threads raise it meanwhile.
  while (live > peak && !g_SnapshotPeak.compare_exchange_weak(peak, live)) {
  }
}

TdtpEffect::~TdtpEffect() {
  FreeSnapshot();
}

void TdtpEffect::InvalidateArea() {
  if (m_Shape) m_Shape->Invalidate();
}

void TdtpEffect::NotifyShape() {
  if (m_Shape) m_Shape->Rebuild();
}

void TdtpEffect::Changed() {
  Prepare();
  NotifyShape();
  if (m_Shape) m_Shape->Changed();
}

void TdtpEffect::SetPropertyText(std::string_view name, std::string_view value) {
  if (SameText(name, "Source")) {
    // Text that does not parse as an integer leaves Source as it is.
    if (const auto v = xml::ParseInt(value)) SetSource(static_cast<int32_t>(*v));
  } else if (SameText(name, "Enabled")) {
    SetEnabled(value == "True");
  }
}

std::string TdtpEffect::GetDisplayName() const {
  const std::string name = ClassName();
  if (name.size() <= 10) return {};
  // Four leading and six trailing characters are cut: "TdtpShadowEffect" (16) gives substr(4, 6),
  // "Shadow"; a name of 10 characters or fewer, such as "TdtpEffect", gives an empty name.
  return name.substr(4, name.size() - 10);
}

void TdtpEffect::LoadFromXml(xml::TXmlNode node) {
  m_Enabled = node.ReadBool("Enabled", false);
  // These defaults match the ones SaveToXml leaves out, so a value that was not written reads back
  // unchanged.
  m_Source = static_cast<int32_t>(node.ReadInteger("Source", -2));
}

void TdtpEffect::SaveToXml(xml::TXmlNode node) const {
  node.WriteString("ClassName", ClassName());
  node.WriteBool("Enabled", m_Enabled, false);
  node.WriteInteger("Source", m_Source, -2);
}

void TdtpEffect::SetEnabled(bool value) {
  if (value == m_Enabled) return;
  // The old value is recorded before the field changes.
  RecordChange("Enabled", xml::BoolToText(m_Enabled));
  m_Enabled = value;
  NotifyShape();
}

void TdtpEffect::SetSource(int32_t value) {
  if (value == m_Source) return;
  RecordChange("Source", xml::IntToText(m_Source));
  m_Source = value;
  Changed();
}

void TdtpEffect::RecordChange(const std::string& name, const std::string& oldValue) {
  if (m_Shape) m_Shape->RecordEffectUndo(ckEffectProperty, this, oldValue, name, IndexInChain());
}

int TdtpEffect::IndexInChain() const {
  return m_Shape ? m_Shape->IndexOfEffect(this) : -1;
}

void TdtpEffect::Assign(const TdtpEffect& source) {
  if (&source == this) return;
  xml::TXmlDocument doc;
  // Assign copies by writing this source's XML and reading it back, so it copies exactly the
  // fields that are persisted.
  source.SaveToXml(doc.CreateRoot("effect"));
  LoadFromXml(doc.Root());
}

void TdtpEffect::TakeSnapshot(const TBitmap32& bitmap) {
  if (!m_Snapshot) m_Snapshot = std::make_unique<TBitmap32>();
  // Only the difference is counted: replacing a 100×100 snapshot (40,000 bytes) with a 200×100 one
  // adds 40,000.
  CountSnapshotBytes(PixelBytes(&bitmap) - PixelBytes(m_Snapshot.get()));
  m_Snapshot->Assign(bitmap);
}

void TdtpEffect::FreeSnapshot() {
  // Without a snapshot PixelBytes gives 0, so freeing twice counts nothing.
  CountSnapshotBytes(-PixelBytes(m_Snapshot.get()));
  m_Snapshot.reset();
}

const TBitmap32* TdtpEffect::SourceBitmap(const TBitmap32& bitmap) const {
  if (m_Source == -2) return &bitmap;
  if (!m_Shape) return nullptr;
  if (m_Source == -1) return m_Shape->UnprocessedCopy();
  const TdtpEffect* e = m_Shape->Effects(m_Source);
  // An index outside the chain, or an effect that keeps no snapshot, gives null.
  return e ? e->Snapshot() : nullptr;
}

namespace {

IStreamStorage* StorageOf(const TdtpEffectShape* shape) {
  TdtpDocument* doc = shape ? shape->Document() : nullptr;
  return doc ? doc->Storage() : nullptr;
}

} // namespace

std::vector<uint8_t> TdtpEffect::SaveState() const {
  IStreamStorage* storage = StorageOf(m_Shape);
  std::vector<std::string> names;
  // Resource names are gathered only when there is storage to take the parts from.
  if (storage) GetResourceNames(names);
  xml::TXmlDocument doc;
  SaveToXml(doc.CreateRoot("effect"));
  return WritePartBundle(storage, names, doc.WriteCompact());
}

void TdtpEffect::LoadState(const std::vector<uint8_t>& state) {
  if (state.empty()) return;
  const TPartBundle bundle = ReadPartBundle(state, "effect data");
  xml::TXmlDocument doc;
  doc.Parse(bundle.Xml);
  StoreBundleParts(StorageOf(m_Shape), bundle);
  LoadFromXml(doc.Root());
}

// ---------------------------------------------------------------------------------------
// registry

namespace {

std::vector<std::unique_ptr<TEffectClassHolder>>& Registry() {
  // Function-local statics are built on first use, so registration works from other static
  // initialisers.
  static std::vector<std::unique_ptr<TEffectClassHolder>> registry;
  return registry;
}

// Lookups share it, registrations hold it alone; entries never move or go away.
std::shared_mutex& RegistryLock() {
  static std::shared_mutex lock;
  return lock;
}

// The caller holds RegistryLock().
const TEffectClassHolder* Find(std::string_view name) {
  for (const auto& h : Registry())
    if (h->Name == name) return h.get();
  return nullptr;
}

} // namespace

const TEffectClassHolder*
RegisterEffectClass(std::string name, std::function<TdtpEffectPtr()> create, bool isPublic) {
  std::unique_lock lock(RegistryLock());
  // A duplicate name returns the existing entry and drops the new factory.
  if (const TEffectClassHolder* known = Find(name)) return known;
  Registry().push_back(std::make_unique<TEffectClassHolder>(
      TEffectClassHolder{std::move(name), std::move(create), isPublic}));
  return Registry().back().get();
}

const TEffectClassHolder* FindEffectClass(std::string_view name) {
  // ProvideClasses runs before the shared lock is taken, because registering a class takes the
  // exclusive lock.
  ProvideClasses();
  std::shared_lock lock(RegistryLock());
  if (const TEffectClassHolder* h = Find(name)) return h;
  return Find(TdtpEffect::StaticClassName());
}

TdtpEffectPtr CreateEffect(std::string_view className) {
  return FindEffectClass(className)->Create();
}

std::vector<const TEffectClassHolder*> EffectClasses() {
  ProvideClasses();
  std::shared_lock lock(RegistryLock());
  std::vector<const TEffectClassHolder*> out;
  // The pointers stay valid after the lock is released, because entries never move or go away.
  for (const auto& h : Registry()) out.push_back(h.get());
  return out;
}

} // namespace dtp
