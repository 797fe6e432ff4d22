#pragma once

#include <QString>
#include <QStringList>

// The application object: owns the Qt application, runs the main dialog
// modally and ends the program when it closes.
class CorvanApp {
public:
    // Exit codes of the program.
    static constexpr int kExitDone = 0;         // the window closed; or --help, --version
    static constexpr int kExitCommandLine = 2;  // the command line is wrong: nothing was done

    // What the command line asks for, once Qt has taken its own options: a
    // settings file to open (the only plain argument, by its full path), the
    // serial port of "--port PATH" (or "--port=PATH"), or the usage
    // (--help, -h) or the version (--version), which win over any error. "--"
    // ends the options: what follows is a file name even when it starts with
    // "-". Anything else is an error, said in the window's language.
    struct Arguments {
        enum class Action { Run, Help, Version, Error };
        Action action = Action::Run;
        QString startFile;
        QString port;
        QString error;  // for Error: what is wrong
    };
    static Arguments ParseArguments(const QStringList& arguments);
    // The text of --help for the program of that name, in the window's language.
    static QString Usage(const QString& program);

    int Run(int& argc, char** argv);
    // Always false: the application ends once the dialog has closed.
    bool InitInstance(const Arguments& arguments);
    bool InitInstance();
};

extern CorvanApp g_app;
