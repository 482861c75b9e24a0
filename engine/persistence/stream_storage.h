#pragma once
// What shapes and the document need of a container of named byte streams (the card
// file's storage): test, read, write and delete a stream by name. Names compare without
// regard to letter case.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dtp {

class IStreamStorage {
public:
  IStreamStorage() : m_Identity(NextIdentity()) {}
  IStreamStorage(const IStreamStorage&) : m_Identity(NextIdentity()) {}
  IStreamStorage& operator=(const IStreamStorage&) { return *this; }
  virtual ~IStreamStorage() = default;
  // Unique in the process for the container's lifetime and never reused, so what was read
  // from one container is never taken for another's part of the same name.
  uint64_t Identity() const { return m_Identity; }
  virtual bool StreamExists(std::string_view name) const = 0;
  // Raises when the stream does not exist.
  virtual std::vector<uint8_t> ReadStream(std::string_view name) const = 0;
  virtual void WriteStream(std::string_view name, const std::vector<uint8_t>& data) = 0;
  // Deleting a stream that does not exist does nothing.
  virtual void DeleteStream(std::string_view name) = 0;
  // Renaming a stream that does not exist does nothing; an existing target is replaced.
  virtual void RenameStream(std::string_view from, std::string_view to) {
    if (!StreamExists(from)) return;
    const std::vector<uint8_t> data = ReadStream(from);
    DeleteStream(to);
    WriteStream(to, data);
    DeleteStream(from);
  }

private:
  static uint64_t NextIdentity() {
    static std::atomic<uint64_t> next{0};
    return ++next;
  }
  uint64_t m_Identity;
};

// How reading an outside file a card names went.
enum TOutsideFileState : uint8_t {
  ofsReadable,
  ofsMissing,
  ofsNotRegular, // a FIFO, a device, a folder, …: never read
  ofsNotPicture, // its first bytes are no picture format the program reads
  ofsTooLarge,
  ofsUnreadable, // the system reported a read error
  ofsRefused     // outside the card's folder and not allowed: never opened
};

// "readable", "missing", "not a regular file", "not a picture", "too large",
// "cannot be read", "outside the card's folder, not read".
const char* OutsideFileStateText(TOutsideFileState state);

// An outside file a card names: the name as stored in the card, the path it was looked
// for at, and how reading it went.
struct TOutsideFile {
  std::string Stored;
  std::string Resolved;
  TOutsideFileState State = ofsMissing;
};

// What a resource needs of the card it belongs to: the card's storage container, or none
// while the card has none. The document is one; a resource never sees more of it.
class IStorageOwner {
public:
  virtual IStreamStorage* Storage() const = 0;
  // The card's own file (empty while it has none): relative outside names are read from its
  // folder, and a card's outside file beyond that folder is read only when allowed.
  virtual std::string CardFileName() const { return {}; }
  virtual bool OutsideFilesAllowed() const { return true; }
  // Told of every outside file a resource of the card looked for.
  virtual void NoteOutsideFile(const TOutsideFile& file) { (void)file; }

protected:
  ~IStorageOwner() = default;
};

} // namespace dtp
