/*
 * Writes a shape's flags, anchors, limits, geometry and name as named XML values. Each child is
 * written as a nested "Shape" element, and the document's hooks are called last. Reading mirrors
 * this: common fields first, then children matched to existing ones by order or created through
 * the class registry by their "ClassName". The string form bundles the compact XML with the
 * resource parts named by GetResourceNames. Assign copies a shape by saving the source to that
 * form and loading it.
 */
#include "engine/model/shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/model/document.h"
#include "engine/model/shape_internal.h"
#include "engine/persistence/part_bundle.h"
#include "platform/core/brackets.h"
#include "platform/core/errors.h"
#include "platform/core/numeric.h"
#include "platform/core/text.h"

namespace dtp {

using namespace shape_detail;

namespace {

struct TAnchorName {
  const char* name;
  TShapeAnchors bit;
};
// One table drives both saving and loading, so each anchor name stays paired with its bit.
constexpr TAnchorName kAnchorNames[] = {
    {"default", saDefault},     {"PosXProp", saPosXProp},   {"PosYProp", saPosYProp},
    {"SizeXProp", saSizeXProp}, {"SizeYProp", saSizeYProp}, {"LeftLock", saLeftLock},
    {"TopLock", saTopLock},     {"RightLock", saRightLock}, {"BottomLock", saBottomLock},
};

} // namespace

// ---------------------------------------------------------------------------------------
// persistence

void TdtpShape::SaveToXml(xml::TXmlNode node) const {
  node.WriteString("ClassName", ClassName());
  node.WriteBool("AllowResize", m_AllowResize, true);
  node.WriteBool("AllowMove", m_AllowMove, true);
  node.WriteBool("AllowRotate", m_AllowRotate, true);
  node.WriteBool("AllowSelect", m_AllowSelect, true);
  node.WriteBool("AllowDelete", m_AllowDelete, true);
  node.WriteBool("AllowEdit", m_AllowEdit, true);
  xml::TXmlNode anchors = node.AddChild("Anchors");
  for (const auto& a : kAnchorNames) anchors.WriteBool(a.name, (m_Anchors & a.bit) != 0, false);
  node.WriteFloat("AspectRatio", m_AspectRatio, 0);
  node.WriteFloat("CurbLeft", m_CurbLeft, 0);
  node.WriteFloat("CurbTop", m_CurbTop, 0);
  node.WriteFloat("CurbRight", m_CurbRight, 0);
  node.WriteFloat("CurbBottom", m_CurbBottom, 0);
  node.WriteFloat("ConstraintMinHeight", m_Constraints->MinHeight, 0);
  node.WriteFloat("ConstraintMinWidth", m_Constraints->MinWidth, 0);
  node.WriteFloat("ConstraintMaxHeight", m_Constraints->MaxHeight, 0);
  node.WriteFloat("ConstraintMaxWidth", m_Constraints->MaxWidth, 0);
  node.WriteFloat("DocAngle", m_DocAngle, 0);
  node.WriteFloat("DocLeft", m_DocLeft, 0);
  node.WriteFloat("DocTop", m_DocTop, 0);
  node.WriteFloat("DocHeight", m_DocHeight, 0);
  node.WriteFloat("DocWidth", m_DocWidth, 0);
  node.WriteBool("Flipped", m_Flipped, false);
  node.WriteBool("Grouped", m_Grouped, false);
  node.WriteBool("Mirrored", m_Mirrored, false);
  node.WriteString("Name", m_Name);
  node.WriteBool("PreserveAspect", m_PreserveAspect, false);
  node.WriteInteger("Tag", m_Tag, 0);
  node.WriteBool("Visible", m_Visible, true);
  // The alpha is written as two hex digits, with 255 as the default.
  node.WriteHex("MasterAlpha", static_cast<uint32_t>(m_MasterAlpha), 2, 255);
  for (size_t i = 0; i < m_Shapes.size(); ++i) {
    xml::TXmlNode child = node.AddChild("Shape");
    // The index counts from 1; loading ignores it and matches children by their order.
    child.SetAttribute("Index", std::to_string(i + 1));
    m_Shapes[i]->SaveToXml(child);
  }
  if (m_Document && m_Document->OnShapeSaveAdditionalInfo)
    m_Document->OnShapeSaveAdditionalInfo(m_Document, const_cast<TdtpShape*>(this), node);
}

void TdtpShape::ReadCommonXml(xml::TXmlNode node) {
  m_AllowResize = node.ReadBool("AllowResize", true);
  m_AllowMove = node.ReadBool("AllowMove", true);
  m_AllowRotate = node.ReadBool("AllowRotate", true);
  m_AllowSelect = node.ReadBool("AllowSelect", true);
  m_AllowDelete = node.ReadBool("AllowDelete", true);
  m_AllowEdit = node.ReadBool("AllowEdit", true);
  // If there is no Anchors element, m_Anchors keeps its current value.
  if (const xml::TXmlNode anchors = node.FindChild("Anchors")) {
    m_Anchors = 0;
    for (const auto& a : kAnchorNames)
      if (anchors.ReadBool(a.name, false)) m_Anchors |= a.bit;
  }
  // A missing number reads as 0.
  const auto f = [&](const char* name) { return static_cast<float>(node.ReadFloat(name, 0)); };
  m_AspectRatio = f("AspectRatio");
  m_CurbLeft = f("CurbLeft");
  m_CurbTop = f("CurbTop");
  m_CurbRight = f("CurbRight");
  m_CurbBottom = f("CurbBottom");
  m_Constraints->MinHeight = f("ConstraintMinHeight");
  m_Constraints->MinWidth = f("ConstraintMinWidth");
  m_Constraints->MaxHeight = f("ConstraintMaxHeight");
  m_Constraints->MaxWidth = f("ConstraintMaxWidth");
  // The angle is set directly rather than through SetDocAngle, so the trig cache is refreshed
  // here.
  m_DocAngle = f("DocAngle");
  UpdateAngleTrig();
  m_DocLeft = f("DocLeft");
  m_DocTop = f("DocTop");
  m_DocHeight = f("DocHeight");
  m_DocWidth = f("DocWidth");
  m_Flipped = node.ReadBool("Flipped", false);
  m_Grouped = node.ReadBool("Grouped", false);
  m_Mirrored = node.ReadBool("Mirrored", false);
  m_Name = node.ReadString("Name");
  m_PreserveAspect = node.ReadBool("PreserveAspect", false);
  m_Tag = static_cast<int32_t>(node.ReadInteger("Tag", 0));
  m_Visible = node.ReadBool("Visible", true);
  // Out-of-range values are clamped; for example, 300 becomes 255.
  m_MasterAlpha =
      static_cast<int>(std::clamp<int64_t>(node.ReadInteger("MasterAlpha", 255), 0, 255));
  // A resolution of 0 makes LocalToCachePixel report no cache until it is set again.
  m_CacheDpm = 0;
}

void TdtpShape::LoadFromXml(xml::TXmlNode node) {
  // Reading restores stored state; it is not an edit the user could undo.
  TDisableUndoGuard quiet(m_Document);
  // Clear runs before the null check, so a missing node still leaves the shape cleared.
  Clear();
  if (!node) throw EDtpError("XML Node is not assigned");
  ReadCommonXml(node);
  int k = 0;
  for (const xml::TXmlNode element : node.Elements("Shape")) {
    // An existing child at position k is reused; otherwise one is created from the element's class
    // name.
    TdtpShape* child = Shapes(k);
    try {
      if (!child) {
        AddShape(CreateShape(element.ReadString("ClassName")));
        child = Shapes(ShapeCount() - 1);
      }
      child->LoadFromXml(element);
      child->Loaded();
      ++k;
    } catch (const std::exception& e) {
      ReportError(e.what());
      DeleteShape(ShapeCount() - 1);
      k = ShapeCount();
    }
  }
  UpdateMargins();
  if (m_Document && m_Document->OnShapeLoadAdditionalInfo)
    m_Document->OnShapeLoadAdditionalInfo(m_Document, this, node);
}

Bytes TdtpShape::SaveToString() const {
  // Resource names are gathered only when there is storage to read them from.
  IStreamStorage* storage = m_Document ? m_Document->Storage() : nullptr;
  std::vector<std::string> names;
  if (storage) GetResourceNames(names);
  xml::TXmlDocument doc;
  SaveToXml(doc.CreateRoot("shape"));
  return WritePartBundle(storage, names, doc.WriteCompact());
}

void TdtpShape::LoadFromString(const Bytes& bytes) {
  // Empty input leaves the shape unchanged.
  if (bytes.empty()) return;
  // Take the whole form apart before anything changes.
  const TPartBundle bundle = ReadPartBundle(bytes, "shape data");
  xml::TXmlDocument doc;
  doc.Parse(bundle.Xml);
  StoreBundleParts(m_Document ? m_Document->Storage() : nullptr, bundle);
  LoadFromXml(doc.Root());
  Loaded();
}

void TdtpShape::Assign(const TdtpShape& source) {
  if (&source == this) return;
  // The source's form is taken before Clear runs.
  const Bytes form = source.SaveToString();
  Clear();
  LoadFromString(form);
  AssignEvents(source);
}

} // namespace dtp
