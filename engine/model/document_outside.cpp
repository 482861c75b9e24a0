// The outside files a card's pictures name: which may be read, and what became of each.
#include "engine/model/document.h"
#include "engine/model/page.h"

namespace dtp {

void TdtpDocument::SetOutsideFilesAllowed(bool value) {
  if (value == m_OutsideFilesAllowed) return;
  m_OutsideFilesAllowed = value;
  // Pictures not read so far are read when next drawn; what was drawn without them goes.
  for (const auto& page : m_Pages) {
    page->FreeCaches();
    if (page->HasThumbnail()) {
      page->SetThumbnailDirty(true);
      page->UpdateThumbnail();
    }
  }
  Repaint();
}

void TdtpDocument::NoteOutsideFile(const TOutsideFile& file) {
  const auto [at, added] =
      m_OutsideFileIndex.try_emplace(file.Resolved + '\n' + file.Stored, m_OutsideFiles.size());
  if (added)
    m_OutsideFiles.push_back(file);
  else
    m_OutsideFiles[at->second].State = file.State;
}

std::vector<TOutsideFile> TdtpDocument::RefusedOutsideFiles() const {
  std::vector<TOutsideFile> refused;
  for (const TOutsideFile& file : m_OutsideFiles)
    if (file.State == ofsRefused) refused.push_back(file);
  return refused;
}

} // namespace dtp
