#include "platform/TimerResolution.h"

namespace platform {

// The periodic timer sleeps to absolute deadlines of the monotonic clock,
// whose resolution needs no request.
unsigned RequestTimerResolution() { return 1; }
void ReleaseTimerResolution(unsigned) {}

}  // namespace platform
