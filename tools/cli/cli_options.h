#pragma once
// The one option parser of kartolino-cli. Each command declares its options in a table: the
// spellings, where the value goes (the kind of the target says whether a value follows and
// whether it is text, a number or a whole number), the range a number must lie in and the
// message that tells it. The parser reads the words after the command against that table.
//
// Usage errors, for every command alike:
//   an option the table does not name          "unknown option X"
//   an option without the value it needs       "X needs a value"
//   a number option with no number after it    "X needs a number, not "TEXT""
//   a number outside its range (or not whole)  the option's RangeMessage
//   a second card file                         "NAME takes one card file"
//   no card file                               "NAME needs a card file"
//   a required text option missing or empty    the option's Required message
// A command that takes nothing but its card (CardOnly) answers every one of its usage errors
// with "NAME takes one card file". X is the option as it was typed.

#include <string>
#include <variant>
#include <vector>

namespace dtp::cli {

// A usage error: the message goes out with the usage text and exit code 2.
struct TUsageError {
  std::string Message;
};

// Every member has a default, so that a table names only what an option needs.
struct TOption {
  // Every spelling of the option ("-o", "--output").
  std::vector<std::string> Names{};
  // A flag (no value), text, a number, or a whole number.
  std::variant<bool*, std::string*, double*, int*> Target;
  // Numbers: the accepted range, Min excluded where AboveMin is set, and what is told when a
  // value lies outside it (or, for a whole number, is not whole).
  double Min = 0;
  double Max = 0;
  bool AboveMin = false;
  std::string RangeMessage{};
  // Text: when not empty, the option must be given a value, and this is told when it is not.
  std::string Required{};
};

struct TCommandSyntax {
  std::string Name{};
  std::vector<TOption> Options{};
  bool CardOnly = false;
};

// Reads `args` (args[0] is the command's name) against `syntax`, stores each option's value
// in its target and returns the card file. Throws TUsageError.
std::string ParseCommandLine(const std::vector<std::string>& args, const TCommandSyntax& syntax);

} // namespace dtp::cli
