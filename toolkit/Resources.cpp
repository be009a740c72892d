// SPDX-License-Identifier: MIT
#include "Resources.h"

#include <cstring>
#include <utility>
#include <vector>

namespace {

// Made on first use, so that registrations from other files' static objects
// find it whatever the order of their initialization.
std::vector<std::pair<const char*, const char* const*>>& Images()
{
    static std::vector<std::pair<const char*, const char* const*>> images;
    return images;
}

}  // namespace

TImageResource::TImageResource(const char* Name, const char* const* Xpm) { Images().emplace_back(Name, Xpm); }

const char* const* FindImageResource(const char* Name)
{
    for (const auto& [name, xpm] : Images())
        if (std::strcmp(name, Name) == 0)
            return xpm;
    return nullptr;
}
