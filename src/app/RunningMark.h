#pragma once

// Tells the installer and uninstaller that Tavrin runs, so that they do not
// replace or remove it under the user: on Windows a named mutex, held until
// the process ends ("Global\Tavrin.Running", else the session's own
// "Tavrin.Running"; packaging/windows/tavrin.nsi checks both). Nothing
// elsewhere.
void MarkRunning();
