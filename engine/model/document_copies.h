#pragma once
// Copies of a document for the workers of a parallel render. A document is used by one
// thread at a time, and drawing changes its shapes (caches, device transforms), so each
// worker draws its own copy: loaded from the bytes the original saves once, with the
// original's file, outside-file permission and print settings, and therefore drawing the
// same pixels.
//
// Made on the original's thread; Document(slot) is called by the pool's slot `slot` only
// (slot 0 is the original itself), so each copy stays with one thread at a time. While the
// copies live, the original's OnLoadError hears its own errors and the copies' (a picture
// that cannot be read in a copy), one at a time, each copy error once.

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace dtp {

class TdtpDocument;
class TdtpShape;

class TDocumentCopies {
public:
  // Takes the original's bytes now; `slots` is the pool's slot count.
  TDocumentCopies(TdtpDocument& original, int slots);
  ~TDocumentCopies();
  TDocumentCopies(const TDocumentCopies&) = delete;
  TDocumentCopies& operator=(const TDocumentCopies&) = delete;

  // Whether the original could be copied (a card opened directly from its file, or one
  // without a container, cannot): without copies a render stays on one thread.
  bool Usable() const { return m_Usable; }
  // The original for slot 0; the slot's own copy, loaded on first use, for the others.
  TdtpDocument& Document(int slot);

private:
  void Tell(TdtpShape* shape, const std::string& error, bool fromCopy);

  TdtpDocument& m_Original;
  std::function<void(TdtpDocument*, TdtpShape*, const std::string&)> m_Handler;
  std::mutex m_TellLock;
  std::set<std::string> m_Told;
  bool m_Usable = false;
  std::vector<uint8_t> m_Bytes;
  std::vector<std::unique_ptr<TdtpDocument>> m_Copies;
};

} // namespace dtp
