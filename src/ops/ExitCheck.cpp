// The check when the window closes, and before settings kept nowhere are
// replaced: nothing the user edited is lost without Discard.
#include <QFileInfo>
#include <QPushButton>
#include <QStringList>

#include "app/CorvanDlg.h"
#include "ops/Operations.h"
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

bool ops::MayReplace(const model::SettingsDocument& doc, Asker& asker, bool canWrite,
                     const std::function<bool()>& save, const std::function<bool()>& write) {
    QStringList text = NotKeptIn(doc, true, doc.Governor().has_value());
    text << LoadString(IDS_UNKEPT_REPLACE);
    switch (asker.Ask(text.join(QLatin1Char('\n')), Prompter::Icon::Question,
                      KeepButtons(true, canWrite))) {
        case Prompter::Answer::Save:
            return save();
        case Prompter::Answer::Write:
            return write();
        case Prompter::Answer::Discard: return true;
        default: return false;
    }
}

bool ops::MayClose(const model::SettingsDocument& doc, Asker& asker,
                   const std::function<bool()>& save, const std::function<bool()>& write) {
    for (;;) {
        const bool governorKnown = doc.Governor().has_value();
        const bool governorBehind = governorKnown && doc.BehindGovernor();
        // Without a file of their own the settings count as unsaved only when
        // no governor keeps them either.
        const bool hasFile = doc.File() && !doc.File()->backup;
        const bool fileBehind = hasFile ? doc.BehindFile() : (!governorKnown && doc.Unkept());
        if (!governorBehind && !fileBehind)
            return true;
        QString text;
        if (governorBehind && fileBehind) {
            text = NotKeptIn(doc, true, true).join(QLatin1Char('\n')) + QLatin1Char('\n') +
                   LoadString(IDS_UNKEPT_EXIT);
        } else {
            text = LoadString(governorBehind ? IDS_UNWRITTEN_QUESTION : IDS_UNSAVED_QUESTION);
        }
        // Cancel is the default: Enter twice neither writes nor ends.
        switch (
            asker.Ask(text, Prompter::Icon::Question, KeepButtons(fileBehind, governorBehind))) {
            case Prompter::Answer::Discard:
                return true;
            // A failed write or save keeps the window open rather than losing
            // the settings; what is still behind is asked about again.
            case Prompter::Answer::Write:
                if (!write())
                    return false;
                break;
            case Prompter::Answer::Save:
                if (!save())
                    return false;
                break;
            default: return false;
        }
    }
}

bool CorvanDlg::AskBeforeReplacing() {
    // Write is offered while the governor read can be written to; chosen
    // here, it is not listed again.
    ops::PrompterAsker asker(this);
    return ops::MayReplace(
        m_doc, asker, GovernorKnown() && m_writeButton->isEnabled(),
        [this] { return OnFileSave(); }, [this] { return OnWrite(true); });
}

bool CorvanDlg::CheckUnwrittenData() {
    // A value typed but not committed counts as a change; one out of range
    // cannot be taken and is dropped.
    CommitPendingValue(true);
    // Cancel goes back to the window as it was: a capture keeps running with
    // the point already set. The Write answer was the user's choice: the
    // changes are not listed again.
    const auto stopCapture = [this] {
        if (m_limitInput != 0)
            StopLimitInputReporting();
    };
    ops::PrompterAsker asker(this);
    const bool close = ops::MayClose(
        m_doc, asker, [this] { return OnFileSave(); },
        [this, &stopCapture] {
            stopCapture();
            return OnWrite(true);
        });
    if (close) {
        stopCapture();
    } else if (m_writeButton != nullptr && focusWidget() == m_writeButton) {
        // Enter clicks the focused button: after a close cancelled with
        // Enter, a second one must not write.
        m_writeButton->clearFocus();
    }
    return close;
}
