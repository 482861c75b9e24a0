// The page list as a whole, changed as one undo step: a card given another format keeps the
// pages it shares with it, gains the pages it lacks, and gets everything back on undo.
#include <algorithm>

#include "engine/model/document.h"
#include "engine/model/page.h"
#include "engine/persistence/part_bundle.h"
#include "platform/core/bytes.h"
#include "platform/core/errors.h"

namespace dtp {

namespace {

// The undo record's name. ExecuteLayoutCommand takes only records bearing it.
constexpr const char* kLayoutRecordName = "PageLayout";

// Layout format: an int32 count, then for each entry an int32 ID, width and height as float32, and
// the name as a block. DecodeLayout reads the fields in exactly this order.
std::unique_ptr<std::vector<uint8_t>>
EncodeLayout(const std::vector<TdtpDocument::TPageLayoutEntry>& layout) {
  auto data = std::make_unique<std::vector<uint8_t>>();
  TByteWriter w(*data);
  w.Int32(static_cast<int32_t>(layout.size()));
  for (const auto& e : layout) {
    w.Int32(e.ID).Float32(e.Width).Float32(e.Height);
    AppendBlock(*data, std::span(reinterpret_cast<const uint8_t*>(e.Name.data()), e.Name.size()));
  }
  return data;
}

std::vector<TdtpDocument::TPageLayoutEntry> DecodeLayout(const std::vector<uint8_t>& data) {
  TByteReader r(data, "Unexpected end of page layout");
  const int32_t count = r.Int32();
  // The count is checked before the vector is sized, so damaged data cannot ask for a huge
  // allocation. Data that ends early raises the reader's message instead.
  if (count < 0 || count > kMaxPageCount) throw EDtpError("Invalid page count");
  std::vector<TdtpDocument::TPageLayoutEntry> layout(static_cast<size_t>(count));
  for (auto& e : layout) {
    e.ID = r.Int32();
    e.Width = r.Float32();
    e.Height = r.Float32();
    e.Name = std::string(ReadBlock(r, "page name"));
  }
  return layout;
}

} // namespace

// The pages in their current order, each with its ID, name and size. This is what an undo record
// stores.
std::vector<TdtpDocument::TPageLayoutEntry> TdtpDocument::PageLayout() const {
  std::vector<TPageLayoutEntry> layout;
  for (const auto& p : m_Pages)
    layout.push_back({p->ID(), p->Name(), p->DocWidth(), p->DocHeight()});
  return layout;
}

void TdtpDocument::ChangePageLayout(const std::vector<TPageLayoutEntry>& layout,
                                    const std::string& tag) {
  CheckBusy();
  // The size is checked before any page is read or changed, so a rejected layout leaves the card
  // untouched.
  if (layout.size() > static_cast<size_t>(kMaxPageCount)) throw EDtpError("Invalid page count");
  // Every page is read first: pages change places, and a page is read by its place.
  for (int i = 0; i < PageCount(); ++i) Pages(i)->EnsureLoaded();
  {
    TUndoGuard step(*this);
    // The old layout is recorded first, and undo is then silenced, so the pages deleted and
    // created while applying add no records of their own. The whole change is one step.
    RecordPageLayout();
    TDisableUndoGuard quiet(*this);
    m_LayoutTag = tag;
    ApplyPageLayout(layout);
  }
  SetModified(true);
}

// The record goes to the undo list normally. While undo is off but redo is being recorded (an undo
// running), it goes to the redo list instead. With neither, nothing is kept.
void TdtpDocument::RecordPageLayout() {
  if (!UndoEnabled() && !IsRecordingRedo()) return;
  auto cmd =
      std::make_unique<TdtpCommand>(ckProperty, kPageLayoutID, kLayoutRecordName, m_LayoutTag);
  cmd->Data = EncodeLayout(PageLayout());
  if (UndoEnabled())
    AddUndo(std::move(cmd));
  else
    AddRedo(std::move(cmd));
}

// Returns false for records that are not layouts, leaving them to other handlers. The current
// layout is recorded before the stored one is applied, so undo and redo keep swapping the two
// layouts.
bool TdtpDocument::ExecuteLayoutCommand(const TdtpCommand& cmd) {
  if (cmd.Name != kLayoutRecordName || !cmd.Data) return false;
  const std::vector<TPageLayoutEntry> layout = DecodeLayout(*cmd.Data);
  for (int i = 0; i < PageCount(); ++i) Pages(i)->EnsureLoaded();
  RecordPageLayout();
  TDisableUndoGuard quiet(*this);
  m_LayoutTag = cmd.Value;
  ApplyPageLayout(layout);
  return true;
}

// The counter stays raised while the layout is applied, and TDone lowers it again even when a step
// throws.
void TdtpDocument::ApplyPageLayout(const std::vector<TPageLayoutEntry>& layout) {
  ++m_ApplyingLayout;
  struct TDone {
    int& Count;
    ~TDone() { --Count; }
  } done{m_ApplyingLayout};
  const TdtpPage* current = CurrentPage();
  // Pages the layout does not list go, last first (their stored parts with them).
  for (int i = PageCount() - 1; i >= 0; --i) {
    const int32_t id = Pages(i)->ID();
    const bool listed = std::any_of(layout.begin(), layout.end(),
                                    [id](const TPageLayoutEntry& e) { return e.ID == id; });
    if (!listed) {
      if (Pages(i) == current) current = nullptr;
      DeletePage(i);
    }
  }
  DisconnectCurrentPage();
  std::vector<std::unique_ptr<TdtpPage>> pages;
  for (const TPageLayoutEntry& e : layout) {
    auto found = std::find_if(m_Pages.begin(), m_Pages.end(),
                              [&e](const auto& p) { return p && e.ID != 0 && p->ID() == e.ID; });
    std::unique_ptr<TdtpPage> page;
    if (found != m_Pages.end()) {
      page = std::move(*found);
    } else {
      page = std::make_unique<TdtpPage>();
      // A new page starts at the document's default size; a positive width or height in the layout
      // replaces it below.
      page->SetBounds(page->DocLeft(), page->DocTop(), m_DefaultPageWidth, m_DefaultPageHeight);
      page->SetDocument(this);
      page->SetContentLoaded(true);
      if (e.ID != 0) page->SetID(e.ID);
    }
    pages.push_back(std::move(page));
  }
  // Unlisted pages were deleted above and listed ones moved out, so only null pointers are dropped
  // here.
  m_Pages = std::move(pages);
  for (size_t i = 0; i < layout.size(); ++i) {
    TdtpPage& page = *m_Pages[i];
    page.SetName(layout[i].Name);
    // A width or height of zero or less keeps the page's current size.
    if (layout[i].Width > 0) page.SetDocWidth(layout[i].Width);
    if (layout[i].Height > 0) page.SetDocHeight(layout[i].Height);
    // Stored parts are found by place: every page is written again on the next save.
    page.SetModified(true);
    page.SetThumbnailDirty(true);
  }
  auto at = std::find_if(m_Pages.begin(), m_Pages.end(),
                         [current](const auto& p) { return p.get() == current; });
  m_CurrentPageIndex = -1;
  // If the current page was deleted, the first page becomes current.
  SetCurrentPageIndex(at != m_Pages.end() ? static_cast<int>(at - m_Pages.begin()) : 0);
  for (const auto& p : m_Pages) FirePageChanged(p.get());
  FirePageChanged(nullptr);
  Repaint();
}

} // namespace dtp
