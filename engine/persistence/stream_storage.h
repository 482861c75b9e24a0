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
  // This container holds exactly the parts `original` holds now (it was loaded from the
  // bytes `original` saved, to be read and never written): what is read from the one is
  // shared with the other, the decoded pictures above all.
  void ShareIdentity(const IStreamStorage& original) { m_Identity = original.m_Identity; }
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

} // namespace dtp
