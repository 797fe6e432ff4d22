// The check when the window closes, and before settings kept nowhere are
// replaced: nothing the user edited is lost without Discard.
#include <QFileInfo>
#include <QPushButton>
#include <QStringList>

#include "app/CorvanDlg.h"
#include "res/Strings.h"
#include "res/resource.h"

namespace {

// Where the settings are not kept, a line each: the file, the governor.
QStringList NotKeptIn(const model::SettingsDocument& doc, bool file, bool governor) {
    QStringList lines;
    if (file) {
        const auto& origin = doc.File();
        lines << (origin && !origin->backup
                      ? LoadString(IDS_UNKEPT_FILE).arg(QString::fromStdU16String(origin->shownName.u16string()))
                      : LoadString(IDS_UNKEPT_NO_FILE));
    }
    if (governor && doc.Governor()) lines << LoadString(IDS_UNKEPT_GOVERNOR).arg(doc.Governor()->id);
    return lines;
}

Prompter::Buttons KeepButtons(bool save, bool write) {
    if (save && write) return Prompter::Buttons::KeepSaveWrite;
    return write ? Prompter::Buttons::KeepWrite : Prompter::Buttons::KeepSave;
}

}  // namespace

bool CorvanDlg::AskBeforeReplacing() {
    // Write is offered while the governor read can be written to.
    const bool canWrite = GovernorKnown() && m_writeButton->isEnabled();
    QStringList text = NotKeptIn(m_doc, true, GovernorKnown());
    text << LoadString(IDS_UNKEPT_REPLACE);
    switch (ShowText(text.join(QLatin1Char('\n')), Prompter::Icon::Question, KeepButtons(true, canWrite))) {
        case Prompter::Answer::Save: return OnFileSave();
        case Prompter::Answer::Write: return OnWrite();
        case Prompter::Answer::Discard: return true;
        default: return false;
    }
}

bool CorvanDlg::CheckUnwrittenData() {
    // A value typed but not committed counts as a change; one out of range
    // cannot be taken and is dropped.
    CommitPendingValue(true);
    const auto stopCapture = [this] {
        if (m_limitInput != 0) StopLimitInputReporting();
    };
    for (;;) {
        const bool governorBehind = GovernorKnown() && m_doc.BehindGovernor();
        // Without a file of their own the settings count as unsaved only when
        // no governor keeps them either.
        const bool hasFile = m_doc.File() && !m_doc.File()->backup;
        const bool fileBehind = hasFile ? m_doc.BehindFile() : (!GovernorKnown() && m_doc.Unkept());
        if (!governorBehind && !fileBehind) break;
        QString text;
        if (governorBehind && fileBehind) {
            text = NotKeptIn(m_doc, true, true).join(QLatin1Char('\n')) + QLatin1Char('\n') + LoadString(IDS_UNKEPT_EXIT);
        } else {
            text = LoadString(governorBehind ? IDS_UNWRITTEN_QUESTION : IDS_UNSAVED_QUESTION);
        }
        // Cancel is the default: Enter twice neither writes nor ends. Cancel
        // goes back to the window as it was: a capture keeps running with the
        // point already set.
        switch (ShowText(text, Prompter::Icon::Question, KeepButtons(fileBehind, governorBehind))) {
            case Prompter::Answer::Discard: stopCapture(); return true;
            // A failed write or save keeps the window open rather than losing
            // the settings; what is still behind is asked about again.
            case Prompter::Answer::Write:
                stopCapture();
                if (!OnWrite()) return false;
                break;
            case Prompter::Answer::Save:
                if (!OnFileSave()) return false;
                break;
            default: return false;
        }
    }
    stopCapture();
    return true;
}
