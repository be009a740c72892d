#include "MovePredictor.h"

template class BasicMovePredictor<CRandom>;
