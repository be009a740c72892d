// SPDX-License-Identifier: MIT
// The program's own resources: its icon group MAINICON, compiled in.

#include "Resources.h"

#include "MAINICON.xpm"

namespace {

const TImageResource MainIcon("MAINICON", MAINICON);

}  // namespace
