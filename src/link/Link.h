#pragma once

#include "link/ComDevice.h"

// The link the program talks to the governor through: the D2XX adapter
// (g_adapter) unless the start-up chose a serial port. Set once, before any
// timer runs.
ComDevice& TheLink();
void UseLink(ComDevice& link);

// How many times the link has changed since the program started: a device
// opened (by the search, a reconnect after an unplug, another adapter chosen)
// or lost under it. What was learnt of the governor at one value (its ID,
// its settings as read) may belong to another once the value moved on.
unsigned long LinkGeneration();
void NoteLinkChange();
