// Arbitrary bytes through the metafile reader as EMF seeds start them; see metafile_fuzz.h.
#include "fuzz/metafile_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzMetafile(data, size);
}
