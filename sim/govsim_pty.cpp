// Serves the simulated governor on a pseudo-terminal: prints the slave's path
// on a line of its own, then serves until SIGINT or SIGTERM. GOVSIM_TIME,
// GOVSIM_FAULTS and GOVSIM_LOG apply as to the library.
#include <csignal>
#include <cstdio>

#include "govsim.h"

int main() {
    // Blocked before the serving thread starts, so that only sigwait takes them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    char path[128] = {};
    if (govsim_pty_open(path, sizeof path) != 0) {
        std::perror("govsim_pty: no pseudo-terminal");
        return 1;
    }
    std::printf("%s\n", path);
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    govsim_pty_close();
    return 0;
}
