#pragma once
// Who fills the shape and effect registries. The object model knows no concrete kind: the
// engine's top (engine_classes.cpp) hands it, once at start-up, the function that registers
// every kind, and the first lookup by name runs it. Without a provider the registries hold
// only what was registered by hand.
//
// Threads: the provider is set before main() runs, and the engine's provider registers under
// std::call_once, so the first lookup may come from any thread (a worker loading its own
// copy of a card included): the others wait until every class is there, none sees half a
// registry.

namespace dtp {

using TClassProvider = void (*)();

void SetClassProvider(TClassProvider provider);

// Runs the provider, if one was given; the provider itself makes repeated calls cheap.
void ProvideClasses();

} // namespace dtp
