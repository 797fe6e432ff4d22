// What watching for the adapter costs: the real window, started without an
// adapter and left idle, once with its watch stopped and then watching, over
// the D2XX library (the simulated one, with no device) and over a --port
// path that does not exist. Prints the process's CPU time for each run.
//
//   adapter_watch [seconds per run, default 60]
//
// Run with LD_LIBRARY_PATH=build/sim (on Windows beside the simulated
// ftd2xx.dll; the --port run is skipped there).
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#undef MessageBox  // the Prompter's, not the system's
#else
#include <sys/resource.h>
#endif

#include "app/CorvanDlg.h"
#include "govsim.h"
#include "link/CTX8.h"
#include "link/SerialPort.h"
#include "platform/Prompter.h"

namespace {

// User and system time of the process so far, in milliseconds.
double CpuMs() {
#if defined(_WIN32)
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
#endif
}

// The start-up message answered with "Continue without adapter"; nothing else is asked.
class ContinuePrompter : public Prompter {
public:
    Answer MessageBox(QWidget*, const QString&, Icon, Buttons buttons, const QString&) override {
        return buttons == Buttons::RetryContinueExit ? Answer::Continue : Answer::Ok;
    }
    // No check box question comes up here: answered as any other box.
    Answer MessageBoxWithCheck(QWidget* owner, const QString& text, Icon icon, Buttons buttons,
                               const QString&, bool&) override {
        return MessageBox(owner, text, icon, buttons, QString());
    }
    FileChoice OpenFile(QWidget*, const FileDialog&) override { return {}; }
    FileChoice SaveFile(QWidget*, const FileDialog&) override { return {}; }
};

void Run(const char* name, const QString& port, bool watch, int seconds) {
    CorvanDlg dlg;
    dlg.m_port = port;
    dlg.OnInitDialog();
    dlg.show();
    auto* watcher = dlg.findChild<QTimer*>(QStringLiteral("adapterWatch"));
    if (watcher == nullptr) {
        std::printf("%-28s no watch timer\n", name);
        return;
    }
    if (!watch) watcher->stop();
    int looks = 0;
    QObject::connect(watcher, &QTimer::timeout, [&looks] { ++looks; });
    // Let the window settle before measuring.
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    const double before = CpuMs();
    QEventLoop idle;
    QTimer::singleShot(seconds * 1000, &idle, &QEventLoop::quit);
    idle.exec();
    const double used = CpuMs() - before;
    std::printf("%-28s %4d s  CPU %8.1f ms  (%6.3f ms/s, %.4f %%)  looks %d\n", name, seconds, used, used / seconds,
                used / seconds / 10.0, looks);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ContinuePrompter prompter;
    SetPrompter(&prompter);
    govsim_reset();
    govsim_set_present(0);  // the library is there, no adapter behind it
    std::printf("The window idle without an adapter, %d s per run\n", seconds);
    Run("D2XX, watch stopped", QString(), false, seconds);
    Run("D2XX, watching", QString(), true, seconds);
    if (SerialPortsSupported()) {
        const QString absent = QStringLiteral("/dev/serial/by-id/usb-absent-ZDA-4-if00-port0");
        Run("--port, watch stopped", absent, false, seconds);
        Run("--port, watching", absent, true, seconds);
    }
    SetPrompter(nullptr);
    return 0;
}
