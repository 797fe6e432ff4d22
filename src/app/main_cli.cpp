// tavrin-cli: the console companion of the windowed program on Windows, for
// scripts: --sheet, --diff, --help and --version with standard output,
// standard error and the exit code of a console program.
#include "app/CorvanApp.h"

int main(int argc, char** argv) { return g_app.Run(argc, argv, false); }
