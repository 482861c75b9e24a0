/*
 * Reads a command's words against its option table. Each word is looked up among the spellings: a
 * flag is set at once, any other option takes the next word, and Store writes that word as text or
 * checks it as a number against the option's range. The one word that is no option becomes the
 * card file. The card and the required text options are checked only after every word is read.
 * Each target is written as soon as its option is met, so a later usage error leaves the earlier
 * values stored.
 */
#include "tools/cli/cli_options.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace dtp::cli {

namespace {

// `text` as a finite number, the whole of it; otherwise the usage error of `option`.
double ParseNumber(const std::string& option, const std::string& text) {
  // `used` stays 0 when stod throws, so text that is not a number and a number out of double's
  // range get the same usage error; "12abc" stops at 2 of its 5 characters and is refused too, and
  // "inf" fails isfinite.
  size_t used = 0;
  double v = 0;
  try {
    v = std::stod(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used == 0 || used != text.size() || !std::isfinite(v))
    throw TUsageError{option + " needs a number, not \"" + text + "\""};
  return v;
}

bool InRange(const TOption& option, double v) {
  // With Min 0 and AboveMin set, 0 is refused and 0.5 taken; without AboveMin, 0 itself is taken.
  const bool aboveMin = option.AboveMin ? v > option.Min : v >= option.Min;
  return aboveMin && v <= option.Max;
}

const TOption* FindOption(const TCommandSyntax& syntax, const std::string& word) {
  for (const TOption& option : syntax.Options)
    if (std::find(option.Names.begin(), option.Names.end(), word) != option.Names.end())
      return &option;
  return nullptr;
}

// Stores the value of `option` (typed as `word`) taken from `text`.
void Store(const TOption& option, const std::string& word, const std::string& text) {
  if (auto* target = std::get_if<std::string*>(&option.Target)) {
    **target = text;
    return;
  }
  const double v = ParseNumber(word, text);
  if (auto* target = std::get_if<int*>(&option.Target)) {
    // 3.0 equals its floor and passes; 2.5 does not, and gets the range message rather than a
    // number error.
    if (v != std::floor(v) || !InRange(option, v)) throw TUsageError{option.RangeMessage};
    **target = static_cast<int>(v);
  } else {
    if (!InRange(option, v)) throw TUsageError{option.RangeMessage};
    *std::get<double*>(option.Target) = v;
  }
}

} // namespace

std::string ParseCommandLine(const std::vector<std::string>& args, const TCommandSyntax& syntax) {
  const std::string oneCard = syntax.Name + " takes one card file";
  std::string card;
  bool hasCard = false;
  // args[0] is the command's name, so reading starts at 1.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (const TOption* option = FindOption(syntax, word)) {
      if (auto* flag = std::get_if<bool*>(&option->Target)) {
        **flag = true;
      } else {
        if (i + 1 >= args.size()) throw TUsageError{word + " needs a value"};
        // ++i takes the next word even when it starts with '-', so "-o -5" stores -5 and "-o -x"
        // stores the text "-x".
        Store(*option, word, args[++i]);
      }
    } else if (!word.empty() && word[0] == '-') {
      throw TUsageError{syntax.CardOnly ? oneCard : "unknown option " + word};
    } else if (hasCard) {
      throw TUsageError{oneCard};
    } else {
      card = word;
      hasCard = true;
    }
  }
  // A card typed as an empty word counts as no card.
  if (card.empty())
    throw TUsageError{syntax.CardOnly ? oneCard : syntax.Name + " needs a card file"};
  for (const TOption& option : syntax.Options) {
    auto* text = std::get_if<std::string*>(&option.Target);
    // Only text targets are checked, and only for being empty, so a target filled before parsing
    // passes even when its option is never typed.
    if (!option.Required.empty() && text && (*text)->empty()) throw TUsageError{option.Required};
  }
  return card;
}

} // namespace dtp::cli
