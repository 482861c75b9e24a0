#pragma once
// The container's look-up of part names: names compare without regard to the case of ASCII
// letters, and each name finds the first index entry that carries it.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/persistence/storage_blocks.h"

namespace dtp::storage {

// Orders part names the way the container compares them: ASCII letters without regard to
// case, every other byte as it is.
struct TNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

// The position of each name's first entry in the index, so a look-up costs O(log n) however
// many parts a card lists.
class TNameIndex {
public:
  void Rebuild(const std::vector<TvqIndexItem>& index);
  void Clear();
  // -1 when no entry has the name.
  int Find(std::string_view name) const;
  // After `index` gained an entry at its end.
  void Appended(const std::vector<TvqIndexItem>& index);
  // After the entry at `position` was removed from `index`.
  void Erased(const std::vector<TvqIndexItem>& index, size_t position, std::string_view name);

private:
  std::map<std::string, size_t, TNameLess> m_First;
  bool m_Repeats = false; // some name is listed twice (a damaged or foreign card)
};

} // namespace dtp::storage
