#include "engine/persistence/locked_bitmap.h"

#include "engine/persistence/bitmap_resource.h"
#include "engine/persistence/resource.h"
#include "engine/persistence/resource_thread.h"

namespace dtp {

TLockedBitmap::TLockedBitmap(TdtpBitmapResource* resource) {
  if (!resource) return;
  // Lock counts the resource as in use (never unloaded) and takes the process-wide lock;
  // only the lock is given back while the handle lives.
  resource->Lock();
  try {
    m_Hold = resource->SharedPicture();
  } catch (...) {
    resource->Unlock();
    throw;
  }
  m_Bitmap = m_Hold.get();
  m_Resource = resource;
  UnlockResources();
}

TLockedBitmap TLockedBitmap::TryLock(TdtpBitmapResource* resource) noexcept {
  try {
    return TLockedBitmap(resource);
  } catch (...) {
    return {};
  }
}

TLockedBitmap::~TLockedBitmap() {
  Release();
}

TLockedBitmap::TLockedBitmap(TLockedBitmap&& other) noexcept
    : m_Resource(other.m_Resource), m_Hold(std::move(other.m_Hold)), m_Bitmap(other.m_Bitmap) {
  other.m_Resource = nullptr;
  other.m_Bitmap = nullptr;
}

TLockedBitmap& TLockedBitmap::operator=(TLockedBitmap&& other) noexcept {
  if (this != &other) {
    Release();
    m_Resource = other.m_Resource;
    m_Hold = std::move(other.m_Hold);
    m_Bitmap = other.m_Bitmap;
    other.m_Resource = nullptr;
    other.m_Bitmap = nullptr;
  }
  return *this;
}

void TLockedBitmap::Release() noexcept {
  m_Hold.reset();
  m_Bitmap = nullptr;
  if (!m_Resource) return;
  try {
    LockResources(); // Unlock gives the lock back along with the count
    m_Resource->Unlock();
  } catch (...) {
  }
  m_Resource = nullptr;
}

} // namespace dtp
