#include "model/UndoHistory.h"

#include "model/SettingsDocument.h"

namespace model {

void UndoHistory::Record(const Edit& edit) {
    if (edit.before == edit.after)
        return;
    m_redo.clear();
    if (m_gesture && m_gestureStep && *m_gestureStep + 1 == m_undo.size()) {
        Edit& step = m_undo.back();
        if (step.kind == Edit::Kind::Set && edit.kind == Edit::Kind::Set &&
            step.setting == edit.setting) {
            step.after = edit.after;
            // Dragged back to where it began: nothing to undo.
            if (step.after == step.before) {
                m_undo.pop_back();
                m_gestureStep.reset();
            }
            return;
        }
    }
    m_undo.push_back(edit);
    m_gestureStep.reset();
    if (m_gesture && edit.kind == Edit::Kind::Set)
        m_gestureStep = m_undo.size() - 1;
}

const Edit* UndoHistory::NextUndo() const {
    return m_undo.empty() ? nullptr : &m_undo.back();
}

const Edit* UndoHistory::NextRedo() const {
    return m_redo.empty() ? nullptr : &m_redo.back();
}

std::optional<Edit> UndoHistory::TakeUndo() {
    if (m_undo.empty())
        return std::nullopt;
    Edit step = m_undo.back();
    m_undo.pop_back();
    m_redo.push_back(step);
    m_gestureStep.reset();
    return step;
}

std::optional<Edit> UndoHistory::TakeRedo() {
    if (m_redo.empty())
        return std::nullopt;
    Edit step = m_redo.back();
    m_redo.pop_back();
    m_undo.push_back(step);
    m_gestureStep.reset();
    return step;
}

void UndoHistory::BeginGesture() {
    m_gesture = true;
    m_gestureStep.reset();
}

void UndoHistory::EndGesture() {
    m_gesture = false;
    m_gestureStep.reset();
}

}  // namespace model
