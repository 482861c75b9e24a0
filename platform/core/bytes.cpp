#include "platform/core/bytes.h"

namespace dtp {

void TByteReader::Fail() const {
  m_Raise(m_Message);
  // A raise function that returns must still not let the parse go on.
  throw EStreamError(m_Message);
}

} // namespace dtp
