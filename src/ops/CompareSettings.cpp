// File > Compare and Connection > Changes.
#include "app/CorvanDlg.h"

void CorvanDlg::OnCompare() {}

void CorvanDlg::OnChanges() {}
