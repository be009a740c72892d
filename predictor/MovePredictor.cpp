// SPDX-License-Identifier: MIT
#include "MovePredictor.h"

template class BasicMovePredictor<CRandom>;
