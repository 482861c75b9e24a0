// Arbitrary bytes as the format companion file of a card: reading its format number, then
// setting it, which keeps the file's other lines; the number set must read back.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/card/card_format_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string card = (std::filesystem::temp_directory_path() /
                                   ("kartolino-fuzz-" + std::to_string(getpid()) + ".wqx"))
                                      .string();
  const std::string companion = dtp::card::CardFormatFileName(card);
  std::ofstream(companion, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const int read = dtp::card::ReadCardFormatIndex(card);
  const int next = read == 7 ? 3 : 7;
  dtp::card::WriteCardFormatIndex(card, next);
  if (dtp::card::ReadCardFormatIndex(card) != next) std::abort();
  std::remove(companion.c_str());
  return 0;
}
