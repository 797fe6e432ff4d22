// The check when the window closes: settings changed but not in the governor,
// or, before any read, in no file either.
#include "app/CorvanDlg.h"
#include "res/resource.h"

bool CorvanDlg::CheckUnwrittenData() {
    // A value typed but not committed counts as a change; one out of range
    // cannot be taken and is dropped.
    CommitPendingValue(true);
    const auto stopCapture = [this] {
        if (m_limitInput != 0) StopLimitInputReporting();
    };
    if (m_governor.m_deviceImage.SameSettings(ShownImage())) {
        stopCapture();
        return true;
    }
    if (m_readDone) {
        // Cancel is the default: Enter twice neither writes nor ends.
        const Prompter::Answer answer =
            ShowMessage(IDS_UNWRITTEN_QUESTION, Prompter::Icon::Question, Prompter::Buttons::CancelYesNo);
        // Cancel goes back to the window as it was: a capture keeps running
        // with the point already set.
        if (answer == Prompter::Answer::Cancel) return false;
        stopCapture();
        // A failed write keeps the window open rather than losing the
        // settings; closing again asks again.
        if (answer == Prompter::Answer::Yes) return OnWrite();
        return true;
    }
    stopCapture();
    if (!SettingsModified()) return true;  // they are in the file as opened or saved
    switch (ShowMessage(IDS_UNSAVED_QUESTION, Prompter::Icon::Question, Prompter::Buttons::SaveDiscardCancel)) {
        case Prompter::Answer::Save: return OnFileSave();  // a failed or cancelled save keeps the window
        case Prompter::Answer::Discard: return true;
        default: return false;
    }
}
