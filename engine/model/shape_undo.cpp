/*
 * Records shape changes as commands in the owning document's undo list, or in its redo list while
 * the document is recording redo, and replays them. Property changes are stored as a name plus
 * text; the typed helpers turn style bits, floats, integers and booleans into text that
 * SetPropertyByName parses back. A removed child is stored as its class name plus a byte block
 * holding its index in its parent, its ID and its saved form, so ExecuteCommand can rebuild it in
 * place. ExecuteCommand searches the shape tree depth-first for the shape whose ID the command
 * names.
 */
#include "engine/model/shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/model/document.h"
#include "engine/model/shape_internal.h"
#include "engine/persistence/part_bundle.h"
#include "platform/core/brackets.h"
#include "platform/core/bytes.h"
#include "platform/core/errors.h"
#include "platform/core/numeric.h"
#include "platform/core/text.h"

namespace dtp {

using namespace shape_detail;

// ---------------------------------------------------------------------------------------
// undo records

void TdtpShape::RecordStyleUndo(TdtpCommandKind kind, const std::string& name, uint8_t style) {
  // Each set bit adds one letter in a fixed order: style 5 (bits 1 and 4) gives "BU", and style 0
  // gives empty text.
  std::string text;
  if (style & 1) text += 'B';
  if (style & 2) text += 'I';
  if (style & 4) text += 'U';
  if (style & 8) text += 'S';
  RecordUndo(kind, name, text);
}

void TdtpShape::RecordFloatUndo(TdtpCommandKind kind, const std::string& name, float value) {
  RecordUndo(kind, name, xml::SingleToText(value));
}

void TdtpShape::RecordIntegerUndo(TdtpCommandKind kind, const std::string& name, int64_t value) {
  RecordUndo(kind, name, std::to_string(value));
}

void TdtpShape::RecordBooleanUndo(TdtpCommandKind kind, const std::string& name, bool value) {
  RecordUndo(kind, name, value ? "True" : "False");
}

void TdtpShape::RecordUndo(TdtpCommandKind kind, const std::string& name, const std::string& text) {
  // Without a document nothing is recorded; undo recording takes precedence over redo, and when
  // neither is active the change is dropped.
  if (!m_Document) return;
  if (m_Document->UndoEnabled())
    m_Document->AddUndo(std::make_unique<TdtpCommand>(kind, m_ID, name, text));
  else if (m_Document->IsRecordingRedo())
    m_Document->AddRedo(std::make_unique<TdtpCommand>(kind, m_ID, name, text));
}

void TdtpShape::RecordShapeUndo(TdtpCommandKind kind, TdtpShape* child) {
  if (!m_Document || !child) return;
  if (!m_Document->UndoEnabled() && !m_Document->IsRecordingRedo()) return;
  // The class name goes into Value so that replay can create a shape of the same class before
  // loading its saved form.
  auto cmd = std::make_unique<TdtpCommand>(kind, m_ID, "ClassName", child->ClassName());
  auto data = std::make_unique<Bytes>();
  // A child without a parent records index -1, which replay turns into an append at the end of the
  // list.
  TByteWriter(*data)
      .Int32(child->Parent() ? child->Parent()->IndexOfShape(child) : -1)
      .Int32(child->ID());
  AppendBlock(*data, child->SaveToString());
  cmd->Data = std::move(data);
  if (m_Document->UndoEnabled())
    m_Document->AddUndo(std::move(cmd));
  else
    m_Document->AddRedo(std::move(cmd));
  // The record now carries the bytes of the child's temporary parts.
  DeleteTemporaryStreams(m_Document, *child);
}

bool TdtpShape::ExecuteCommand(const TdtpCommand& command) {
  // A command for another ID is offered to each child in turn, and the first one that handles it
  // ends the search; false means no shape in this subtree has that ID.
  if (command.ID != m_ID) {
    // Index-based: executing a record may change the list behind us.
    for (size_t i = 0; i < m_Shapes.size(); ++i)
      if (m_Shapes[i]->ExecuteCommand(command)) return true;
    return false;
  }
  switch (command.Kind) {
  case ckProperty:
    SetPropertyByName(command.Name, command.Value);
    break;
  case ckChildAdded:
    // Undoing an addition deletes the child at the index stored in Value; text that does not parse
    // gives -1.
    DeleteShape(static_cast<int>(xml::TextToInt(command.Value, -1)));
    break;
  case ckChildRemoved: {
    if (!command.Data) break;
    TByteReader r(*command.Data, "Unexpected end of shape data");
    // Fields are read in the order RecordShapeUndo wrote them: index, ID, then the saved form.
    const int32_t index = r.Int32();
    const int32_t id = r.Int32();
    const std::string_view form = ReadBlock(r, "shape data");
    auto child = CreateShape(command.Value);
    TdtpShape* c = child.get();
    InsertShape(index < 0 ? ShapeCount() : index, std::move(child));
    c->LoadFromString(Bytes(form.begin(), form.end()));
    // The recorded ID is applied after loading, so later commands that name this ID find the
    // rebuilt child.
    c->SetID(id);
    break;
  }
  default:
    break;
  }
  // True whenever the ID matched, even for command kinds that change nothing.
  return true;
}

bool TdtpShape::SetPropertyByName(std::string_view name, std::string_view text) {
  struct TFloatSetter {
    const char* name;
    void (TdtpShape::*set)(float);
  };
  static const TFloatSetter kFloats[] = {
      {"DocLeft", &TdtpShape::SetDocLeft},   {"DocTop", &TdtpShape::SetDocTop},
      {"DocWidth", &TdtpShape::SetDocWidth}, {"DocHeight", &TdtpShape::SetDocHeight},
      {"DocAngle", &TdtpShape::SetDocAngle},
  };
  for (const auto& f : kFloats) {
    if (SameText(name, f.name)) {
      // Text that does not parse leaves the property unchanged, but the name still counts as
      // handled.
      if (const auto v = xml::ParseFloat(text)) (this->*f.set)(static_cast<float>(*v));
      return true;
    }
  }
  if (SameText(name, "MasterAlpha")) {
    // The old value is recorded through the float form, so accept "128" and "128.0".
    if (const auto v = xml::ParseFloat(text)) SetMasterAlpha(static_cast<int>(Round(*v)));
    return true;
  }
  // False tells the caller that the name is not one of the properties handled here.
  return false;
}

} // namespace dtp
