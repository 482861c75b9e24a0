#pragma once
// The small INI file beside a card ("Karte.wqx2" for "Karte.wqx") that remembers the card
// format the card was designed for: section "SETUP", key "ART".

#include <optional>
#include <string>

namespace dtp {
class IStorageFileSystem;
} // namespace dtp

namespace dtp::card {

// The companion's name: the card file's full name with "2" appended.
std::string CardFormatFileName(const std::string& cardFileName);
// "ART" of the companion; nothing when the file, the section or the key is missing, the file
// is too large to be one, or the value is not a number. Whether the number names a card
// format is the caller's question.
std::optional<int> FindCardFormatIndex(const std::string& cardFileName);
// "ART" of the companion; 0 wherever FindCardFormatIndex finds nothing.
int ReadCardFormatIndex(const std::string& cardFileName);
// Sets "ART" in the companion, keeping its other lines. The new companion is written beside
// the old one and renamed over it once it is on disk (as a card is saved), so a failure
// leaves the old companion as it was; raises EDtpError then. `fileSystem` is for tests.
void WriteCardFormatIndex(const std::string& cardFileName, int index,
                          IStorageFileSystem* fileSystem = nullptr);

} // namespace dtp::card
