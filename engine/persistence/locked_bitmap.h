#pragma once
// A decoded picture held for as long as it is used: the resource stays locked, so the
// resource thread cannot unload the picture meanwhile.

namespace dtp {

class TBitmap32;
class TdtpBitmapResource;

// Holds the resource locked and its decoded picture for the lifetime of the handle.
class TLockedBitmap {
public:
  TLockedBitmap() = default;
  // Raises what decoding raises (the lock is released again).
  explicit TLockedBitmap(TdtpBitmapResource* resource);
  ~TLockedBitmap();
  TLockedBitmap(TLockedBitmap&& other) noexcept;
  TLockedBitmap& operator=(TLockedBitmap&& other) noexcept;
  TLockedBitmap(const TLockedBitmap&) = delete;
  TLockedBitmap& operator=(const TLockedBitmap&) = delete;

  // Like the constructor, but a picture that does not decode gives an empty handle.
  static TLockedBitmap TryLock(TdtpBitmapResource* resource) noexcept;

  const TBitmap32* get() const { return m_Bitmap; }
  const TBitmap32* operator->() const { return m_Bitmap; }
  const TBitmap32& operator*() const { return *m_Bitmap; }
  explicit operator bool() const { return m_Bitmap != nullptr; }

private:
  void Release() noexcept;
  TdtpBitmapResource* m_Resource = nullptr;
  const TBitmap32* m_Bitmap = nullptr;
};

} // namespace dtp
