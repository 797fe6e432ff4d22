/*
 * Hands an operation's questions on to the prompter, with the owner window added. ThePrompter() is
 * asked anew at each call and its result is not kept, so a question goes to whichever prompter it
 * returns then.
 */
#include "ops/Operations.h"

namespace ops {

Prompter::Answer PrompterAsker::Ask(const QString& text, Prompter::Icon icon,
                                    Prompter::Buttons buttons, const QString& details) {
    return ThePrompter().MessageBox(m_owner, text, icon, buttons, details);
}

Prompter::Answer PrompterAsker::AskWithCheck(const QString& text, Prompter::Icon icon,
                                             Prompter::Buttons buttons, const QString& check,
                                             bool& checked) {
    // `checked` goes through by reference, so the caller sees the box's final state.
    return ThePrompter().MessageBoxWithCheck(m_owner, text, icon, buttons, check, checked);
}

Prompter::FileChoice PrompterAsker::OpenFile(const Prompter::FileDialog& dialog) {
    return ThePrompter().OpenFile(m_owner, dialog);
}

Prompter::FileChoice PrompterAsker::SaveFile(const Prompter::FileDialog& dialog) {
    return ThePrompter().SaveFile(m_owner, dialog);
}

}  // namespace ops
