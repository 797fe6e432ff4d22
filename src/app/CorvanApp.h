#pragma once

// The application object: owns the Qt application, runs the main dialog
// modally and ends the program when it closes.
class CorvanApp {
public:
    int Run(int& argc, char** argv);
    // Always false: the application ends once the dialog has closed.
    bool InitInstance();
};

extern CorvanApp g_app;
