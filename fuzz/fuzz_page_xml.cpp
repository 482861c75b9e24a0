// Arbitrary bytes as a page's XML part, read as a card reads it, then printed, painted and
// drawn as a thumbnail. What read is written again and must read back.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/host/fake_host.h"
#include "platform/xml/xml.h"
#include "tests/support/card_exercise.h"
#include "tests/support/memory_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dtp::test::TMemoryStorage storage;
  storage.WriteStream(dtp::PagePartName(1), std::vector<uint8_t>(data, data + size));
  dtp::TFakeHost host;
  dtp::TdtpDocument doc;
  doc.SetHost(&host);
  doc.SetStorage(&storage);
  dtp::TdtpPage* page = doc.Pages(0);
  page->SetContentLoaded(false);
  try {
    doc.LoadPage(0);
    dtp::test::ExercisePage(doc, 0);
    page->SetThumbnailDirty(true);
    (void)page->Thumbnail();
  } catch (const dtp::EDtpError&) {
    return 0;
  }
  dtp::xml::TXmlDocument written;
  page->SaveToXml(written.CreateRoot("Page"));
  try {
    dtp::xml::TXmlDocument parsed;
    parsed.Parse(written.WriteCompact());
    dtp::TdtpDocument again;
    again.Pages(0)->LoadFromXml(parsed.Root());
  } catch (const dtp::EDtpError& e) {
    throw std::logic_error(std::string("a page that read failed to read back: ") + e.what());
  }
  doc.SetHost(nullptr);
  return 0;
}
