/*
 * Keeps an ordered map from each name, compared with ASCII case folded, to the position of its
 * first entry in the container's index. The map is rebuilt from the whole index or patched after
 * each append or removal, and m_Repeats records whether some name occurs twice. When it does,
 * removals fall back to a full rebuild.
 */
#include "engine/persistence/storage_names.h"

#include <algorithm>

namespace dtp::storage {

namespace {

// Only 'A' to 'Z' are folded, so bytes of 0x80 and above compare as unsigned values, unchanged.
unsigned char Folded(char c) {
  return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

} // namespace

// Example: "ABC" and "abc" are equal and so share one map key. "abc" sorts before "abcd" because
// all shared bytes match and it is shorter.
bool TNameLess::operator()(std::string_view a, std::string_view b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = Folded(a[i]);
    const unsigned char y = Folded(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

void TNameIndex::Clear() {
  m_First.clear();
  m_Repeats = false;
}

// try_emplace keeps the position already stored, so the earliest entry of a name wins. Any later
// duplicate only sets m_Repeats.
void TNameIndex::Rebuild(const std::vector<TvqIndexItem>& index) {
  Clear();
  for (size_t i = 0; i < index.size(); ++i)
    if (!m_First.try_emplace(index[i].Name, i).second) m_Repeats = true;
}

int TNameIndex::Find(std::string_view name) const {
  const auto it = m_First.find(name);
  return it == m_First.end() ? -1 : static_cast<int>(it->second);
}

void TNameIndex::Appended(const std::vector<TvqIndexItem>& index) {
  // Called right after an append, so the index holds at least one entry and the last position is
  // the new one.
  const size_t position = index.size() - 1;
  if (!m_First.try_emplace(index[position].Name, position).second) m_Repeats = true;
}

void TNameIndex::Erased(const std::vector<TvqIndexItem>& index, size_t position,
                        std::string_view name) {
  // A second entry of the same name now becomes the one found; only a card that lists a
  // name twice needs the full rebuild to find it.
  if (m_Repeats) {
    Rebuild(index);
    return;
  }
  // Example: with entries at 0, 2 and 5, erasing position 2 drops its key and moves 5 to 4,
  // keeping every stored position in step with the shrunk index.
  const auto it = m_First.find(name);
  if (it != m_First.end() && it->second == position) m_First.erase(it);
  for (auto& entry : m_First)
    if (entry.second > position) --entry.second;
}

} // namespace dtp::storage
