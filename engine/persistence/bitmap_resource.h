#pragma once
// The picture resource: encoded picture bytes decoded on demand into a TBitmap32.
//
// Resources that read the same stored part or outside file share its encoded bytes and its
// decoded picture (picture_share.h); a resource about to change its picture gets a copy of
// its own first, so a change never reaches another resource.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/persistence/resource.h"
#include "platform/raster/bitmap32.h"
#include "platform/xml/xml.h"

namespace dtp {

class TBitmapObject : public TResourceObject {
public:
  // Possibly shared with other resources of the same source: changed only through
  // TdtpBitmapResource::Bitmap, which makes it the resource's own first.
  std::shared_ptr<TBitmap32> Picture;
  // The size the picture has in the resource's data, when its reader decoded it smaller
  // (a JPEG photo of twice 4000 pixels a side or more is read at half its sides or less);
  // 0 x 0: Picture's own size.
  int32_t SourceWidth = 0;
  int32_t SourceHeight = 0;
};

class TdtpBitmapResource : public TdtpResource {
public:
  TdtpBitmapResource();
  ~TdtpBitmapResource() override;

  static std::string StaticClassName() { return "TdtpBitmapResource"; }
  std::string ClassName() const override { return StaticClassName(); }

  void StoreObject() override;
  void LoadObject() override;
  // Formats that read streams keep the file's bytes; others are re-encoded as QZP.
  void ReadFile() override;
  int64_t ObjectSize() const override;

  // The decoded picture for reading, decoding on demand; nullptr without data.
  const TBitmap32* Picture();
  // The decoded picture as a reference of its own: it stays valid after the resource lock is
  // released, even when the resource unloads or changes its picture meanwhile (a change
  // copies a picture someone else still holds). Called under the resource lock.
  std::shared_ptr<const TBitmap32> SharedPicture();
  // The same for changing it in place (call BitmapChanged after): a picture shared with
  // other resources is copied first.
  TBitmap32* Bitmap();
  // The size the picture has in the data, decoding it on demand: larger than Picture's
  // for a photo its reader decoded smaller. False without a picture.
  bool SourceSize(int& width, int& height);
  // Copies the picture in (".qzp" becomes the extension of a resource without one);
  // nullptr clears the resource.
  void SetBitmap(const TBitmap32* bitmap);
  // The picture was changed in place: encode it again before it is dropped or stored.
  void BitmapChanged();
};

// Reads a picture element into `image`: the older packed form (with "SourceSize"), a
// resource element, or, for a missing element, no picture. What cannot be read leaves the
// image without its picture and goes to `report`, as does a missing outside file or part.
void ReadPictureElement(xml::TXmlNode element, TdtpBitmapResource& image,
                        const std::function<void(const std::string&)>& report);

} // namespace dtp
