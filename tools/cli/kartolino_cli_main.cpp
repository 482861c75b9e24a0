// kartolino-cli: the command-line face of the card engine (see tools/cli/card_cli.h).
#include <iostream>
#include <string>
#include <vector>

#include "engine/engine_classes.h"
#include "tools/cli/card_cli.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The engine's one background thread trims decoded pictures while pages render.
  const dtp::TEngineScope engine;
  return dtp::cli::Run(args, std::cout, std::cerr);
}
