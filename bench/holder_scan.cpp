// What looking for a serial port's holder costs: the scan of every process's
// open-file links in /proc that a serial open, the Adapter menu and the
// connection check make once per port. Prints the processes and open files
// seen and the wall time of a scan (median and slowest), beside its bound.
//
//   holder_scan [scans, default 200]
//
// The port is a fresh pseudo-terminal that nobody holds, so every scan reads
// the whole table, as for a free adapter (Linux only).
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "link/SerialPort.h"

int main(int argc, char** argv) {
    const int scans = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
        ::ptsname_r(master, name, sizeof name) != 0) {
        std::perror("posix_openpt");
        return 1;
    }
    std::size_t processes = 0;
    std::size_t files = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator p("/proc", ec), end; !ec && p != end;
         p.increment(ec)) {
        const std::string pid = p->path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        ++processes;
        std::error_code fdError;
        for (std::filesystem::directory_iterator f(p->path() / "fd", fdError); !fdError && f != end;
             f.increment(fdError)) {
            ++files;
        }
    }
    std::vector<double> ms;
    int cutShort = 0;
    for (int i = 0; i < scans; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const HolderScan scan = ScanPortHolders(name, "/proc", start + kHolderScanBound);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        cutShort += scan.cutShort ? 1 : 0;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("processes %zu, open files readable %zu\n", processes, files);
    std::printf("scan: median %.2f ms, slowest %.2f ms, bound %lld ms, cut short %d of %d\n",
                ms[ms.size() / 2], ms.back(), static_cast<long long>(kHolderScanBound.count()),
                cutShort, scans);
    ::close(master);
    return 0;
}
