/*
 * Two stacks hold the edits, newest at the back: recording pushes onto the undo stack, and taking
 * a step moves it to the other. The settings themselves are not touched here; a taken step is only
 * returned. The index of the open gesture's step decides whether an edit merges or stands alone.
 */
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
            // `before` stays: 50 to 51, then 51 to 52, leaves one step from 50 to 52.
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

// Points into the stack, so it is good only until the history next changes.
const Edit* UndoHistory::NextUndo() const {
    return m_undo.empty() ? nullptr : &m_undo.back();
}

const Edit* UndoHistory::NextRedo() const {
    return m_redo.empty() ? nullptr : &m_redo.back();
}

std::size_t UndoHistory::UndoCount() const {
    return m_undo.size();
}

std::size_t UndoHistory::RedoCount() const {
    return m_redo.size();
}

std::optional<Edit> UndoHistory::Move(std::vector<Edit>& from, std::vector<Edit>& to) {
    if (from.empty())
        return std::nullopt;
    Edit step = from.back();
    from.pop_back();
    to.push_back(step);
    // A later move in the same drag then starts its own step.
    m_gestureStep.reset();
    return step;
}

std::optional<Edit> UndoHistory::TakeUndo() {
    return Move(m_undo, m_redo);
}

std::optional<Edit> UndoHistory::TakeRedo() {
    return Move(m_redo, m_undo);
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
