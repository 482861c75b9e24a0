#include "app/card/card_format_file.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/persistence/storage_file_writer.h"
#include "platform/core/errors.h"
#include "platform/core/regular_file.h"
#include "platform/core/text.h"

namespace dtp::card {

namespace {

constexpr std::string_view kSection = "SETUP";
constexpr std::string_view kKey = "ART";
// A companion larger than this is not one of ours; it reads as missing.
constexpr int64_t kMaxSize = 65536;

// "[Name]" gives Name; other lines give nothing.
bool SectionName(std::string_view line, std::string_view& name) {
  line = TrimBlanks(line);
  if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
  name = TrimBlanks(line.substr(1, line.size() - 2));
  return true;
}

bool KeyValue(std::string_view line, std::string_view& key, std::string_view& value) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = TrimBlanks(line.substr(0, eq));
  value = TrimBlanks(line.substr(eq + 1));
  return true;
}

// Counted by the bytes read, not by the size the file reports: a device reports none and
// never ends, and a FIFO is not opened as one at all.
std::vector<std::string> ReadLines(const std::string& fileName) {
  std::vector<std::string> lines;
  std::vector<uint8_t> bytes;
  try {
    if (ReadRegularFile(fileName, kMaxSize, bytes) != rfsOk) return lines;
  } catch (const EStreamError&) {
    return lines;
  }
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Written the way a card is saved: a crash or a full disk while the companion is written
// must not cost the format the card already had.
void WriteWhole(const std::string& fileName, const std::string& text, IStorageFileSystem& files) {
  ReplaceFile(files, SaveTarget(fileName), [&text](IStorageFile& file) {
    file.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  });
}

} // namespace

std::string CardFormatFileName(const std::string& cardFileName) {
  return cardFileName + "2";
}

std::optional<int> FindCardFormatIndex(const std::string& cardFileName) {
  bool inSetup = false;
  for (const std::string& line : ReadLines(CardFormatFileName(cardFileName))) {
    std::string_view name, key, value;
    if (SectionName(line, name)) {
      inSetup = SameText(name, kSection);
    } else if (inSetup && KeyValue(line, key, value) && SameText(key, kKey)) {
      int v = 0;
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
      if (ec == std::errc() && end == value.data() + value.size()) return v;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

int ReadCardFormatIndex(const std::string& cardFileName) {
  return FindCardFormatIndex(cardFileName).value_or(0);
}

void WriteCardFormatIndex(const std::string& cardFileName, int index,
                          IStorageFileSystem* fileSystem) {
  const std::string fileName = CardFormatFileName(cardFileName);
  std::vector<std::string> lines = ReadLines(fileName);
  const std::string entry = std::string(kKey) + "=" + std::to_string(index);
  bool inSetup = false, done = false;
  size_t setupEnd = lines.size();
  bool haveSetup = false;
  for (size_t i = 0; i < lines.size() && !done; ++i) {
    std::string_view name, key, value;
    if (SectionName(lines[i], name)) {
      if (inSetup) setupEnd = i;
      inSetup = SameText(name, kSection);
      if (inSetup) {
        haveSetup = true;
        setupEnd = lines.size();
      }
    } else if (inSetup && KeyValue(lines[i], key, value) && SameText(key, kKey)) {
      lines[i] = entry;
      done = true;
    }
  }
  if (!done) {
    if (!haveSetup) {
      // Appended in steps: GCC 12 at -O3 misreads "[" + std::string(...) as an overlapping
      // copy (-Wrestrict), which breaks the optimised build.
      lines.push_back(std::string("[").append(kSection).append("]"));
      setupEnd = lines.size();
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(setupEnd), entry);
  }
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  try {
    WriteWhole(fileName, text, fileSystem ? *fileSystem : DefaultStorageFileSystem());
  } catch (const EDtpError& e) {
    EDtpError error(FormatMessage("Cannot create file \"%s\"", {fileName}), e.Kind());
    error.AddSubject(fileName);
    throw error;
  }
}

} // namespace dtp::card
