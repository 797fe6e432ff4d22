// What --diff costs as a whole process: Tavrin --diff A B and Tavrin
// --version, run alternately, each started and waited for as a script would.
// Prints the median and 90th percentile wall time of each and their ratio;
// --version is the floor (start-up of the program and of Qt, nothing read).
// Also the CPU time (user and system) of each run: on a busy machine the wall
// time is mostly waiting for a core.
//
//   cli_diff [runs, default 100] [path of Tavrin]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/resource.h>
#endif

#include "settings/SettingsImage.h"

namespace {

struct Times {
    double wallMs = -1;  // from its start until it has ended; negative when it failed
    double cpuMs = -1;   // user and system time of the process; negative where not known
};

#if defined(_WIN32)
double Ms(const FILETIME& t) {
    return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                               t.dwLowDateTime) /
           1e4;
}
#else
double Ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// User and system time of the children waited for so far.
double ChildrenCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return Ms(usage.ru_utime) + Ms(usage.ru_stime);
}
#endif

// One run, which must end with `expectedCode`.
Times TimeRun(const QString& program, const QStringList& arguments, int expectedCode) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Times times;
#if !defined(_WIN32)
    const double cpuBefore = ChildrenCpuMs();
#endif
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
#if defined(_WIN32)
    // Opened while it runs, to ask for its times once it has ended.
    const HANDLE handle = process.waitForStarted(60000)
                              ? OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                            static_cast<DWORD>(process.processId()))
                              : nullptr;
#endif
    const bool finished = process.waitForFinished(60000);
    const double wall = static_cast<double>(timer.nsecsElapsed()) / 1e6;
#if defined(_WIN32)
    if (handle != nullptr) {
        FILETIME created, exited, kernel, user;
        if (GetProcessTimes(handle, &created, &exited, &kernel, &user))
            times.cpuMs = Ms(kernel) + Ms(user);
        CloseHandle(handle);
    }
#else
    times.cpuMs = ChildrenCpuMs() - cpuBefore;
#endif
    (void)process.readAllStandardOutput();
    if (finished && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == expectedCode) {
        times.wallMs = wall;
    }
    return times;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

bool Write(const QString& path, const SettingsImage& image) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(image.data()), SettingsImage::kSize) ==
               static_cast<qint64>(SettingsImage::kSize);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 100;
    const QString program =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(TAVRIN_EXECUTABLE);

    // Two files a few settings apart, as a modeller compares them.
    QTemporaryDir folder;
    SettingsImage a;
    a.ReplaceBlock(kFactoryDefaults);
    SettingsImage b = a;
    b.SetRpm1(1800);
    b.SetGovernorGain(45);
    b.SetKillSwitchChannel(17);
    const QString pathA = folder.filePath(QStringLiteral("a.edt"));
    const QString pathB = folder.filePath(QStringLiteral("b.edt"));
    if (!Write(pathA, a) || !Write(pathB, b)) {
        std::fprintf(stderr, "cannot write the settings files in %s\n", qPrintable(folder.path()));
        return 1;
    }
    const QStringList diff{QStringLiteral("--diff"), pathA, pathB};
    const QStringList version{QStringLiteral("--version")};

    // Warm the caches (the program, Qt's libraries) before measuring.
    for (int i = 0; i < 3; ++i) {
        if (TimeRun(program, version, 0).wallMs < 0 || TimeRun(program, diff, 1).wallMs < 0) {
            std::fprintf(stderr, "%s did not run as expected\n", qPrintable(program));
            return 1;
        }
    }
    std::vector<double> diffMs, versionMs, diffCpu, versionCpu;
    for (int i = 0; i < runs; ++i) {
        const Times v = TimeRun(program, version, 0);
        const Times d = TimeRun(program, diff, 1);
        if (v.wallMs < 0 || d.wallMs < 0) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        versionMs.push_back(v.wallMs);
        diffMs.push_back(d.wallMs);
        versionCpu.push_back(v.cpuMs);
        diffCpu.push_back(d.cpuMs);
    }
    const double diffMedian = Percentile(diffMs, 0.5);
    const double versionMedian = Percentile(versionMs, 0.5);
    std::printf("%s, %d runs each, alternately\n", qPrintable(program), runs);
    std::printf("  --diff A B   wall median %7.1f ms  p90 %7.1f ms   CPU median %6.1f ms\n",
                diffMedian, Percentile(diffMs, 0.9), Percentile(diffCpu, 0.5));
    std::printf("  --version    wall median %7.1f ms  p90 %7.1f ms   CPU median %6.1f ms\n",
                versionMedian, Percentile(versionMs, 0.9), Percentile(versionCpu, 0.5));
    std::printf("  ratio --diff / --version (wall medians) %.2f; --diff's own work %.1f ms\n",
                diffMedian / versionMedian, diffMedian - versionMedian);
    return 0;
}
