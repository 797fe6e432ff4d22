#include "app/RunningMark.h"

// Package managers do not ask a running program: nothing to tell them.
void MarkRunning() {}
