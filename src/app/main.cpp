/*
 * Passes the command line to g_app and returns its exit code.
 */
#include "app/CorvanApp.h"

int main(int argc, char** argv) { return g_app.Run(argc, argv); }
