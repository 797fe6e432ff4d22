// How long File > Compare takes from the file chosen in the open dialog to
// the comparison on the screen (its first paint), for two files: one that
// holds the window's own settings and one that differs in almost every
// byte. The real window, after a read from the simulated governor (so with
// the governor's column too). Prints each run's time, then the first run's
// and the median.
//
//   compare_open [runs per file, default 20]
//
// Run with LD_LIBRARY_PATH=build/sim (on Windows beside the simulated
// ftd2xx.dll); without the simulator the window compares without a read.
#include <QApplication>
#include <QFile>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/CompareDlg.h"
#include "app/CorvanDlg.h"
#include "govsim.h"
#include "platform/Prompter.h"
#include "platform/Sleep.h"
#include "res/resource.h"

namespace {

using Clock = std::chrono::steady_clock;

// Chooses `path` in every open dialog, at the moment noted in `chosen`;
// continues without an adapter if there is none.
class ChoosingPrompter : public Prompter {
public:
    Answer MessageBox(QWidget*, const QString& text, Icon icon, Buttons buttons, const QString&) override {
        if (icon == Icon::Error || icon == Icon::Warning) std::printf("message: %s\n", text.toUtf8().constData());
        return buttons == Buttons::RetryContinueExit ? Answer::Continue : Answer::Ok;
    }
    // No check box question comes up here: answered as any other box.
    Answer MessageBoxWithCheck(QWidget* owner, const QString& text, Icon icon, Buttons buttons,
                               const QString&, bool&) override {
        return MessageBox(owner, text, icon, buttons, QString());
    }
    FileChoice OpenFile(QWidget*, const FileDialog&) override {
        chosen = Clock::now();
        return {true, path, QStringLiteral("bench.edt")};
    }
    FileChoice SaveFile(QWidget*, const FileDialog&) override { return {}; }

    QString path;
    Clock::time_point chosen;
};

// Notes the comparison's first paint and closes it.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* compare = qobject_cast<CompareDlg*>(watched);
        if (compare != nullptr && event->type() == QEvent::Paint && !painted) {
            painted = true;
            at = Clock::now();
            QTimer::singleShot(0, compare, &CompareDlg::reject);
        }
        return false;
    }
    bool painted = false;
    Clock::time_point at;
};

void NoWait(unsigned long) {}

bool WriteFile(const QString& path, const SettingsImage& image) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(image.data()), SettingsImage::kSize) == SettingsImage::kSize;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ChoosingPrompter prompter;
    SetPrompter(&prompter);
    platform::SetSleepFunction(NoWait);  // the read's waits are the line's, not this measure's
    govsim_reset();

    CorvanDlg dlg;
    dlg.OnInitDialog();
    dlg.show();
    dlg.OnCommand(ID_CONNECT_READ);
    std::printf("governor read: %s\n", dlg.m_doc.Governor() ? "yes (three value columns)" : "no (two value columns)");

    const QTemporaryDir folder;
    const SettingsImage& window = dlg.m_doc.Image();
    SettingsImage other = window;
    for (std::size_t i = SettingsImage::kBlockFirst; i < SettingsImage::kBlockFirst + SettingsImage::kBlockSize; ++i) {
        other[i] = static_cast<std::uint8_t>(other[i] ^ (0x5A + i));
    }
    const struct {
        const char* name;
        QString path;
        SettingsImage image;
    } files[] = {
        {"the window's own settings", folder.filePath(QStringLiteral("same.edt")), window},
        {"almost every byte differs", folder.filePath(QStringLiteral("other.edt")), other},
    };

    FirstPaint paint;
    application.installEventFilter(&paint);
    std::printf("File > Compare, from the file chosen to the comparison painted (%d runs a file)\n", runs);
    for (const auto& file : files) {
        if (!WriteFile(file.path, file.image)) {
            std::printf("%s: cannot write %s\n", file.name, file.path.toUtf8().constData());
            return 1;
        }
        prompter.path = file.path;
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            paint.painted = false;
            dlg.OnCommand(ID_FILE_COMPARE);
            if (!paint.painted) {
                std::printf("%s: no comparison was shown\n", file.name);
                return 1;
            }
            times.push_back(std::chrono::duration<double, std::milli>(paint.at - prompter.chosen).count());
        }
        std::printf("%-28s first %7.1f ms  median %7.1f ms  slowest %7.1f ms\n", file.name, times.front(),
                    Median(times), *std::max_element(times.begin(), times.end()));
        std::fflush(stdout);
    }
    application.removeEventFilter(&paint);
    SetPrompter(nullptr);
    return 0;
}
