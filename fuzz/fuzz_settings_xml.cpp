// Arbitrary bytes as a card's settings part "Index.xml" beside two fixed pages: the card is
// opened, every page (and one added with the default size) printed, painted and drawn as a
// thumbnail in the view; then the card is saved and must open again.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/host/fake_host.h"
#include "tests/support/card_exercise.h"
#include "tests/support/memory_storage.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}

// A default page with a shape and a page of its own size and margins.
const char kDefaultPage[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Page Index=\"1\"><ClassName>TdtpPage"
    "</ClassName><DocWidth>105</DocWidth><DocHeight>148</DocHeight><Shape Index=\"1\">"
    "<ClassName>TdtpShape</ClassName><DocLeft>5</DocLeft><DocTop>5</DocTop><DocWidth>20"
    "</DocWidth><DocHeight>10</DocHeight><DocAngle>30</DocAngle></Shape></Page>\n";
const char kOwnPage[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Page Index=\"2\"><IsDefaultPage>False"
    "</IsDefaultPage><MarginLeft>3</MarginLeft><GridSize>4</GridSize><PageColor>$00C0FFFF"
    "</PageColor><PageWidth>40</PageWidth><PageHeight>30</PageHeight><ClassName>TdtpPage"
    "</ClassName><DocWidth>40</DocWidth><DocHeight>30</DocHeight></Page>\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  dtp::test::TMemoryStorage storage;
  storage.WriteStream("Index.xml", std::vector<uint8_t>(data, data + size));
  storage.WriteStream(dtp::PagePartName(1), Bytes(kDefaultPage));
  storage.WriteStream(dtp::PagePartName(2), Bytes(kOwnPage));
  dtp::TFakeHost host;
  dtp::TdtpDocument doc;
  doc.SetHost(&host);
  doc.SetStorage(&storage);
  try {
    doc.LoadFromArchive();
    doc.AddPage(nullptr);
    for (int p = 0; p < doc.PageCount(); ++p) {
      dtp::test::ExercisePage(doc, p);
      doc.Pages(p)->SetThumbnailDirty(true);
      (void)doc.Pages(p)->Thumbnail();
    }
  } catch (const dtp::EDtpError&) {
    doc.SetHost(nullptr);
    return 0;
  }
  dtp::test::TMemoryStorage saved;
  try {
    doc.SetStorage(&saved);
    doc.SaveToArchive();
    dtp::TdtpDocument again;
    again.SetStorage(&saved);
    again.LoadFromArchive();
    if (again.PageCount() != doc.PageCount())
      throw std::logic_error("saved settings reopened with another page count");
  } catch (const dtp::EDtpError& e) {
    throw std::logic_error(std::string("settings that read failed to save and reopen: ") +
                           e.what());
  }
  doc.SetHost(nullptr);
  return 0;
}
