// SPDX-License-Identifier: MIT
#pragma once

// The images compiled into the program, found by name. Each is an XPM held as
// its C array, so that reading one opens no file and needs neither an image
// plugin nor a guess at its format.

// Registers Xpm under Name for the rest of the run; meant for a static object
// in the program's own resource file.
struct TImageResource {
    TImageResource(const char* Name, const char* const* Xpm);
};

// The image registered under Name, or nullptr.
const char* const* FindImageResource(const char* Name);
