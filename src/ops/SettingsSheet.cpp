// The settings sheet: print, export, copy.
#include "app/CorvanDlg.h"

void CorvanDlg::OnPrint() {}

void CorvanDlg::OnExportSheet() {}

void CorvanDlg::OnCopySettings() {}
