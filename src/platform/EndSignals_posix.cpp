#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "platform/EndSignals.h"

namespace {

int g_pipe[2] = {-1, -1};

// Only async-signal-safe calls here: one write, errno kept for the code the
// signal interrupted.
extern "C" void OnEndSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    static_cast<void>(::write(g_pipe[1], &number, 1));
    errno = saved;
}

}  // namespace

namespace platform {

int CatchEndSignals() {
    if (g_pipe[0] >= 0) return g_pipe[0];
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return -1;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the interrupted call goes on; the loop ends the program
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) static_cast<void>(::sigaction(signal, &action, nullptr));
    return g_pipe[0];
}

int TakeEndSignal(int fd) {
    unsigned char number = 0;
    return ::read(fd, &number, 1) == 1 ? number : 0;
}

}  // namespace platform
