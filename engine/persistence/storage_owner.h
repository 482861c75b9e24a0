#pragma once
// The card as its resources see it, and what they tell it of the outside files they looked
// for.

#include <cstdint>
#include <string>

namespace dtp {

class IStreamStorage;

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
