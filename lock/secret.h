// The one place a typed password lives: a buffer of fixed size inside the
// object (it never grows, so no copy of the text is left behind in freed
// memory), wiped with a write the compiler may not drop (explicit_bzero,
// secret_posix.cpp) as soon as a try is over, and again when it goes. A
// move wipes the source. Nothing here ever prints or logs its bytes.
#pragma once
#include <cstddef>
#include <string_view>

namespace Lock {

// Overwrites size bytes at data with zeros, always.
void WipeMemory(void* data, std::size_t size);

class TSecret {
 public:
  // The longest answer a prompt takes, in bytes.
  static constexpr std::size_t kCapacity = 1024;

  TSecret() = default;
  TSecret(const TSecret&) = delete;
  TSecret& operator=(const TSecret&) = delete;
  TSecret(TSecret&& other) noexcept { Take(other); }
  TSecret& operator=(TSecret&& other) noexcept {
    if (this != &other) Take(other);
    return *this;
  }
  ~TSecret() { Wipe(); }

  // Adds bytes at the end; false, and nothing added, where they do not fit.
  bool Append(std::string_view bytes);
  // Takes the last UTF-8 character away (its lead byte and what follows it);
  // nothing where empty.
  void RemoveLastCharacter();
  // Every byte zero, the length 0.
  void Wipe();

  std::size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  const char* Data() const { return bytes_; }
  // How many UTF-8 characters it holds (a byte that continues one is not one).
  std::size_t Characters() const;

 private:
  void Take(TSecret& other);

  char bytes_[kCapacity + 1] = {};  // always ends with a zero byte
  std::size_t size_ = 0;
};

}  // namespace Lock
