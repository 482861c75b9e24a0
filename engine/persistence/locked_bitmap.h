#pragma once
// A decoded picture held for as long as it is used: the resource counts as in use, so the
// resource thread does not unload it meanwhile. The process-wide resource lock is held only
// while the picture is looked up (and decoded when it is not yet), and the handle keeps a
// reference of its own to the picture: pictures drawn on several threads at once do not
// wait for each other.

#include <memory>

namespace dtp {

class TBitmap32;
class TdtpBitmapResource;

// Holds the decoded picture for the lifetime of the handle.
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
  std::shared_ptr<const TBitmap32> m_Hold;
  const TBitmap32* m_Bitmap = nullptr;
};

} // namespace dtp
