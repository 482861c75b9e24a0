/*
 * Keeps the stream's bytes in fixed-size, private anonymous mmap pages listed in a TPages block,
 * which streams hold through shared_ptr. Assigning from a stream with the same page size, or from
 * weak bytes, shares the block. Own copies every page into a fresh block before any change while
 * the block is shared or frozen, which gives copy on write. SetSize maps or unmaps pages at the
 * end of the list and keeps m_Size and m_Position consistent. Read, Write and Bytes find a byte by
 * position / page size and position % page size.
 */
#include "engine/persistence/map_stream.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/limits.h"

namespace dtp {

namespace {

constexpr const char* kMsgPageSizeZero = "Memory map page size is zero";
// The lower bound for DefaultPageSize.
constexpr int64_t kMinPageSize = 65536;

[[noreturn]] void RaiseSystemError(int error) {
  throw EStreamError(std::strerror(error));
}

} // namespace

struct TMapStream::TPages {
  explicit TPages(int64_t pageSize) : PageSize(pageSize) {}
  ~TPages() {
    // Every page was mapped with PageSize bytes, so it is unmapped with the same length; failures
    // are ignored here.
    for (uint8_t* page : List) munmap(page, static_cast<size_t>(PageSize));
  }
  TPages(const TPages&) = delete;
  TPages& operator=(const TPages&) = delete;
  // Only maps the page; the caller appends it to List. Fresh anonymous pages read as zero.
  uint8_t* Map() const {
    void* page = mmap(nullptr, static_cast<size_t>(PageSize), PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) RaiseSystemError(errno);
    return static_cast<uint8_t*>(page);
  }
  int64_t PageSize;
  std::vector<uint8_t*> List;
  // Handed out as weak bytes: the pages never change again, even for their only holder.
  bool Frozen = false;
};

int64_t TMapStream::DefaultPageSize() {
  const long system = sysconf(_SC_PAGESIZE);
  if (system <= 0) return 0;
  // Rounds 64 KiB up to a multiple of the system page size: 4096 and 16384 both give 65536. A
  // failed sysconf gives 0, which the constructor rejects.
  return (kMinPageSize + system - 1) / system * system;
}

TMapStream::TMapStream() : TMapStream(DefaultPageSize()) {}

TMapStream::TMapStream(int64_t pageSize) : m_PageSize(pageSize) {
  if (m_PageSize <= 0) throw EStreamError(kMsgPageSizeZero);
  // The block starts empty; pages are mapped only when SetSize or Write grows the stream.
  m_Pages = std::make_shared<TPages>(m_PageSize);
}

TMapStream::~TMapStream() = default;

size_t TMapStream::PageCount() const {
  return m_Pages->List.size();
}

bool TMapStream::Shared() const {
  // A use count above one means another stream holds the block. Frozen covers a block whose weak
  // handle was handed out even when this stream is its only owner.
  return m_Pages.use_count() > 1 || m_Pages->Frozen;
}

void TMapStream::Own() {
  if (!Shared()) return;
  // Every page is copied, not only the one about to change; the old block stays untouched for its
  // other holders.
  auto own = std::make_shared<TPages>(m_PageSize);
  own->List.reserve(m_Pages->List.size());
  for (const uint8_t* page : m_Pages->List) {
    own->List.push_back(own->Map());
    std::memcpy(own->List.back(), page, static_cast<size_t>(m_PageSize));
  }
  m_Pages = std::move(own);
}

void TMapStream::SetSize(int64_t size) {
  if (size < 0) size = 0;
  // A stream is one picture file; anything beyond the decode limit is not one.
  if (size > limits::kMaxPictureBytes) RaiseSystemError(ENOMEM);
  // A shared block shrinking to zero is replaced by an empty block rather than copied page by page
  // only to be unmapped.
  if (size == 0 && Shared()) m_Pages = std::make_shared<TPages>(m_PageSize);
  Own();
  std::vector<uint8_t*>& pages = m_Pages->List;
  // Rounds up: 65537 bytes with 65536-byte pages need 2 pages.
  const size_t needed = static_cast<size_t>((size + m_PageSize - 1) / m_PageSize);
  pages.reserve(needed);
  while (pages.size() < needed) pages.push_back(m_Pages->Map());
  while (pages.size() > needed) {
    if (munmap(pages.back(), static_cast<size_t>(m_PageSize)) != 0) RaiseSystemError(errno);
    pages.pop_back();
  }
  // Bytes between the old and the new end of a kept page must read as zero after growth.
  if (size < m_Size && size % m_PageSize != 0) {
    const int64_t in = size % m_PageSize;
    std::memset(pages[static_cast<size_t>(size / m_PageSize)] + in, 0,
                static_cast<size_t>(m_PageSize - in));
  }
  m_Size = size;
  // Only SetSize clamps the position; SetPosition may leave it beyond the end.
  m_Position = std::min(m_Position, m_Size);
}

size_t TMapStream::Read(void* buffer, size_t count) {
  if (m_Position >= m_Size) return 0;
  // The count is cut to the remaining bytes, so the loop never indexes a page past the end.
  count = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), m_Size - m_Position));
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    // Each pass copies up to the end of the current page: at position 65530, 10 bytes with
    // 65536-byte pages are copied as 6 and then 4.
    const int64_t offset = m_Position % m_PageSize;
    const size_t n = static_cast<size_t>(
        std::min<int64_t>(m_PageSize - offset, static_cast<int64_t>(count - done)));
    std::memcpy(out + done, m_Pages->List[static_cast<size_t>(m_Position / m_PageSize)] + offset,
                n);
    done += n;
    m_Position += static_cast<int64_t>(n);
  }
  return count;
}

void TMapStream::Write(const void* buffer, size_t count) {
  if (count == 0) return;
  const int64_t end = m_Position + static_cast<int64_t>(count);
  // SetSize makes the pages this stream's own only when the stream grows; the Own call below
  // covers writes inside the current size.
  if (end > m_Size) SetSize(end);
  Own();
  const auto* in = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const int64_t offset = m_Position % m_PageSize;
    const size_t n = static_cast<size_t>(
        std::min<int64_t>(m_PageSize - offset, static_cast<int64_t>(count - done)));
    std::memcpy(m_Pages->List[static_cast<size_t>(m_Position / m_PageSize)] + offset, in + done, n);
    done += n;
    m_Position += static_cast<int64_t>(n);
  }
}

int64_t TMapStream::Seek(int64_t offset, int origin) {
  int64_t target = 0;
  switch (origin) {
  case 0:
    target = offset;
    break;
  case 1:
    target = m_Position + offset;
    break;
  case 2:
    target = m_Size + offset;
    break;
  default:
    target = 0;
    break;
  }
  if (target < 0) target = 0;
  // Unlike SetPosition, seeking past the end grows the stream to the target.
  if (target > m_Size) SetSize(target);
  m_Position = target;
  return m_Position;
}

std::vector<uint8_t> TMapStream::Bytes() const {
  // The last page may be only partly used, so min copies only the bytes below m_Size.
  std::vector<uint8_t> out(static_cast<size_t>(m_Size));
  for (int64_t at = 0; at < m_Size; at += m_PageSize)
    std::memcpy(out.data() + at, m_Pages->List[static_cast<size_t>(at / m_PageSize)],
                static_cast<size_t>(std::min(m_PageSize, m_Size - at)));
  return out;
}

void TMapStream::Assign(const uint8_t* data, size_t count) {
  // SetSize(0) releases or detaches the old pages before Write maps new ones. The position is
  // reset afterwards so reading starts at the first byte.
  SetSize(0);
  m_Position = 0;
  Write(data, count);
  m_Position = 0;
}

void TMapStream::Assign(const TMapStream& source) {
  if (&source == this) return;
  if (source.m_PageSize == m_PageSize) {
    // Both streams now hold the block (use count 2), so the first change on either of them goes to
    // a copy.
    m_Pages = source.m_Pages;
    m_Size = source.m_Size;
    m_Position = 0;
    return;
  }
  // Different page sizes cannot share pages, so the bytes are copied through one contiguous
  // buffer.
  const std::vector<uint8_t> bytes = source.Bytes();
  Assign(bytes.data(), bytes.size());
}

TMapStream::TWeakBytes TMapStream::WeakBytes() const {
  // m_Pages is only a pointer here, so its block can be marked even from a const method. Once it
  // is frozen, a Write on this stream copies first, so the bytes behind the handle stay as they
  // are.
  m_Pages->Frozen = true;
  return {m_Pages, m_Size, m_PageSize};
}

bool TMapStream::Assign(const TWeakBytes& bytes) {
  if (bytes.PageSize != m_PageSize) return false;
  // The lock fails once every stream holding the block has let it go; the stream is then left
  // unchanged.
  std::shared_ptr<const void> held = bytes.Pages.lock();
  if (!held) return false;
  // Only this class makes these handles, so the pages are TPages.
  m_Pages = std::const_pointer_cast<TPages>(std::static_pointer_cast<const TPages>(held));
  m_Size = bytes.Size;
  m_Position = 0;
  return true;
}

} // namespace dtp
