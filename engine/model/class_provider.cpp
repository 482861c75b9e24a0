/*
 * Holds one provider function in an atomic pointer and calls it on request; a null provider runs
 * nothing.
 */
#include "engine/model/class_provider.h"

#include <atomic>

namespace dtp {

namespace {

std::atomic<TClassProvider> g_Provider{nullptr};

} // namespace

void SetClassProvider(TClassProvider provider) {
  g_Provider.store(provider);
}

void ProvideClasses() {
  if (const TClassProvider provider = g_Provider.load()) provider();
}

} // namespace dtp
