/*
 * Answers the end-signal interface with constants; no pipe or handler exists.
 */
#include "platform/EndSignals.h"

namespace platform {

int CatchEndSignals() { return -1; }
int TakeEndSignal(int) { return 0; }

}  // namespace platform
