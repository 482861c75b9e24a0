/*
 * Holds a resource's encoded bytes and the decoded object, and moves them between load levels and
 * the place the storage mode names (nowhere, an outside file, a part in the document's container,
 * or the owner's XML). SetLevel, Unload and the public setters call the private steps in a fixed
 * order: StoreIfModified encodes a changed object into Data, Flush writes changed Data to its
 * place, EnsureData reads it back, and DecodeObject rebuilds the object. Each step checks
 * ObjectModified, DataModified and DataLoaded first, so calling one twice does no harm. Bytes read
 * unchanged from a file or part are shared through a source key.
 */
#include "engine/persistence/resource.h"

#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "engine/codecs/raster_formats.h"
#include "engine/persistence/picture_share.h"
#include "engine/persistence/resource_thread.h"
#include "engine/persistence/storage.h"
#include "engine/persistence/storage_owner.h"
#include "engine/persistence/stream_storage.h"
#include "platform/core/errors.h"
#include "platform/core/limits.h"
#include "platform/core/phase_timer.h"
#include "platform/core/text.h"

namespace dtp {

namespace {

// Indexed by TdtpResourceStorage, so the order must match the enum; LoadFromXml maps text back to
// a mode through this same table.
constexpr const char* kStorageTexts[] = {"None", "External", "Archive", "Embedded"};

// Uses the error_code overload so that a path the system cannot inspect counts as absent instead
// of throwing; an empty name is always absent.
bool FileExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

// A new part name for the extension; containers that cannot make one get the same form.
std::string NewPartName(IStreamStorage& container, const std::string& extension) {
  if (auto* archive = dynamic_cast<TvqStorage*>(&container))
    return archive->UniqueStreamName(extension);
  // Other containers get "TMP" plus seven random digits and the extension (a draw of 42 gives
  // "TMP0000042" + extension), drawn again until the container has no stream of that name.
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> digits(0, 9999999);
  for (;;) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "TMP%07d", digits(random));
    std::string name = buf + extension;
    if (!container.StreamExists(name)) return name;
  }
}

} // namespace

const char* ResourceStorageText(TdtpResourceStorage storage) {
  // Values past rsEmbedded read as "Embedded"; for example, 7 gives "Embedded".
  return storage <= rsEmbedded ? kStorageTexts[storage] : kStorageTexts[rsEmbedded];
}

// ---------------------------------------------------------------------------------------
// life

TdtpResource::TdtpResource(bool list) {
  // Derived classes pass false so the thread cannot reach them before their own constructor
  // finishes.
  if (list) ListInThread();
}

TdtpResource::~TdtpResource() {
  UnlistFromThread();
}

void TdtpResource::ListInThread() {
  TdtpResourceThread::Instance().Add(this);
  m_Listed = true;
}

void TdtpResource::UnlistFromThread() {
  if (!m_Listed) return;
  TdtpResourceThread::Instance().Remove(this);
  m_Listed = false;
}

void TdtpResource::SetDocument(IStorageOwner* document) {
  TResourceLock lock(*this);
  m_Document = document;
}

IStreamStorage* TdtpResource::StorageContainer() const {
  return m_Document ? m_Document->Storage() : nullptr;
}

// ---------------------------------------------------------------------------------------
// locking

void TdtpResource::Lock() {
  ++m_AccessCount;
  LockResources();
}

void TdtpResource::Unlock() {
  // Releasing a lock this thread does not hold would be undefined; the mismatch is raised
  // before anything is released.
  if (m_AccessCount.load() <= 0) throw EDtpError(kMsgAccessCountMismatch);
  UnlockResources();
  --m_AccessCount;
}

void TdtpResource::Touch() {
  TdtpResourceThread::Instance().Touch(this);
}

// ---------------------------------------------------------------------------------------
// levels

int TdtpResource::Level() const {
  // An object that was set to nullptr still counts as level 2 while ObjectModified is set, because
  // the change has not been encoded yet.
  if (m_Obj || m_ObjectModified) return 2;
  if (m_Data.Size() > 0 || m_DataModified) return 1;
  return 0;
}

void TdtpResource::SetLevel(int level) {
  TResourceLock lock(*this);
  // The current level is taken once, but Level() is asked again after each step, because a drop
  // can leave data in memory that cannot be written anywhere.
  const int c = Level();
  switch (level) {
  case 0:
    if (c == 2) DropObject();
    // A drop to level 0 from level 2 also drops the data, unless the data stays modified because
    // its place cannot take it.
    if (Level() == 1) DropData();
    break;
  case 1:
    if (c == 0) EnsureData();
    if (c == 2) DropObject();
    break;
  case 2:
    if (c == 0) EnsureData();
    // This covers both 0→2 and 1→2. If EnsureData found nothing, the level stays 0 and no decode
    // is attempted.
    if (Level() == 1) DecodeObject();
    break;
  default:
    break;
  }
}

void TdtpResource::FlushData() {
  TResourceLock lock(*this);
  Flush();
}

void TdtpResource::EnsureData() {
  // A changed object is newer than any stored data, so it is encoded instead of read; reading
  // would overwrite the change.
  if (m_ObjectModified) {
    StoreIfModified();
    return;
  }
  if (m_DataModified || m_DataLoaded) return;
  // rsNone and rsEmbedded have no place to read from: their data exists only in memory.
  if (m_Storage == rsExternal)
    ReadExternal();
  else if (m_Storage == rsArchive)
    ReadArchive();
}

void TdtpResource::DecodeObject() {
  TScopedPhase phase(phDecode);
  TResourceLock lock(*this);
  if (m_ObjectModified) return;
  // The old object is dropped first, so a decoder that throws leaves no object behind.
  m_Obj.reset();
  EnsureData();
  if (m_Data.Size() == 0) return;
  // Rewound so the decoder starts at the first byte, whatever earlier reads left.
  m_Data.SetPosition(0);
  try {
    if (OnLoadObject)
      OnLoadObject(this, m_Obj);
    else
      LoadObject();
  } catch (EDtpError& e) {
    // Whatever the decoder says, it is this picture that does not read.
    e.AddKind(ekPictureUnreadable);
    if (IsFileName(m_FileName)) e.AddSubject(m_FileName);
    throw;
  }
  m_ObjectModified = false;
}

void TdtpResource::StoreIfModified() {
  if (!m_ObjectModified) return;
  // The new bytes no longer match the shared source. A null object leaves Data empty, and
  // WriteArchive then deletes the part.
  m_SourceKey.clear();
  m_Data.Clear();
  if (m_Obj) {
    if (OnStoreObject)
      OnStoreObject(this, m_Obj);
    else
      StoreObject();
  }
  m_DataModified = true;
  m_ObjectModified = false;
}

void TdtpResource::DropObject() {
  StoreIfModified();
  m_Obj.reset();
}

void TdtpResource::DropData() {
  Flush();
  // For rsNone and rsEmbedded, Flush only encodes, so DataModified stays set and the bytes stay.
  if (m_DataModified) return; // no place could take it: it stays in memory
  m_Data.Clear();
  m_DataLoaded = false;
}

void TdtpResource::Flush() {
  StoreIfModified();
  if (!m_DataModified) return;
  if (m_Storage == rsExternal)
    WriteExternal();
  else if (m_Storage == rsArchive)
    WriteArchive();
}

// ---------------------------------------------------------------------------------------
// data places

void TdtpResource::ReadExternal() {
  m_Data.Clear();
  m_DataModified = false;
  if (!IsFileName(m_FileName)) return;
  // Set to ofsRefused before the permission check, so a file the card may not read is recorded as
  // refused instead of keeping an earlier state.
  m_OutsideState = ofsRefused;
  if (OutsideFileAllowed()) {
    m_OutsideState = ofsReadable;
    try {
      ReadFile();
    } catch (const EOutsideFileError& e) {
      m_OutsideState = e.State;
      m_Data.Clear();
    }
  }
  if (m_Document && m_Storage == rsExternal)
    m_Document->NoteOutsideFile({m_FileName, ResolvedFileName(), m_OutsideState});
  if (m_OutsideState != ofsReadable) return;
  m_DataLoaded = true;
  // Archive data gets a part name of its own when it is written (WriteArchive): naming
  // the part after the outside file would let two resources share, and overwrite, a part.
  if (m_Storage != rsExternal) m_DataModified = true;
}

void TdtpResource::ReadArchive() {
  m_Data.Clear();
  m_DataModified = false;
  m_SourceKey.clear();
  IStreamStorage* container = StorageContainer();
  std::string key = ArchiveSourceKey(container, m_ArchiveName);
  // Bytes another resource already read from this part are reused; an empty key reads nothing.
  if (FindSharedBytes(key, m_Data)) {
    m_SourceKey = std::move(key);
  } else if (!key.empty()) {
    try {
      const std::vector<uint8_t> bytes = container->ReadStream(m_ArchiveName);
      m_Data.Assign(bytes.data(), bytes.size());
      PublishSharedBytes(key, m_Data);
      m_SourceKey = std::move(key);
    } catch (const std::exception&) {
      m_Data.Clear();
    }
  }
  // A part that is empty or unreadable loses its name, so IsMissing reports it and HasContent does
  // not count it.
  if (m_Data.Size() == 0) m_ArchiveName.clear();
  // DataLoaded is set even after a failed read, so EnsureData does not try again until Clear.
  m_DataLoaded = true;
}

void TdtpResource::WriteExternal() {
  if (!m_DataModified || !IsFileName(m_FileName)) return;
  const std::string path = ResolvedFileName();
  // An outside file is never overwritten.
  std::error_code ec;
  // symlink_status also counts a dangling link as existing. The early return leaves DataModified
  // set, so the bytes stay in memory.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;
  const std::vector<uint8_t> bytes = m_Data.Bytes();
  TRasterFileStream file(path, TRasterFileStream::fmCreate);
  if (!bytes.empty()) file.Write(bytes.data(), bytes.size());
  file.Close();
  m_DataModified = false;
}

void TdtpResource::WriteArchive() {
  IStreamStorage* container = StorageContainer();
  if (!m_DataModified || !container) return;
  if (m_Data.Size() > 0) {
    // A part other resources name as well (a card may name one part many times) keeps
    // what they read from it; this resource's changed data gets a part of its own.
    if (!m_ArchiveName.empty() &&
        TdtpResourceThread::Instance().PartNamedByOther(this, container, m_ArchiveName))
      m_ArchiveName.clear();
    if (m_ArchiveName.empty()) m_ArchiveName = NewPartName(*container, GetExtension());
    // Shared bytes recorded under this part's key are dropped, because the part is about to hold
    // different content.
    ForgetSharedSource(ArchiveSourceKey(container, m_ArchiveName));
    m_SourceKey.clear();
    container->WriteStream(m_ArchiveName, m_Data.Bytes());
  } else {
    // An empty Data removes the part instead of writing an empty stream.
    if (!m_ArchiveName.empty()) container->DeleteStream(m_ArchiveName);
    m_ArchiveName.clear();
  }
  m_DataModified = false;
}

// ---------------------------------------------------------------------------------------
// object

void TdtpResource::StoreObject() {
  throw EDtpError(kMsgNoStoreMethod);
}

void TdtpResource::LoadObject() {
  throw EDtpError(kMsgNoLoadMethod);
}

int64_t TdtpResource::ObjectSize() const {
  // The encoded size stands in for the object's size, and counts only while an object exists; the
  // resource thread sums these sizes.
  return m_Obj ? m_Data.Size() : 0;
}

TResourceObject* TdtpResource::GetObject() {
  TResourceLock lock(*this);
  // Moving the resource to the front of the thread's list keeps Trim from unloading it first.
  Touch();
  SetLevel(2);
  return m_Obj.get();
}

void TdtpResource::SetObject(std::unique_ptr<TResourceObject> object) {
  TResourceLock lock(*this);
  // Passing in the object already held changes nothing and fires no event.
  if (object.get() == m_Obj.get()) return;
  m_Obj = std::move(object);
  m_ObjectModified = true;
  Touch();
  FireObjectChange();
}

void TdtpResource::FireObjectChange() {
  if (OnObjectChange) OnObjectChange(this);
  // The event is followed by Flush, so an archive resource gets its part (and name) right away.
  Flush();
}

void TdtpResource::Clear() {
  TResourceLock lock(*this);
  m_Data.Clear();
  m_SourceKey.clear();
  m_ArchiveName.clear();
  m_FileName.clear();
  m_ObjectModified = false;
  m_DataModified = false;
  m_DataLoaded = false;
  m_UserChosen = false;
  m_OutsideState = ofsReadable;
  // m_Storage and m_Document are kept; only content, names and flags are reset.
  if (m_Obj) {
    m_Obj.reset();
    FireObjectChange();
  }
}

void TdtpResource::Unload() {
  // A resource held under Lock is in use and is left alone.
  if (m_AccessCount.load() > 0) return;
  // These modes cannot read their bytes back, so only the object is dropped.
  if (m_Storage == rsNone || m_Storage == rsEmbedded)
    SetLevel(1);
  else
    SetLevel(0);
}

void TdtpResource::LoadFromFile(const std::string& fileName) {
  TResourceLock lock(*this);
  Clear();
  if (!FileExists(fileName)) {
    EDtpError error(FormatMessage(kMsgResourceFileMissing, {fileName}), ekFileMissing);
    error.AddSubject(fileName);
    throw error;
  }
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(fileName, ec);
  // If the absolute path cannot be built, the name stays as given; otherwise it is stored absolute
  // and normalized.
  m_FileName = ec ? fileName : full.lexically_normal().string();
  // Marking the file as user-chosen lets ReadFile skip the picture-signature check and
  // OutsideFileAllowed accept any folder.
  m_UserChosen = true;
  ReadExternal();
  if (m_OutsideState != ofsReadable) {
    EOutsideFileError error(m_OutsideState, OutsideProblem());
    error.AddSubject(fileName);
    // Clear also resets UserChosen, so a failed load leaves no trace of the file.
    Clear();
    throw error;
  }
  // ReadExternal marks the data modified for archive storage; writing now gives the resource its
  // part at once.
  if (m_Data.Size() > 0 && m_DataModified && m_Storage == rsArchive) WriteArchive();
  if (OnChange) OnChange(this);
  FireObjectChange();
}

void TdtpResource::SetStorage(TdtpResourceStorage mode) {
  TResourceLock lock(*this);
  // Values past rsEmbedded are ignored.
  if (mode == m_Storage || mode > rsEmbedded) return;
  // The data is read from the old place before the mode changes. DataModified then forces Flush to
  // write it to the new place.
  EnsureData();
  m_Storage = mode;
  m_DataModified = true;
  Flush();
}

void TdtpResource::SetExtension(const std::string& extension) {
  // With no name, the extension alone becomes the name, which IsFileName treats as "no file".
  if (m_FileName.empty()) {
    m_FileName = extension;
    return;
  }
  const std::string ext = ExtractFileExt(m_FileName);
  // The old extension's length is cut from the end and the new extension is appended.
  m_FileName = m_FileName.substr(0, m_FileName.size() - ext.size()) + extension;
}

std::string TdtpResource::GetExtension() const {
  return LowerCase(ExtractFileExt(m_FileName));
}

void TdtpResource::GetResourceNames(std::vector<std::string>& list) const {
  if (m_Storage == rsArchive && !m_ArchiveName.empty()) list.push_back(m_ArchiveName);
}

bool TdtpResource::HasContent() const {
  if (m_Obj || m_ObjectModified || m_Data.Size() > 0) return true;
  if (m_Storage == rsExternal) return IsFileName(m_FileName);
  if (m_Storage == rsArchive) return !m_ArchiveName.empty();
  return false;
}

bool TdtpResource::IsMissing() const {
  if (m_Storage == rsExternal)
    return IsFileName(m_FileName) && OutsideFileAllowed() && !FileExists(ResolvedFileName());
  if (m_Storage == rsArchive) {
    if (m_Data.Size() > 0 || m_DataModified) return false;
    const IStreamStorage* container = StorageContainer();
    return m_ArchiveName.empty() || !container || !container->StreamExists(m_ArchiveName);
  }
  return false;
}

// ---------------------------------------------------------------------------------------
// XML

void TdtpResource::SaveToXml(xml::TXmlNode node) {
  TResourceLock lock(*this);
  node.WriteString("ClassName", ClassName());
  StoreIfModified();
  switch (m_Storage) {
  case rsExternal:
    WriteExternal();
    break;
  case rsArchive:
    WriteArchive();
    break;
  case rsEmbedded:
    // The bytes now live in the XML written below, so nothing remains to be flushed.
    m_DataModified = false;
    if (m_Data.Size() > 0) {
      xml::TXmlNode data = node.AddChild("Data");
      data.WriteInteger("Size", m_Data.Size(), 0);
      data.WriteString("Filter", "Base64");
      data.WriteBinary("Buffer", m_Data.Bytes());
    }
    break;
  default:
    break;
  }
  node.WriteString("ArchiveName", m_ArchiveName);
  // Where the card holds the data the name only tells where it came from: the file's own
  // name, never a path of the machine that made the card.
  node.WriteString("FileName", m_Storage == rsExternal
                                   ? m_FileName
                                   : std::filesystem::path(m_FileName).filename().string());
  node.WriteString("Storage", ResourceStorageText(m_Storage));
}

void TdtpResource::LoadFromXml(xml::TXmlNode node) {
  TResourceLock lock(*this);
  Clear();
  m_ArchiveName = node.ReadString("ArchiveName");
  m_FileName = node.ReadString("FileName");
  const std::string storage = node.ReadString("Storage");
  // An unknown or absent Storage text matches no entry, so m_Storage keeps its value, which Clear
  // does not reset.
  for (int i = rsNone; i <= rsEmbedded; ++i)
    if (SameText(storage, kStorageTexts[i])) m_Storage = static_cast<TdtpResourceStorage>(i);
  switch (m_Storage) {
  case rsExternal:
    ReadExternal();
    break;
  case rsArchive:
    ReadArchive();
    break;
  case rsEmbedded: {
    m_DataModified = false;
    m_Data.Clear();
    const xml::TXmlNode data = node.FindChild("Data");
    if (!data) break;
    const int64_t size = data.ReadInteger("Size", 0);
    if (size == 0) break;
    const std::string filter = data.ReadString("Filter");
    if (!SameText(filter, "BinHex") && !SameText(filter, "Base64"))
      throw EDtpError(kMsgUnsupportedEncoding);
    std::vector<uint8_t> bytes = data.ReadBinary("Buffer", filter);
    // A size the buffer cannot fill would be made up of bytes that were never stored.
    if (size < 0 || static_cast<int64_t>(bytes.size()) < size)
      throw EStreamError(kMsgEmbeddedDataTruncated);
    m_Data.Assign(bytes.data(), static_cast<size_t>(size));
    break;
  }
  default:
    break;
  }
}

void TdtpResource::Assign(TdtpResource& source) {
  if (&source == this) return;
  TResourceLock lock(*this);
  xml::TXmlDocument doc;
  xml::TXmlNode root = doc.CreateRoot("Resource");
  source.SaveToXml(root);
  LoadFromXml(root);
  // The source's part name, read by LoadFromXml, is dropped, so this resource gets a part of its
  // own when it is written.
  m_ArchiveName.clear();
  const bool otherDocument = source.m_Document != m_Document;
  // Archive data is always copied: without its part name this resource could not read it
  // again, and with it the two resources would share one part.
  if ((m_Storage == rsExternal && otherDocument) || m_Storage == rsArchive) {
    source.EnsureData();
    m_Data.Assign(source.m_Data);
    m_SourceKey = source.m_SourceKey;
    // Set so the next flush writes the copied bytes to this resource's place.
    m_DataModified = true;
  }
}

} // namespace dtp
