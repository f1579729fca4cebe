// A small binary library for the checks of the library's rules: n records,
// every point of shape k at x = k * x_step, so how far apart the shapes lie
// is one number.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "saver/library_format.h"

inline std::string LibraryRecords(int n, int32_t x_step = 10) {
  std::string bytes(static_cast<size_t>(n) * Drelmu::kShapeRecordSize, '\0');
  for (int k = 0; k < n; ++k) {
    Drelmu::TShape shape{};
    for (auto& p : shape.Points) p = {k * x_step, 1, 2, 200, 100, 50, 0};
    std::memcpy(&bytes[static_cast<size_t>(k) * sizeof shape], &shape, sizeof shape);
  }
  return bytes;
}
