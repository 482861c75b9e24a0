#include "app/ui/dialog_host.h"

#include "app/card/card_objects.h"
#include "engine/document/document.h"
#include "engine/shapes/shape.h"

namespace kartolino {

ShapeRef::ShapeRef(const dtp::TdtpShape* shape)
    : m_ID(shape ? shape->ID() : 0),
      m_Card(shape && shape->Document() ? shape->Document()->Serial() : 0) {}

dtp::TdtpShape* ShapeRef::Get(dtp::TdtpDocument& doc) const {
  return doc.Serial() == m_Card ? dtp::card::FindShape(doc, m_ID) : nullptr;
}

} // namespace kartolino
