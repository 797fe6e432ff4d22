#pragma once

#include <QString>
#include <QStringList>

// The application object: owns the Qt application, runs the main dialog
// modally and ends the program when it closes.
class CorvanApp {
public:
    // What the command line asks for, once Qt has taken its own options: a
    // settings file to open (the first plain argument, by its full path), the serial port of
    // "--port PATH" (or "--port=PATH"), and what is ignored. "--" ends the
    // options: what follows is a file name even when it starts with "-".
    struct Arguments {
        QString startFile;
        QString port;
        QStringList ignored;
    };
    static Arguments ParseArguments(const QStringList& arguments);

    int Run(int& argc, char** argv);
    // Always false: the application ends once the dialog has closed.
    bool InitInstance(const Arguments& arguments = Arguments());
};

extern CorvanApp g_app;
