// Arbitrary text pasted into a page as if it came from the clipboard. What pastes is printed
// and painted; copied again, it must paste as many shapes into another document.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/errors.h"
#include "tests/support/card_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  dtp::TdtpDocument doc;
  doc.SetPageWidth(60);
  doc.SetPageHeight(40);
  try {
    if (doc.PasteFromXml(text) <= 0) return 0;
    dtp::test::ExercisePage(doc, 0);
  } catch (const dtp::EDtpError&) {
    return 0;
  }
  const std::string copied = doc.SelectionToXml();
  const int selected = doc.SelectedCount();
  dtp::TdtpDocument other;
  if (other.PasteFromXml(copied) != selected) std::abort();
  return 0;
}
