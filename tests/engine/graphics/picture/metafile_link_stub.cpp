// Until the metafile reader is part of the platform library, the test program links
// against this stand-in, which reads nothing. The metafile shape tests decode through
// their own fake (picture_fixture.h), so they do not depend on it. Delete this file once
// the reader is there; a weak definition gives way to it in the meantime.
#include "platform/metafile/metafile.h"

namespace dtp {

__attribute__((weak)) std::unique_ptr<TMetafile> TMetafile::Load(std::span<const uint8_t>) {
  throw EMetafileError("Metafile reader not available");
}

} // namespace dtp
