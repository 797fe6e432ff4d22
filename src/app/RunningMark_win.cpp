#include "app/RunningMark.h"

#include <windows.h>

void MarkRunning() {
    // Never closed: the system lets it go when the process ends, however it ends.
    if (CreateMutexW(nullptr, FALSE, L"Global\\Tavrin.Running") == nullptr) {
        CreateMutexW(nullptr, FALSE, L"Tavrin.Running");
    }
}
