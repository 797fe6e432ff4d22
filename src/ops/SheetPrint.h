#pragma once

#include "ops/SheetPage.h"

class QWidget;

// Printing the settings sheet. Qt's print support is a separate module that
// not every build of Qt has: CMake compiles SheetPrint.cpp where it is found,
// SheetPrint_unavailable.cpp where it is not.

// Whether this build can print.
bool PrintingAvailable();

// The print preview of the sheet, modal over `owner`; printing from it
// prints the page shown. Does nothing where printing is not available.
void PreviewSheet(QWidget* owner, const SheetContent& content);
