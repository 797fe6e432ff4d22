#pragma once

#include "link/ComDevice.h"

// The link the program talks to the governor through: the D2XX adapter
// (g_adapter) unless the start-up chose a serial port. Set once, before any
// timer runs.
ComDevice& TheLink();
void UseLink(ComDevice& link);
