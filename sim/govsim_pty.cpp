// Serves the simulated governor on a pseudo-terminal: prints the slave's path
// on a line of its own, then serves until SIGINT or SIGTERM. GOVSIM_TIME,
// GOVSIM_FAULTS and GOVSIM_LOG apply as to the library.
//
//   govsim_pty [LINK]   keeps LINK a symbolic link to the slave, as udev keeps
//                       /dev/serial/by-id links to an adapter's node
//   SIGUSR1             unplugs the adapter: the host sees a hang-up and LINK goes
//   SIGUSR2             plugs it in again on a new pseudo-terminal (its path
//                       printed as at the start) and LINK points at it
#include <csignal>
#include <cstdio>
#include <initializer_list>

#include "govsim.h"

int main(int argc, char** argv) {
    // Blocked before the serving thread starts, so that only sigwait takes them.
    sigset_t handled;
    sigemptyset(&handled);
    for (const int s : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2}) sigaddset(&handled, s);
    pthread_sigmask(SIG_BLOCK, &handled, nullptr);
    if (argc > 1 && govsim_pty_set_link(argv[1]) != 0) {
        std::perror("govsim_pty: the link");
        return 1;
    }
    char path[128] = {};
    if (govsim_pty_open(path, sizeof path) != 0) {
        std::perror("govsim_pty: no pseudo-terminal");
        return 1;
    }
    std::printf("%s\n", path);
    std::fflush(stdout);
    for (;;) {
        int signal = 0;
        sigwait(&handled, &signal);
        if (signal == SIGUSR1) {
            govsim_pty_unplug();
        } else if (signal == SIGUSR2) {
            if (govsim_pty_replug(path, sizeof path) != 0) {
                std::perror("govsim_pty: no pseudo-terminal");
                return 1;
            }
            std::printf("%s\n", path);
            std::fflush(stdout);
        } else {
            break;
        }
    }
    govsim_pty_unplug();
    return 0;
}
