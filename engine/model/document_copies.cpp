#include "engine/model/document_copies.h"

#include <map>
#include <typeindex>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "engine/persistence/memory_stream.h"
#include "platform/core/errors.h"
#include "platform/xml/values.h"
#include "platform/xml/xml.h"

namespace dtp {

namespace {

// Whether the shape and its subtree come back from their bytes as the same kinds: each
// class name creates a shape of the shape's own type (a class the registry does not know,
// or one that does not name itself, would come back as another and draw otherwise).
bool Reloadable(const TdtpShape& shape, std::map<std::string, std::type_index>& made) {
  const std::string name = shape.ClassName();
  auto it = made.find(name);
  if (it == made.end()) {
    const std::unique_ptr<TdtpShape> probe = CreateShape(name);
    if (!probe) return false;
    it = made.emplace(name, std::type_index(typeid(*probe))).first;
  }
  if (it->second != std::type_index(typeid(shape))) return false;
  // A plain polygon writes its points only when told to store them; one built point by
  // point in memory (a page the program draws) would come back without them.
  if (name == "TdtpPolygonShape") {
    xml::TXmlDocument x;
    xml::TXmlNode root = x.CreateRoot("Shape");
    shape.SaveToXml(root);
    if (!root.ReadBool("StorePoints", false)) return false;
  }
  for (int i = 0; i < shape.ShapeCount(); ++i)
    if (const TdtpShape* child = shape.Shapes(i); child && !Reloadable(*child, made)) return false;
  return true;
}

// Pages still unloaded are read from the card's bytes by the copy as by the original.
bool Reloadable(const TdtpDocument& doc) {
  std::map<std::string, std::type_index> made;
  for (int p = 0; p < doc.PageCount(); ++p) {
    const TdtpPage* page = doc.Pages(p);
    if (!page || !page->ContentLoaded()) continue;
    for (int i = 0; i < page->ShapeCount(); ++i)
      if (const TdtpShape* shape = page->Shapes(i); shape && !Reloadable(*shape, made))
        return false;
  }
  return true;
}

} // namespace

TDocumentCopies::TDocumentCopies(TdtpDocument& original, int slots) : m_Original(original) {
  if (slots <= 1 || !Reloadable(original)) return;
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
    made->LoadCopyFromStream(TvqMemoryStream(m_Bytes), &m_Original);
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
