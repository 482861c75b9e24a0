/*
 * Keeps a process-wide list of named shape factories behind a shared mutex. Registering a name
 * that is already known returns the existing entry. Lookup first calls ProvideClasses and falls
 * back to the base shape class for unknown names, which CreateShape uses to build shapes read from
 * XML.
 */
#include <mutex>
#include <shared_mutex>

#include "engine/model/class_provider.h"
#include "engine/model/shape.h"

namespace dtp {

namespace {

std::vector<std::unique_ptr<TShapeClassHolder>>& Registry() {
  static std::vector<std::unique_ptr<TShapeClassHolder>> registry;
  return registry;
}

// Lookups share it, registrations hold it alone; entries never move or go away.
std::shared_mutex& RegistryLock() {
  static std::shared_mutex lock;
  return lock;
}

// The caller holds RegistryLock().
const TShapeClassHolder* Find(std::string_view name) {
  for (const auto& h : Registry())
    if (h->Name == name) return h.get();
  return nullptr;
}

} // namespace

const TShapeClassHolder* RegisterShapeClass(std::string name,
                                            std::function<std::unique_ptr<TdtpShape>()> create) {
  std::unique_lock lock(RegistryLock());
  // Duplicate registrations keep the first factory.
  if (const TShapeClassHolder* known = Find(name)) return known;
  auto& reg = Registry();
  reg.push_back(
      std::make_unique<TShapeClassHolder>(TShapeClassHolder{std::move(name), std::move(create)}));
  return reg.back().get();
}

const TShapeClassHolder* FindShapeClass(std::string_view name) {
  ProvideClasses();
  std::shared_lock lock(RegistryLock());
  if (const TShapeClassHolder* h = Find(name)) return h;
  return Find(TdtpShape::StaticClassName());
}

std::unique_ptr<TdtpShape> CreateShape(std::string_view className) {
  return FindShapeClass(className)->Create();
}

} // namespace dtp
