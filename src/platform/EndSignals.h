#pragma once

namespace platform {

// SIGTERM, SIGHUP and SIGINT (a kill, a logout, a shutdown, Ctrl+C) made to
// ask the program to end instead of ending it on the spot, so that it ends
// through its normal close and gives the adapter's port back as found. The
// handler only writes the signal's number to a pipe; the read end returned
// here is for the event loop to watch. -1 where the system has no such
// signals (Windows: its session end reaches the window as a message).
int CatchEndSignals();

// The signal that came, read from `fd`; 0 when none is waiting.
int TakeEndSignal(int fd);

}  // namespace platform
