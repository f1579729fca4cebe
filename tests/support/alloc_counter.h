// Counts heap allocations made through operator new while counting is on.
#pragma once
#include <cstddef>

namespace AllocCounter {

void Start();
// Stops counting; returns the allocations made since Start.
size_t Stop();

}  // namespace AllocCounter
