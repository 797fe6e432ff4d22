// This build's Qt has no print support: File > Print is disabled and says so.
#include "ops/SheetPrint.h"

bool PrintingAvailable() { return false; }

void PreviewSheet(QWidget*, const SheetContent&) {}
