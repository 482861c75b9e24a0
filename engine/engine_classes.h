#pragma once
// The engine as a whole: its classes and its worker thread.

namespace dtp {

// Registers every shape and effect class of the engine; runs once, the first time a class
// is looked up by name, or earlier when the host calls it. Safe from any thread
// (std::call_once): callers wait until every class is registered.
void RegisterEngineClasses();

// Start of the engine: its classes and the resource loader thread. A host calls it once
// before it opens a card and StopEngine at shutdown; without it the engine still works,
// only decoded pictures are not trimmed in the background.
void StartEngine();
void StopEngine();

// StartEngine for a scope.
class TEngineScope {
public:
  TEngineScope() { StartEngine(); }
  ~TEngineScope() { StopEngine(); }
  TEngineScope(const TEngineScope&) = delete;
  TEngineScope& operator=(const TEngineScope&) = delete;
};

} // namespace dtp
