// Arbitrary bytes as a card file on disk, opened as the container: once from the file (parts
// are read from it until rewritten, the work stream spills to a temporary file) and once in
// direct mode (edits go into the file itself). After a few edits, a fresh open of what the
// container saved, or of the file edited in place, must hold the same parts.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/persistence/storage.h"

namespace {

using TParts = std::vector<std::pair<std::string, std::vector<uint8_t>>>;

std::string TempName(const char* what) {
  return (std::filesystem::temp_directory_path() /
          ("kartolino-fuzz-" + std::to_string(getpid()) + "-" + what + ".wqx"))
      .string();
}

void WriteFile(const std::string& name, const uint8_t* data, size_t size) {
  std::ofstream(name, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

TParts Contents(const dtp::TvqStorage& storage) {
  TParts parts;
  for (int i = 0; i < storage.StreamCount(); ++i) {
    const std::string name = storage.StreamNames(i);
    parts.emplace_back(name, storage.ReadStream(name));
  }
  return parts;
}

// Edits that move blocks about: a part growing past its block, a new one, a rename and a
// deletion.
void Edit(dtp::TvqStorage& storage, size_t size) {
  try {
    const int count = storage.StreamCount();
    storage.WriteStream("Index.xml", std::vector<uint8_t>(size % 389 + 1, 'x'));
    storage.WriteStream("Page0009.xml", std::vector<uint8_t>(size % 53, 'p'));
    if (count > 0) {
      storage.RenameStream(storage.StreamNames(0), "Thumb0001.bmp");
      storage.DeleteStream(storage.StreamNames(count / 2));
    }
  } catch (const std::exception&) {
    // A valid index may still name parts that an edit cannot handle; reading is what must
    // never fail once the container opened.
  }
}

void Expect(bool ok) {
  if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string source = TempName("source"), copy = TempName("copy"),
                           direct = TempName("direct");
  WriteFile(source, data, size);
  {
    dtp::TvqStorage storage;
    bool opened = true;
    try {
      storage.LoadFromFile(source);
    } catch (const std::exception&) {
      opened = false;
    }
    if (opened) {
      storage.SetMemoryCache(size % 2 ? 64 : dtp::TvqStorage::kDefaultMemoryCache);
      Edit(storage, size);
      const TParts expected = Contents(storage);
      storage.SaveToFile(copy);
      dtp::TvqStorage again;
      again.LoadFromFile(copy);
      Expect(Contents(again) == expected);
    }
  }
  WriteFile(direct, data, size);
  {
    TParts expected;
    bool opened = true;
    {
      dtp::TvqStorage storage;
      try {
        storage.OpenDirect(direct);
      } catch (const std::exception&) {
        opened = false;
      }
      if (opened) {
        Edit(storage, size);
        expected = Contents(storage);
      }
    }
    if (opened) {
      dtp::TvqStorage again;
      again.LoadFromFile(direct);
      Expect(Contents(again) == expected);
    }
  }
  std::remove(copy.c_str());
  return 0;
}
