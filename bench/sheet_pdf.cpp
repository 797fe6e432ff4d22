// What File > Export Sheet takes for a PDF: from the moment the save dialog
// returns the chosen name to the file being written (laid out, drawn, saved
// through the safe-save path). The first export, which loads the fonts,
// apart; then the median and the slowest of the rest. Also the text file.
//
//   sheet_pdf [exports, default 20] [--en] [--keep folder]
//
// --en: the window in English (else Japanese); --keep: the last sheets are
// left in `folder` as sheet.pdf and sheet.txt.
//
// Prints its figures; asserts nothing.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/CorvanDlg.h"
#include "app/Language.h"
#include "platform/Prompter.h"

namespace {

// Answers the save dialog with `path` and starts the clock as it returns.
class TimedPrompter : public Prompter {
public:
    Answer MessageBox(QWidget*, const QString& text, Icon, Buttons, const QString&) override {
        std::printf("message: %s\n", qPrintable(text));  // a failure
        return Answer::No;
    }
    // No check box question comes up here: answered as any other box.
    Answer MessageBoxWithCheck(QWidget* owner, const QString& text, Icon icon, Buttons buttons,
                               const QString&, bool&) override {
        return MessageBox(owner, text, icon, buttons, QString());
    }
    FileChoice OpenFile(QWidget*, const FileDialog&) override { return {}; }
    FileChoice SaveFile(QWidget*, const FileDialog&) override {
        clock.start();
        return {true, path, QFileInfo(path).fileName(), QString()};
    }
    QString path;
    QElapsedTimer clock;
};

void Measure(CorvanDlg& dlg, TimedPrompter& prompter, const QString& path, int count) {
    prompter.path = path;
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        QFile::remove(path);  // a new file each time: no overwrite question
        dlg.OnExportSheet();
        ms.push_back(static_cast<double>(prompter.clock.nsecsElapsed()) / 1e6);
    }
    const double first = ms.front();
    std::vector<double> rest(ms.begin() + 1, ms.end());
    std::sort(rest.begin(), rest.end());
    std::printf("%-5s first %7.1f ms   then median %7.1f ms, slowest %7.1f ms (%zu exports)   %lld bytes\n",
                qPrintable(QFileInfo(path).suffix()), first, rest.empty() ? first : rest[rest.size() / 2],
                rest.empty() ? first : rest.back(), rest.size(), static_cast<long long>(QFileInfo(path).size()));
}

}  // namespace

int main(int argc, char** argv) {
    int count = 20;
    bool english = false;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--en")) {
            english = true;
        } else if (arg == QLatin1String("--keep") && i + 1 < argc) {
            keep = QString::fromLocal8Bit(argv[++i]);
        } else {
            count = std::max(2, arg.toInt());
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    ApplyLanguage(english ? Language::English : Language::Japanese);
    TimedPrompter prompter;
    SetPrompter(&prompter);
    const QTemporaryDir temporary;
    const QDir folder(keep.isEmpty() ? temporary.path() : keep);
    {
        CorvanDlg dlg;
        std::printf("Export Sheet, from the name chosen to the file written\n");
        Measure(dlg, prompter, folder.filePath(QStringLiteral("sheet.pdf")), count);
        Measure(dlg, prompter, folder.filePath(QStringLiteral("sheet.txt")), count);
    }
    SetPrompter(nullptr);
    return 0;
}
