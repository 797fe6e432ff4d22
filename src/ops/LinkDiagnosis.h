#pragma once

#include <QString>

struct LinkCause;

// The details of a link failure for its message box: what the D2XX calls
// returned and what to do about it. Empty when nothing is known.
QString LinkCauseDetails(const LinkCause& cause);
