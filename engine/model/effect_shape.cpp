/*
 * Owns an ordered list of effects for a shape and keeps three things in step with it: the undo
 * log, the shape's rebuilds and notifications, and the render pass. Add, insert and delete each
 * invalidate, file an undo record, change the list, then call Rebuild and Changed. ExecuteCommand
 * reverses those records through the same methods. PostProcess applies the enabled effects in list
 * order to the painted bitmap, keeping each effect's snapshot and an unprocessed copy only while
 * some later effect still reads them. XML saving and loading write the list as child "Effect"
 * elements and rebuild it from them.
 */
#include "engine/model/effect_shape.h"

#include "engine/model/document.h"
#include "engine/model/effect.h"
#include "engine/persistence/part_bundle.h"
#include "platform/core/bytes.h"
#include "platform/core/errors.h"
#include "platform/xml/values.h"

namespace dtp {

TdtpEffectShape::TdtpEffectShape() = default;
TdtpEffectShape::~TdtpEffectShape() = default;

TdtpEffect* TdtpEffectShape::Effects(int i) const {
  if (i < 0 || i >= EffectCount()) return nullptr;
  return m_Effects[static_cast<size_t>(i)].get();
}

// Compares by pointer identity, so -1 comes back for any effect not in the list, null included.
int TdtpEffectShape::IndexOfEffect(const TdtpEffect* effect) const {
  for (size_t i = 0; i < m_Effects.size(); ++i)
    if (m_Effects[i].get() == effect) return static_cast<int>(i);
  return -1;
}

int TdtpEffectShape::AddEffect(std::unique_ptr<TdtpEffect> effect) {
  if (!effect) return -1;
  Invalidate();
  // The record is filed before push_back, so the index it stores is the slot the effect is about
  // to take: with two effects already present it is 2.
  const int index = EffectCount();
  RecordEffectUndo(ckEffectAdded, effect.get(), xml::IntToText(index), "", index);
  // Taken before the move, since the unique_ptr parameter is empty afterwards.
  TdtpEffect* e = effect.get();
  m_Effects.push_back(std::move(effect));
  e->SetShape(this);
  Rebuild();
  Changed();
  return index;
}

void TdtpEffectShape::InsertEffect(int i, std::unique_ptr<TdtpEffect> effect) {
  // A rejected effect is destroyed with the parameter on return; i equal to EffectCount appends.
  if (!effect || i < 0 || i > EffectCount()) return;
  Invalidate();
  RecordEffectUndo(ckEffectAdded, effect.get(), xml::IntToText(i), "", i);
  TdtpEffect* e = effect.get();
  m_Effects.insert(m_Effects.begin() + i, std::move(effect));
  e->SetShape(this);
  Rebuild();
  Changed();
}

void TdtpEffectShape::DeleteEffect(int i) {
  TdtpEffect* e = Effects(i);
  if (!e) return;
  Invalidate();
  // Recorded while the effect still exists: the record saves its class name and state, and its
  // temporary parts are deleted before the erase below destroys it.
  RecordEffectUndo(ckEffectRemoved, e, e->ClassName(), xml::IntToText(i), i);
  m_Effects.erase(m_Effects.begin() + i);
  Rebuild();
  Changed();
}

void TdtpEffectShape::RecordEffectUndo(TdtpCommandKind kind, const TdtpEffect* effect,
                                       const std::string& oldValue, const std::string& name,
                                       int index) {
  if (!m_Document || !effect) return;
  // Records go to the undo list, or to the redo list while the document records redo. Reversing a
  // record through DeleteEffect or InsertEffect therefore files its inverse in whichever list is
  // active.
  if (!m_Document->UndoEnabled() && !m_Document->IsRecordingRedo()) return;
  std::string recordName = name;
  // Property records pack the effect index into the name: index 2 and name "Opacity" give
  // "2.Opacity", which ExecuteCommand splits again at the first dot.
  if (kind == ckEffectProperty) recordName = xml::IntToText(index) + "." + name;
  auto cmd = std::make_unique<TdtpCommand>(kind, m_ID, recordName, oldValue);
  if (kind == ckEffectRemoved) {
    auto data = std::make_unique<Bytes>();
    // Only removals carry data: the effect's saved state framed as one block, which ExecuteCommand
    // reads back with ReadBlock.
    AppendBlock(*data, effect->SaveState());
    cmd->Data = std::move(data);
  }
  if (m_Document->UndoEnabled())
    m_Document->AddUndo(std::move(cmd));
  else
    m_Document->AddRedo(std::move(cmd));
  if (kind == ckEffectRemoved) {
    // The record now carries the bytes of the effect's temporary parts.
    std::vector<std::string> names;
    effect->GetResourceNames(names);
    DeleteTemporaryParts(m_Document->Storage(), names);
  }
}

bool TdtpEffectShape::ExecuteCommand(const TdtpCommand& command) {
  // Anything for another ID, or outside the effect kinds from ckEffectAdded to ckEffectProperty in
  // enum order, goes to the base class.
  if (command.ID != m_ID || command.Kind < ckEffectAdded || command.Kind > ckEffectProperty)
    return TdtpShape::ExecuteCommand(command);
  switch (command.Kind) {
  case ckEffectAdded:
    // Reversing an addition deletes the effect at the index stored in Value, with -1 as the parse
    // fallback; DeleteEffect ignores that.
    DeleteEffect(static_cast<int>(xml::TextToInt(command.Value, -1)));
    break;
  case ckEffectRemoved: {
    const int index = static_cast<int>(xml::TextToInt(command.Name, -1));
    // The index may equal EffectCount, which re-inserts at the end; the class name comes from
    // Value.
    if (index < 0 || index > EffectCount()) break;
    Bytes state;
    // Without data the effect loads an empty state.
    if (command.Data) {
      TByteReader r(*command.Data, "Unexpected end of effect data");
      const std::string_view block = ReadBlock(r, "effect data");
      state.assign(block.begin(), block.end());
    }
    auto effect = CreateEffect(command.Value);
    TdtpEffect* e = effect.get();
    InsertEffect(index, std::move(effect));
    e->LoadState(state);
    e->Prepare();
    // InsertEffect rebuilt before the state was loaded; this rebuild reflects the restored state.
    Rebuild();
    break;
  }
  case ckEffectProperty: {
    const size_t dot = command.Name.find('.');
    if (dot == std::string::npos) break;
    // Everything after the first dot is the property name, dots included. A non-numeric index, or
    // one with no effect, changes nothing.
    const auto n = xml::ParseInt(std::string_view(command.Name).substr(0, dot));
    if (TdtpEffect* e = n ? Effects(static_cast<int>(*n)) : nullptr)
      e->SetPropertyText(std::string_view(command.Name).substr(dot + 1), command.Value);
    break;
  }
  default:
    break;
  }
  // True for every effect kind, including records whose index no longer matches an effect.
  return true;
}

void TdtpEffectShape::SetDocument(TdtpDocument* doc) {
  TdtpShape::SetDocument(doc);
  // The base class takes the document first, then each effect is bound to this shape again.
  for (auto& e : m_Effects) e->SetShape(this);
}

void TdtpEffectShape::GetResources(std::vector<TdtpResource*>& list) const {
  TdtpShape::GetResources(list);
  for (const auto& e : m_Effects) e->GetResources(list);
}

void TdtpEffectShape::GetResourceNames(std::vector<std::string>& list) const {
  TdtpShape::GetResourceNames(list);
  for (const auto& e : m_Effects) e->GetResourceNames(list);
}

bool TdtpEffectShape::HasBitmapEffects() const {
  if (TdtpShape::HasBitmapEffects()) return true;
  // Any enabled effect counts, whatever it does.
  for (const auto& e : m_Effects)
    if (e->Enabled()) return true;
  return false;
}

void TdtpEffectShape::PostProcess(TBitmap32& bitmap, const TDeviceContext& context) {
  {
    // Snapshots and the unprocessed copy live for this one run, also when an effect throws.
    struct TRunState {
      TdtpEffectShape& shape;
      ~TRunState() {
        for (auto& e : shape.m_Effects) {
          e->SetKeepSnapshot(false);
          e->FreeSnapshot();
        }
        shape.FreeUnprocessedCopy();
      }
    } runState{*this};
    // An effect reads the snapshot of an earlier effect; one naming itself or a later effect
    // finds none (it does not exist yet when the reader runs), so it costs none. Each
    // snapshot goes as soon as its last reader has run.
    const size_t n = m_Effects.size();
    std::vector<std::vector<size_t>> freeAfter(n);
    std::vector<int64_t> lastReader(n, -1);
    int64_t lastUnprocessedReader = -1;
    for (size_t k = 0; k < n; ++k) {
      if (!m_Effects[k]->Enabled()) continue;
      const int32_t source = m_Effects[k]->Source();
      if (source == -1) lastUnprocessedReader = int64_t(k);
      // Only enabled readers count, and a Source equal to or above k is ignored. With three
      // effects where effect 1 has Source -1 and effect 2 has Source 0, lastUnprocessedReader is
      // 1, lastReader[0] is 2, and freeAfter[2] holds 0.
      if (source >= 0 && size_t(source) < k) lastReader[size_t(source)] = int64_t(k);
    }
    for (size_t k = 0; k < n; ++k) {
      m_Effects[k]->SetKeepSnapshot(lastReader[k] >= 0);
      if (lastReader[k] >= 0) freeAfter[size_t(lastReader[k])].push_back(k);
    }
    if (lastUnprocessedReader >= 0) {
      m_UnprocessedCopy = std::make_unique<TBitmap32>(bitmap);
      // Four bytes per pixel of the 32-bit bitmap, so a 100 by 50 picture counts 20000 bytes;
      // FreeUnprocessedCopy subtracts the same figure.
      CountSnapshotBytes(int64_t(bitmap.Width()) * bitmap.Height() * 4);
    }
    for (size_t k = 0; k < n; ++k) {
      TdtpEffect& e = *m_Effects[k];
      if (e.Enabled()) e.Apply(bitmap, context);
      // A disabled effect that is read still takes a snapshot, of the picture as the effects
      // before it left it.
      if (e.KeepSnapshot()) e.TakeSnapshot(bitmap);
      for (const size_t done : freeAfter[k]) m_Effects[done]->FreeSnapshot();
      // In the example above, the copy goes after effect 1 and effect 0's snapshot after effect 2.
      if (int64_t(k) == lastUnprocessedReader) FreeUnprocessedCopy();
    }
  }
  // Base post-processing runs after the scope closes, when all snapshots are already released.
  TdtpShape::PostProcess(bitmap, context);
}

void TdtpEffectShape::FreeUnprocessedCopy() {
  // The early return stops the count from being lowered twice when both the loop and the TRunState
  // destructor call this.
  if (!m_UnprocessedCopy) return;
  CountSnapshotBytes(-int64_t(m_UnprocessedCopy->Width()) * m_UnprocessedCopy->Height() * 4);
  m_UnprocessedCopy.reset();
}

void TdtpEffectShape::AdjustMargins(float& left, float& top, float& bottom, float& right) const {
  // The effects widen the margins before the base class adjusts them.
  for (const auto& e : m_Effects) e->AdjustMargins(left, top, bottom, right);
  TdtpShape::AdjustMargins(left, top, bottom, right);
}

void TdtpEffectShape::Clear() {
  m_Effects.clear();
  TdtpShape::Clear();
}

void TdtpEffectShape::SaveToXml(xml::TXmlNode node) const {
  TdtpShape::SaveToXml(node);
  for (size_t i = 0; i < m_Effects.size(); ++i) {
    xml::TXmlNode element = node.AddChild("Effect");
    // The Index attribute counts from 1; LoadFromXml does not read it and relies on element order.
    element.SetAttribute("Index", std::to_string(i + 1));
    m_Effects[i]->SaveToXml(element);
  }
}

void TdtpEffectShape::LoadFromXml(xml::TXmlNode node) {
  TdtpShape::LoadFromXml(node);
  // The guard is held for the whole loop of adds. AddEffect rebuilds after each add, and the final
  // Rebuild comes after every Prepare, so it sees the loaded settings.
  TDisableUndoGuard quiet(m_Document);
  for (const xml::TXmlNode element : node.Elements("Effect")) {
    const int index = AddEffect(CreateEffect(element.ReadString("ClassName")));
    TdtpEffect* e = Effects(index);
    e->LoadFromXml(element);
    e->Prepare();
  }
  if (!m_Effects.empty()) Rebuild();
}

} // namespace dtp
