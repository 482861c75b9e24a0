/*
 * Builds an in-memory catalogue of the picture folder and searches it. TClipArtLibrary::Read walks
 * the folder tree and keeps metafiles and bitmaps, naming each with PictureDisplayName and filing
 * it under its subfolder path. It then sorts the entries and derives, in the same order, a folded
 * search key per entry and the list of distinct categories. FoldForSearch is the shared normal
 * form used by the sort, the keys and the query, so case, umlaut spelling and '-'/'_' do not
 * affect matching. InCategory and Search return pointers into the library's own entry vector.
 */
#include "app/card/clipart_library.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace dtp::card {

namespace {

namespace fs = std::filesystem;

bool Hidden(const fs::path& p) {
  const std::string name = p.filename().string();
  // Names starting with '.' count as hidden, for files and folders alike.
  return !name.empty() && name[0] == '.';
}

// The extensions the picture command reads, in lower case; metafiles first.
bool IsMetafile(const std::string& ext) {
  return ext == ".emf" || ext == ".wmf";
}
bool IsBitmap(const std::string& ext) {
  return ext == ".jpg" || ext == ".jpeg" || ext == ".png" || ext == ".bmp" || ext == ".gif";
}

std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// A word of the query is in the key when it occurs in it anywhere.
bool HoldsEvery(const std::string& key, const std::vector<std::string>& words) {
  // This is a plain substring match: the query word "kugel" matches the key of "christbaumkugel".
  // No words at all make every key match.
  return std::all_of(words.begin(), words.end(),
                     [&](const std::string& w) { return key.find(w) != std::string::npos; });
}

std::vector<std::string> Words(const std::string& folded) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < folded.size()) {
    // Past the last word, find returns npos, which is clamped to the size so the last piece is
    // taken; runs of spaces give empty pieces, which are skipped.
    const size_t end = std::min(folded.find(' ', i), folded.size());
    if (end > i) words.push_back(folded.substr(i, end - i));
    i = end + 1;
  }
  return words;
}

} // namespace

std::string FoldForSearch(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // Two-byte sequences led by 0xC3 are checked for the umlauts and ß; any other byte is handled
    // on its own below.
    if (c == 0xC3 && i + 1 < text.size()) {
      const unsigned char d = static_cast<unsigned char>(text[i + 1]);
      const char* spelt = nullptr;
      switch (d) {
      case 0x84:
      case 0xA4:
        spelt = "ae";
        break; // Ä ä
      case 0x96:
      case 0xB6:
        spelt = "oe";
        break; // Ö ö
      case 0x9C:
      case 0xBC:
        spelt = "ue";
        break; // Ü ü
      case 0x9F:
        spelt = "ss";
        break; // ß
      default:
        break;
      }
      if (spelt) {
        out += spelt;
        // The second byte is consumed along with the first.
        ++i;
        continue;
      }
    }
    // Only ASCII letters are lowered, and other non-ASCII bytes pass through unchanged. Example:
    // "Gänse-Blümchen" gives "gaense bluemchen".
    if (c == '-' || c == '_' || c == '\t')
      out += ' ';
    else if (c >= 'A' && c <= 'Z')
      out += char(c - 'A' + 'a');
    else
      out += char(c);
  }
  return out;
}

namespace {

// Words of the bundled pictures' file names as German writes them: with their umlauts where
// the ASCII names spell them out, nouns upper case. Only whole words are changed: a rule for
// every "ue" would make "Feuer" of "feuerwerk" and "aktuell" wrong.
constexpr std::pair<std::string_view, std::string_view> kSpelledWords[] = {
    {"abendrot", "Abendrot"},
    {"baer", "Bär"},
    {"eistuete", "Eistüte"},
    {"flieder", "Flieder"},
    {"fruehling", "Frühling"},
    {"fuesschen", "Füßchen"},
    {"gaensebluemchen", "Gänseblümchen"},
    {"glaeser", "Gläser"},
    {"gluecksschwein", "Glücksschwein"},
    {"gluehbirne", "Glühbirne"},
    {"gold", "Gold"},
    {"gruen", "grün"},
    {"gruesse", "Grüße"},
    {"herbst", "Herbst"},
    {"himmel", "Himmel"},
    {"kaefer", "Käfer"},
    {"kueken", "Küken"},
    {"kuerbis", "Kürbis"},
    {"landschaft", "Landschaft"},
    {"marienkaefer", "Marienkäfer"},
    {"meer", "Meer"},
    {"muetze", "Mütze"},
    {"nacht", "Nacht"},
    {"ornament", "Ornament"},
    {"ranke", "Ranke"},
    {"schultuete", "Schultüte"},
    {"sektglaeser", "Sektgläser"},
    {"suess", "süß"},
    {"tortenstueck", "Tortenstück"},
    {"troete", "Tröte"},
    {"weihnachtsmuetze", "Weihnachtsmütze"},
    {"winter", "Winter"},
};

// Pictures whose name alone does not tell them from a sibling.
constexpr std::pair<std::string_view, std::string_view> kCaptions[] = {
    {"christbaumkugel", "Christbaumkugel rot"},
};

} // namespace

// An exact caption wins over the word rules, and the stem is compared in lower case, so
// "Christbaumkugel" also matches.
std::string PictureDisplayName(std::string_view fileStem) {
  for (const auto& [stem, caption] : kCaptions)
    if (LowerAscii(std::string(fileStem)) == stem) return std::string(caption);
  std::string name(fileStem);
  std::replace(name.begin(), name.end(), '-', ' ');
  std::replace(name.begin(), name.end(), '_', ' ');
  // Word by word, the known words as German writes them (their case in the name ignored).
  std::string spelled;
  size_t at = 0;
  // The loop splits on single spaces; an empty stem or a double space yields empty words, which
  // are kept so the spacing is unchanged.
  while (true) {
    const size_t end = std::min(name.find(' ', at), name.size());
    std::string_view word = std::string_view(name).substr(at, end - at);
    const std::string lower = LowerAscii(std::string(word));
    for (const auto& [ascii, german] : kSpelledWords)
      if (lower == ascii) word = german;
    spelled += word;
    if (end == name.size()) break;
    spelled += ' ';
    at = end + 1;
  }
  name = std::move(spelled);
  if (name.empty()) return name;
  // Only the first letter is raised: "herz mit pfeil" becomes "Herz mit pfeil".
  if (name[0] >= 'a' && name[0] <= 'z') {
    name[0] = char(name[0] - 'a' + 'A');
  } else if (name.size() > 1 && static_cast<unsigned char>(name[0]) == 0xC3) {
    unsigned char& d = reinterpret_cast<unsigned char&>(name[1]);
    if (d == 0xA4 || d == 0xB6 || d == 0xBC) d = static_cast<unsigned char>(d - 0x20); // ä ö ü
  }
  return name;
}

TClipArtLibrary TClipArtLibrary::Read(const std::string& folder) {
  TClipArtLibrary lib;
  std::error_code ec;
  const fs::path root(folder);
  // If the folder cannot be opened, ec is set and the loop below never runs; an error while
  // stepping ends the walk, keeping the entries found so far.
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    if (Hidden(entry.path())) {
      // A hidden folder is skipped together with everything below it.
      if (entry.is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!entry.is_regular_file(ec)) continue;
    const std::string ext = LowerAscii(entry.path().extension().string());
    const bool clipArt = IsMetafile(ext);
    if (!clipArt && !IsBitmap(ext)) continue;
    TLibraryEntry e;
    // The category is the parent folder relative to the root, with '/' separators; a file directly
    // in the root gives ".", which is turned into "".
    e.Category = entry.path().parent_path().lexically_relative(root).generic_string();
    if (e.Category == ".") e.Category.clear();
    e.Name = PictureDisplayName(entry.path().stem().string());
    e.File = entry.path().string();
    e.ClipArt = clipArt;
    lib.m_Entries.push_back(std::move(e));
  }
  // Categories by folded name ("" first), entries by folded name within them.
  std::sort(lib.m_Entries.begin(), lib.m_Entries.end(),
            [](const TLibraryEntry& a, const TLibraryEntry& b) {
              // The file path breaks ties, so entries with the same folded category and name keep
              // a fixed order.
              const std::string ca = FoldForSearch(a.Category), cb = FoldForSearch(b.Category);
              if (ca != cb) return ca < cb;
              const std::string na = FoldForSearch(a.Name), nb = FoldForSearch(b.Name);
              return na != nb ? na < nb : a.File < b.File;
            });
  // Keys and categories are built after sorting. This way m_Keys[i] belongs to m_Entries[i], which
  // Search relies on, and equal categories are adjacent, which the check below needs.
  for (const TLibraryEntry& e : lib.m_Entries) {
    // The " / " separator keeps name and category in one key, so a query word may match either.
    lib.m_Keys.push_back(FoldForSearch(e.Name) + " / " + FoldForSearch(e.Category));
    if (lib.m_Categories.empty() || lib.m_Categories.back() != e.Category)
      lib.m_Categories.push_back(e.Category);
  }
  return lib;
}

// The category is compared exactly, without folding, and the results keep the sorted order.
std::vector<const TLibraryEntry*> TClipArtLibrary::InCategory(std::string_view category) const {
  std::vector<const TLibraryEntry*> found;
  for (const TLibraryEntry& e : m_Entries)
    if (e.Category == category) found.push_back(&e);
  return found;
}

std::vector<const TLibraryEntry*> TClipArtLibrary::Search(std::string_view query,
                                                          const std::string* category) const {
  // The query is folded the same way as the keys, so "Gänse" becomes "gaense" and matches.
  const std::vector<std::string> words = Words(FoldForSearch(query));
  std::vector<const TLibraryEntry*> found;
  for (size_t i = 0; i < m_Entries.size(); ++i) {
    if (category && m_Entries[i].Category != *category) continue;
    if (HoldsEvery(m_Keys[i], words)) found.push_back(&m_Entries[i]);
  }
  return found;
}

} // namespace dtp::card
