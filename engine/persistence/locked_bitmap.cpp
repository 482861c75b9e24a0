#include "engine/persistence/locked_bitmap.h"

#include "engine/persistence/bitmap_resource.h"
#include "engine/persistence/resource.h"

namespace dtp {

TLockedBitmap::TLockedBitmap(TdtpBitmapResource* resource) {
  if (!resource) return;
  TResourceLock lock(*resource);
  m_Hold = resource->SharedPicture();
  m_Bitmap = m_Hold.get();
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
    : m_Hold(std::move(other.m_Hold)), m_Bitmap(other.m_Bitmap) {
  other.m_Bitmap = nullptr;
}

TLockedBitmap& TLockedBitmap::operator=(TLockedBitmap&& other) noexcept {
  if (this != &other) {
    m_Hold = std::move(other.m_Hold);
    m_Bitmap = other.m_Bitmap;
    other.m_Bitmap = nullptr;
  }
  return *this;
}

void TLockedBitmap::Release() noexcept {
  m_Hold.reset();
  m_Bitmap = nullptr;
}

} // namespace dtp
