#include "engine/persistence/locked_bitmap.h"

#include "engine/persistence/bitmap_resource.h"

namespace dtp {

TLockedBitmap::TLockedBitmap(TdtpBitmapResource* resource) {
  if (!resource) return;
  resource->Lock();
  try {
    m_Bitmap = resource->Picture();
  } catch (...) {
    resource->Unlock();
    throw;
  }
  m_Resource = resource;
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
    : m_Resource(other.m_Resource), m_Bitmap(other.m_Bitmap) {
  other.m_Resource = nullptr;
  other.m_Bitmap = nullptr;
}

TLockedBitmap& TLockedBitmap::operator=(TLockedBitmap&& other) noexcept {
  if (this != &other) {
    Release();
    m_Resource = other.m_Resource;
    m_Bitmap = other.m_Bitmap;
    other.m_Resource = nullptr;
    other.m_Bitmap = nullptr;
  }
  return *this;
}

void TLockedBitmap::Release() noexcept {
  if (!m_Resource) return;
  try {
    m_Resource->Unlock();
  } catch (...) {
  }
  m_Resource = nullptr;
  m_Bitmap = nullptr;
}

} // namespace dtp
