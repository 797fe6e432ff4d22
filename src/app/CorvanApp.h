#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "app/Language.h"

class QDateTime;

// The application object: owns the Qt application, runs the main dialog
// modally and ends the program when it closes.
class CorvanApp {
public:
    // Exit codes of the program.
    static constexpr int kExitDone = 0;         // the window closed; or --help, --version, --sheet; --diff: equal
    static constexpr int kExitDifferent = 1;    // --diff: the files' settings differ
    static constexpr int kExitCommandLine = 2;  // the command line is wrong, or a file it names cannot be
                                                // read: nothing was done

    // What the command line asks for, once Qt has taken its own options: a
    // settings file to open (the only plain argument, by its full path), the
    // serial port of "--port PORT" (or "--port=PORT"), a settings sheet
    // (--sheet FILE) or a comparison (--diff A B) answered without a window,
    // the language of this run (--lang ja|en, or --lang=...), or the usage
    // (--help, -h) or the version (--version), which win over any error. The
    // files of --sheet and --diff are the plain arguments, as given. "--"
    // ends the options: what follows is a file name even when it starts with
    // "-". Anything else is an error, said in the current language.
    struct Arguments {
        enum class Action { Run, Help, Version, Sheet, Diff, Error };
        Action action = Action::Run;
        QString startFile;
        QString port;
        QStringList files;                  // Sheet: one; Diff: two
        std::optional<Language> language;   // --lang
        bool withoutWindow = false;         // --sheet or --diff asked: even an error is said without a window
        QString error;                      // for Error: what is wrong
    };
    static Arguments ParseArguments(const QStringList& arguments);
    // The text of --help for the program of that name, in the current language.
    // Without serial ports (Windows), --port is left out.
    static QString Usage(const QString& program, bool serialPorts = kSerialPorts);
#if defined(_WIN32)
    static constexpr bool kSerialPorts = false;  // the adapter through D2XX only
#else
    static constexpr bool kSerialPorts = true;
#endif

    // What the program says and ends with when it runs without a window
    // (--help, --version, --sheet, --diff, and their errors): standard
    // output, standard error, and the exit code. `now` dates a sheet.
    struct Reply {
        QString out;
        QString err;
        int code = kExitDone;
    };
    static Reply ReplyWithoutWindow(const Arguments& arguments, const QString& program, const QDateTime& now);

    // `windowAllowed` false: the console companion, which answers the
    // command line's runs without a window and refuses to open one.
    int Run(int& argc, char** argv, bool windowAllowed = true);
    // Always false: the application ends once the dialog has closed.
    bool InitInstance(const Arguments& arguments);
    bool InitInstance();

private:
    // The reply of a run without a window written out; its exit code.
    static int AnswerWithoutWindow(const Arguments& arguments);

    int m_endSignals = -1;  // where a signal asking to end arrives
    int m_endedBy = 0;      // the signal that ended the window, if one did
};

extern CorvanApp g_app;
