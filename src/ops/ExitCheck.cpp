// The check when the window closes: settings changed but not in the governor.
#include "app/CorvanDlg.h"
#include "res/resource.h"

bool CorvanDlg::CheckUnwrittenData() {
    if (m_limitInput != 0) {
        StopLimitInputReporting();
    }
    if (m_governor.m_deviceImage.SameSettings(m_governor.m_workImage)) {
        return true;
    }
    if (m_readDone) {
        if (ShowMessage(IDS_UNWRITTEN_QUESTION, Prompter::Icon::Question, Prompter::Buttons::YesNo) ==
            Prompter::Answer::Yes) {
            // A failed write keeps the window open rather than losing the
            // settings; closing again asks again.
            return OnWrite();
        }
        return true;
    }
    ShowMessage(IDS_DISCARD_CHANGES, Prompter::Icon::Warning);
    return true;
}
