#include "engine/model/document_copies.h"

#include "engine/model/document.h"
#include "engine/persistence/memory_stream.h"
#include "platform/core/errors.h"
#include "platform/xml/values.h"

namespace dtp {

TDocumentCopies::TDocumentCopies(TdtpDocument& original, int slots) : m_Original(original) {
  if (slots <= 1) return;
  try {
    TvqMemoryStream bytes;
    const xml::TExactNumbers exact;
    original.SaveCopyToStream(bytes);
    m_Bytes = bytes.Bytes();
  } catch (const EDtpError&) {
    return; // drawn on one thread
  }
  m_Copies.resize(static_cast<size_t>(slots));
  m_Usable = true;
  m_Handler = original.OnLoadError;
  if (m_Handler)
    original.OnLoadError = [this](TdtpDocument*, TdtpShape* shape, const std::string& error) {
      Tell(shape, error, false);
    };
}

TDocumentCopies::~TDocumentCopies() {
  if (m_Handler) m_Original.OnLoadError = m_Handler;
}

void TDocumentCopies::Tell(TdtpShape* shape, const std::string& error, bool fromCopy) {
  std::lock_guard lock(m_TellLock);
  if (fromCopy && !m_Told.insert(error).second) return;
  m_Handler(&m_Original, shape, error);
}

TdtpDocument& TDocumentCopies::Document(int slot) {
  if (slot <= 0 || !m_Usable || slot >= static_cast<int>(m_Copies.size())) return m_Original;
  std::unique_ptr<TdtpDocument>& copy = m_Copies[size_t(slot)];
  if (!copy) {
    auto made = std::make_unique<TdtpDocument>();
    if (m_Handler)
      made->OnLoadError = [this](TdtpDocument*, TdtpShape* shape, const std::string& error) {
        Tell(shape, error, true);
      };
    made->SetCardFileName(m_Original.CardFileName());
    made->LoadFromStream(TvqMemoryStream(m_Bytes));
    made->SetCardFileName(m_Original.CardFileName());
    made->SetOutsideFilesAllowed(m_Original.OutsideFilesAllowed());
    made->SetQuality(m_Original.Quality());
    made->SetPrintQuality(m_Original.PrintQuality());
    made->SetOptimizedPrinting(m_Original.OptimizedPrinting());
    made->SetPerformance(m_Original.Performance());
    made->SetRenderDpm(m_Original.RenderDpm());
    made->SetScreenDpm(m_Original.ScreenDpm());
    copy = std::move(made);
  }
  return *copy;
}

} // namespace dtp
