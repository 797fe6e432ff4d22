// What --diff costs as a whole process: Tavrin --diff A B and Tavrin
// --version, run alternately, each started and waited for as a script would.
// Prints the median and 90th percentile wall time of each and their ratio;
// --version is the floor (start-up of the program and of Qt, nothing read).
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

#include "settings/SettingsImage.h"

namespace {

// Wall time of one run in milliseconds, from its start until it has ended;
// negative when it could not run or ended other than expected.
double TimeRun(const QString& program, const QStringList& arguments, int expectedCode) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) return -1;
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    (void)process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != expectedCode) return -1;
    return ms;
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
    const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(TAVRIN_EXECUTABLE);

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
        if (TimeRun(program, version, 0) < 0 || TimeRun(program, diff, 1) < 0) {
            std::fprintf(stderr, "%s did not run as expected\n", qPrintable(program));
            return 1;
        }
    }
    std::vector<double> diffMs;
    std::vector<double> versionMs;
    for (int i = 0; i < runs; ++i) {
        const double v = TimeRun(program, version, 0);
        const double d = TimeRun(program, diff, 1);
        if (v < 0 || d < 0) {
            std::fprintf(stderr, "run %d failed\n", i + 1);
            return 1;
        }
        versionMs.push_back(v);
        diffMs.push_back(d);
    }
    const double diffMedian = Percentile(diffMs, 0.5);
    const double versionMedian = Percentile(versionMs, 0.5);
    std::printf("%s, %d runs each, alternately\n", qPrintable(program), runs);
    std::printf("  --diff A B   median %7.1f ms   p90 %7.1f ms\n", diffMedian, Percentile(diffMs, 0.9));
    std::printf("  --version    median %7.1f ms   p90 %7.1f ms\n", versionMedian, Percentile(versionMs, 0.9));
    std::printf("  ratio --diff / --version (medians) %.2f; --diff's own work %.1f ms\n", diffMedian / versionMedian,
                diffMedian - versionMedian);
    return 0;
}
