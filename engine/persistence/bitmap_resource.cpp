/*
 * Implements the picture resource on top of TdtpResource. Encoded bytes live in Data() under an
 * extension; LoadObject decodes them into a TBitmapObject and StoreObject encodes that object
 * back. A decoded picture is shared between resources with the same SourceKey through
 * FindSharedPicture and PublishSharedPicture. Before a caller may write, Bitmap copies a picture
 * that is held elsewhere or withdraws it from sharing, and SetBitmap always installs a fresh copy.
 * Methods that read or change the object take the resource lock, and change notifications run
 * under a lock taken after the change.
 */
#include "engine/persistence/bitmap_resource.h"

#include "engine/codecs/raster_formats.h"
#include "engine/persistence/picture_share.h"
#include "engine/persistence/xml_bitmap.h"
#include "platform/core/errors.h"

namespace dtp {

TdtpBitmapResource::TdtpBitmapResource() : TdtpResource(false) {
  // Listing here is paired with the unlisting in the destructor.
  ListInThread();
}

TdtpBitmapResource::~TdtpBitmapResource() {
  UnlistFromThread();
}

void TdtpBitmapResource::ReadFile() {
  // The file is judged (and read) the same way whatever its format.
  TdtpResource::ReadFile();
  // The format is looked up by file name; formats that can read from a stream keep the bytes
  // exactly as read.
  const TRasterClass* format = FindRasterFormat(FileName());
  if (format && (RasterFormatFlags(*format) & rfReadStream)) return;
  // Other formats are decoded from the file on disk and re-encoded into Data as QZP, so later
  // loads need only the QZP reader.
  TBitmap32 picture;
  TdtpImageFiler reader;
  reader.SetFileName(ResolvedFileName());
  reader.Load(&picture);
  // The old bytes are cleared first, so none are left behind past the end of the new encoding.
  Data().Clear();
  TdtpImageFiler writer;
  writer.SetStream(&Data());
  writer.SetExtension(".qzp");
  writer.Save(&picture);
  SetExtension(".qzp");
}

void TdtpBitmapResource::LoadObject() {
  auto object = std::make_unique<TBitmapObject>();
  // Another resource that read the same source holds its picture already.
  TSourceSize source;
  object->Picture = FindSharedPicture(SourceKey(), &source);
  if (!object->Picture) {
    auto picture = std::make_shared<TBitmap32>();
    TdtpImageFiler filer;
    filer.SetStream(&Data());
    filer.SetExtension(GetExtension());
    filer.SetPageIndex(0);
    try {
      filer.Load(picture.get());
    } catch (...) {
      // A failed decode leaves the resource without an object before the error goes on to the
      // caller.
      ReplaceObject(nullptr);
      throw;
    }
    // Decoded size at 4 bytes per pixel: a 100 × 50 picture counts 20000.
    CountDecode(int64_t(picture->Width()) * picture->Height() * 4);
    // The format's own size can be larger than the decoded picture; without a format, source keeps
    // what the failed lookup left in it.
    if (const TdtpRaster* format = filer.Format()) source = {format->Width(), format->Height()};
    PublishSharedPicture(SourceKey(), picture, source);
    object->Picture = std::move(picture);
  }
  object->SourceWidth = source.Width;
  object->SourceHeight = source.Height;
  ReplaceObject(std::move(object));
}

void TdtpBitmapResource::StoreObject() {
  const TRasterClass* format = FindRasterFormat(GetExtension());
  // With an unknown extension nothing is written, and Data keeps its previous bytes.
  if (!format) return;
  // A format that cannot write streams is switched to QZP before encoding.
  if (!(RasterFormatFlags(*format) & rfWriteStream)) SetExtension(".qzp");
  auto* object = dynamic_cast<TBitmapObject*>(Obj());
  if (!object) return;
  TdtpImageFiler filer;
  filer.SetStream(&Data());
  filer.SetExtension(GetExtension());
  if (object->Picture) filer.Save(object->Picture.get());
}

int64_t TdtpBitmapResource::ObjectSize() const {
  const auto* object = dynamic_cast<const TBitmapObject*>(Obj());
  if (!object || !object->Picture) return 0;
  // Widened to 64 bits before multiplying, so large pictures do not overflow an int.
  return int64_t(object->Picture->Width()) * object->Picture->Height() * 4;
}

const TBitmap32* TdtpBitmapResource::Picture() {
  // GetObject decodes on demand; an object of another type gives nullptr.
  auto* object = dynamic_cast<TBitmapObject*>(GetObject());
  return object ? object->Picture.get() : nullptr;
}

bool TdtpBitmapResource::SourceSize(int& width, int& height) {
  TResourceLock lock(*this);
  const auto* object = dynamic_cast<TBitmapObject*>(GetObject());
  if (!object || !object->Picture) return false;
  // The recorded size is used only when both sides are positive; otherwise the decoded picture's
  // own size is returned.
  const bool recorded = object->SourceWidth > 0 && object->SourceHeight > 0;
  width = recorded ? object->SourceWidth : object->Picture->Width();
  height = recorded ? object->SourceHeight : object->Picture->Height();
  return true;
}

std::shared_ptr<const TBitmap32> TdtpBitmapResource::SharedPicture() {
  auto* object = dynamic_cast<TBitmapObject*>(GetObject());
  return object ? object->Picture : nullptr;
}

TBitmap32* TdtpBitmapResource::Bitmap() {
  TResourceLock lock(*this);
  auto* object = dynamic_cast<TBitmapObject*>(GetObject());
  if (!object || !object->Picture) return nullptr;
  // Changed, the picture is stored as it is then.
  object->SourceWidth = object->SourceHeight = 0;
  // The caller may change the picture: neither other resources nor later readers of the
  // same source may see that.
  if (object->Picture.use_count() > 1)
    object->Picture = std::make_shared<TBitmap32>(*object->Picture);
  else if (FindSharedPicture(SourceKey()) == object->Picture)
    ForgetSharedSource(SourceKey());
  return object->Picture.get();
}

void TdtpBitmapResource::SetBitmap(const TBitmap32* bitmap) {
  {
    TResourceLock lock(*this);
    // A null bitmap clears the resource and fires no change from here.
    if (!bitmap) {
      Clear();
      return;
    }
    // A missing object, or one of another type, is replaced so that the cast below holds.
    if (!dynamic_cast<TBitmapObject*>(Obj())) {
      // The new picture replaces whatever the data held; one change is reported below.
      ReplaceObject(std::make_unique<TBitmapObject>());
      if (GetExtension().empty()) SetExtension(".qzp");
      Touch();
    }
    // A new picture of this resource's own; one another resource shares stays as it is.
    auto* object = static_cast<TBitmapObject*>(Obj());
    object->Picture = std::make_shared<TBitmap32>(*bitmap);
    SetObjectModified(true);
  }
  // The first lock ends with its block, and the change is fired under a new lock, after the
  // picture is in place.
  TResourceLock lock(*this);
  FireObjectChange();
}

void TdtpBitmapResource::BitmapChanged() {
  TResourceLock lock(*this);
  SetObjectModified(true);
  FireObjectChange();
}

void ReadPictureElement(xml::TXmlNode element, TdtpBitmapResource& image,
                        const std::function<void(const std::string&)>& report) {
  try {
    // A missing element clears the image.
    if (!element) {
      image.Clear();
    } else if (element.FindChild("SourceSize")) {
      std::unique_ptr<TBitmap32> picture;
      if (ReadXmlBitmap32(element.Parent(), element.Name(), picture))
        image.SetBitmap(picture.get());
      else
        image.Clear();
    } else {
      // The archive name is read before loading and is used only in the message below.
      const std::string archiveName = element.ReadString("ArchiveName");
      image.LoadFromXml(element);
      if (image.Storage() == rsExternal && !image.OutsideProblem().empty())
        report(image.OutsideProblem());
      else if (image.Storage() == rsArchive && !archiveName.empty() && image.Data().Size() == 0)
        report(FormatMessage("Stream \"%s\" not found in the storage", {archiveName}));
    }
  } catch (const std::exception& e) {
    // Any exception stops the reading, and its text goes to report instead of propagating.
    report(e.what());
  }
}

} // namespace dtp
