// TSecret's bookkeeping (secret.h); the wipe itself is secret_posix.cpp's.
#include "lock/secret.h"

#include <cstring>

namespace Lock {

namespace {

// UTF-8 continuation bytes are 10xxxxxx.
bool ContinuesCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

bool TSecret::Append(std::string_view bytes) {
  // Compared as room left, so a huge bytes.size() cannot overflow a sum; bytes that do not fit
  // append nothing.
  if (bytes.size() > kCapacity - size_) return false;
  std::memcpy(bytes_ + size_, bytes.data(), bytes.size());
  size_ += bytes.size();
  bytes_[size_] = 0;
  return true;
}

// Continuation bytes are dropped, then their lead byte: "é" (C3 A9) loses A9, then C3.
void TSecret::RemoveLastCharacter() {
  while (size_ > 0) {
    char byte = bytes_[--size_];
    bytes_[size_] = 0;
    if (!ContinuesCharacter(byte)) break;
  }
}

void TSecret::Wipe() {
  // The whole buffer is wiped, not only its first size_ bytes.
  WipeMemory(bytes_, sizeof bytes_);
  size_ = 0;
}

std::size_t TSecret::Characters() const {
  std::size_t count = 0;
  for (std::size_t i = 0; i < size_; ++i)
    if (!ContinuesCharacter(bytes_[i])) ++count;
  return count;
}

// other is left empty and wiped.
void TSecret::Take(TSecret& other) {
  Wipe();
  std::memcpy(bytes_, other.bytes_, other.size_);
  size_ = other.size_;
  bytes_[size_] = 0;
  other.Wipe();
}

}  // namespace Lock
