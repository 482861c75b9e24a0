#pragma once
// kartolino-cli run in-process: the exit code and what it wrote to each stream.

#include <sstream>
#include <string>
#include <vector>

#include "tools/cli/card_cli.h"

namespace dtp::test {

struct TCliResult {
  int Code;
  std::string Out, Err;
};

inline TCliResult RunCli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = cli::Run(args, out, err);
  return {code, out.str(), err.str()};
}

} // namespace dtp::test
