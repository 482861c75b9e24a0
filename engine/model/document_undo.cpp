#include "engine/model/document.h"

#include <algorithm>
#include <cmath>

#include "engine/model/page.h"
#include "engine/model/shape.h"
#include "platform/core/errors.h"
#include "platform/host/host.h"

namespace dtp {

// ---------------------------------------------------------------------------------------
// undo lists

void TdtpDocument::SetUndoEnabled(bool v) {
  m_UndoEnabled = v;
  if (!v) ClearUndo();
}

void TdtpDocument::AddUndo(TdtpCommandPtr cmd) {
  if (!UndoEnabled() || !cmd) return;
  if (m_UndoGroupDepth > 0) {
    if (m_GroupHasCommand) cmd->Grouped = true;
    m_GroupHasCommand = true;
  }
  // While redoing, the records the shapes file go back to the undo list; the rest of the
  // redo list must survive, and nothing is merged.
  if (!m_Redoing) {
    const TdtpCommand* p =
        (m_RedoList.empty() && !m_UndoList.empty()) ? m_UndoList.back().get() : nullptr;
    if (p && cmd->Kind == ckProperty && p->Kind == ckProperty && cmd->ID == p->ID &&
        cmd->Name == p->Name && cmd->Value == p->Value)
      return;
    m_RedoList.clear();
    // A saved state above the current one was reachable by redo only.
    if (m_SavedPosition > UndoPosition()) m_SavedPosition = kSavedStateLost;
  }
  m_UndoSize += cmd->Size();
  if (!cmd->Grouped) ++m_UndoGroups;
  m_UndoList.push_back(std::move(cmd));
  while (m_UndoSize > kUndoBudget && !m_UndoList.empty()) {
    // Any record of the lowest group gone, undo can no longer get back to the state below it.
    if (m_SavedPosition <= m_UndoBottom) m_SavedPosition = kSavedStateLost;
    if (!m_UndoList.front()->Grouped) {
      --m_UndoGroups;
      ++m_UndoBottom;
    }
    m_UndoSize -= m_UndoList.front()->Size();
    m_UndoList.pop_front();
  }
  // A trimmed list must not start in the middle of a group; the rest of a group counts as
  // one step, down to the state that is no longer known.
  if (!m_UndoList.empty() && m_UndoList.front()->Grouped) {
    m_UndoList.front()->Grouped = false;
    ++m_UndoGroups;
    --m_UndoBottom;
  }
  CheckUnsaved();
}

void TdtpDocument::AddRedo(TdtpCommandPtr cmd) {
  if (!IsRecordingRedo() || !cmd) return;
  if (m_UndoGroupDepth > 0) {
    if (m_GroupHasCommand) cmd->Grouped = true;
    m_GroupHasCommand = true;
  }
  m_RedoList.push_back(std::move(cmd));
}

void TdtpDocument::ClearUndo() {
  // The document stays as it is: saved if it was at the saved state.
  const bool atSaved = m_SavedPosition == UndoPosition();
  m_UndoList.clear();
  m_RedoList.clear();
  m_UndoSize = 0;
  m_UndoBottom = 0;
  m_UndoGroups = 0;
  m_SavedPosition = atSaved ? 0 : kSavedStateLost;
  m_EditFromSaved = kSavedStateLost;
  CheckUnsaved();
}

TdtpCommand* TdtpDocument::UndoItems(int i) const {
  if (i < 0 || i >= UndoCount()) return nullptr;
  return m_UndoList[static_cast<size_t>(i)].get();
}

TdtpCommand* TdtpDocument::RedoItems(int i) const {
  if (i < 0 || i >= RedoCount()) return nullptr;
  return m_RedoList[static_cast<size_t>(i)].get();
}

bool TdtpDocument::ExecuteCommand(const TdtpCommand& cmd) {
  if (cmd.ID == 0) return false;
  if (cmd.ID == kPageLayoutID) return ExecuteLayoutCommand(cmd);
  if (TdtpPage* page = CurrentPage()) {
    for (int i = 0; i < page->ShapeCount(); ++i)
      if (page->Shapes(i)->ExecuteCommand(cmd)) return true;
  }
  for (int i = 0; i < PageCount(); ++i)
    if (Pages(i)->ExecuteCommand(cmd)) return true;
  if (m_Host) m_Host->MessageBox("Unable to execute Undo");
  return false;
}

bool TdtpDocument::RunGroup(std::deque<TdtpCommandPtr>& from) {
  // The newest group: the last record that starts a group and every record after it.
  size_t start = from.size();
  while (start > 0) {
    --start;
    if (!from[start]->Grouped) break;
  }
  std::vector<TdtpCommandPtr> group;
  for (size_t i = start; i < from.size(); ++i) group.push_back(std::move(from[i]));
  from.erase(from.begin() + static_cast<std::ptrdiff_t>(start), from.end());
  if (&from == &m_UndoList) {
    for (const auto& c : group) m_UndoSize -= c->Size();
    if (!group.empty()) --m_UndoGroups;
  }
  bool allFound = true;
  {
    TUndoGuard bracket(*this);
    for (auto it = group.rbegin(); it != group.rend(); ++it)
      allFound = ExecuteCommand(**it) && allFound;
  }
  return allFound;
}

bool TdtpDocument::Undo() {
  CheckBusy();
  if (m_UndoList.empty()) return false;
  ++m_UndoExecuting;
  m_RecordingRedo = true;
  struct TRestore {
    TdtpDocument& d;
    ~TRestore() {
      --d.m_UndoExecuting;
      d.m_RecordingRedo = false;
    }
  } restore{*this};
  const bool allFound = RunGroup(m_UndoList);
  CheckUnsaved();
  return allFound;
}

bool TdtpDocument::Redo() {
  CheckBusy();
  if (m_RedoList.empty()) return false;
  m_Redoing = true;
  struct TRestore {
    TdtpDocument& d;
    ~TRestore() { d.m_Redoing = false; }
  } restore{*this};
  const bool allFound = RunGroup(m_RedoList);
  CheckUnsaved();
  return allFound;
}

bool TdtpDocument::RollBackTo(int64_t position) {
  if (position < m_UndoBottom || position > UndoPosition()) return false;
  while (UndoPosition() > position && !m_UndoList.empty()) Undo();
  m_RedoList.clear();
  // A saved state above this one was reachable by redo only.
  if (m_SavedPosition > UndoPosition()) m_SavedPosition = kSavedStateLost;
  CheckUnsaved();
  return true;
}

bool TdtpDocument::JoinUndoSince(int64_t position) {
  if (position < m_UndoBottom || position > UndoPosition()) return false;
  const int64_t groups = UndoPosition() - position;
  if (groups < 2) return true;
  // The records of the newest `groups` groups: from the start of the oldest of them on.
  size_t start = m_UndoList.size();
  for (int64_t found = 0; found < groups && start > 0;) {
    --start;
    if (!m_UndoList[start]->Grouped) ++found;
  }
  for (size_t i = start + 1; i < m_UndoList.size(); ++i) m_UndoList[i]->Grouped = true;
  const int64_t top = UndoPosition();
  m_UndoGroups -= groups - 1;
  // The state at the top is the joined group's; those in between are gone.
  if (m_SavedPosition == top)
    m_SavedPosition = UndoPosition();
  else if (m_SavedPosition > position)
    m_SavedPosition = kSavedStateLost;
  CheckUnsaved();
  return true;
}

} // namespace dtp
