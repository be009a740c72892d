// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// The resident set size of this process, in bytes. The kernel counts it as
// the call reads it, so code that the call runs for the first time afterwards
// is not in it: call it once before the sample a comparison starts from.
std::size_t ResidentBytes();
