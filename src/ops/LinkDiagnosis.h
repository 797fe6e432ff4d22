#pragma once

#include <QString>

struct LinkCause;
struct LinkChoice;

// The details of a link failure for its message box: what the D2XX calls
// returned and what to do about it. Empty when nothing is known.
QString LinkCauseDetails(const LinkCause& cause);

// The details of a start-up that reached nothing: the D2XX library or device,
// and the serial ports seen, each with its cause.
QString LinkChoiceDetails(const LinkChoice& choice);
