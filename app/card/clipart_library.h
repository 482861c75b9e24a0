#pragma once
// The picture folder as the picture browser shows it: each subfolder is a category (its
// name as it stands, e.g. "Rahmen & Ecken"), the pictures directly in the folder form the
// category "" (shown as the general one); entries are named after their files
// ("herz-mit-pfeil.emf": "Herz mit pfeil") and found by a search that ignores case and
// spells umlauts either way ("Gänse" finds "gaensebluemchen").

#include <string>
#include <string_view>
#include <vector>

namespace dtp::card {

struct TLibraryEntry {
  std::string Category; // folder below the picture folder, '/'-separated; "" at the top
  std::string Name;     // as shown
  std::string File;     // the full path
  bool ClipArt = false; // a metafile (EMF or WMF); else a bitmap picture
};

class TClipArtLibrary {
public:
  // Reads the folder and its subfolders; a missing or unreadable folder (or subfolder)
  // gives no entries for it, never an error. Hidden files and folders and files the
  // program cannot show are left out.
  static TClipArtLibrary Read(const std::string& folder);

  // The categories that hold at least one entry: "" first, then by name.
  const std::vector<std::string>& Categories() const { return m_Categories; }
  // Every entry, by category (in the order above) and name.
  const std::vector<TLibraryEntry>& Entries() const { return m_Entries; }

  // The entries of one category.
  std::vector<const TLibraryEntry*> InCategory(std::string_view category) const;
  // The entries whose name or category holds every word of the query (case and umlaut
  // spelling ignored; "-" and "_" count as spaces). An empty query finds every entry.
  // With `category` the search stays in that category.
  std::vector<const TLibraryEntry*> Search(std::string_view query,
                                           const std::string* category = nullptr) const;

private:
  std::vector<TLibraryEntry> m_Entries;
  std::vector<std::string> m_Keys; // per entry: folded name and category
  std::vector<std::string> m_Categories;
};

// Lower case with ä/ö/ü/ß spelt ae/oe/ue/ss and "-"/"_" as spaces: the form names are
// compared in.
std::string FoldForSearch(std::string_view text);

// The shown name of a picture file: its stem with "-"/"_" as spaces, first letter upper
// case, the words of the bundled pictures' ASCII names as German writes them
// ("gaensebluemchen": "Gänseblümchen", "hintergrund-fruehling": "Hintergrund Frühling").
std::string PictureDisplayName(std::string_view fileStem);

} // namespace dtp::card
