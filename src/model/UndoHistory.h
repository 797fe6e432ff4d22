#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace model {

struct Edit;

// The changes of the working settings, each one step to undo and redo. A
// drag is one step: between BeginGesture and EndGesture, the moves of one
// setting merge into the step the gesture began.
class UndoHistory {
public:
    // A change that was made: what could be redone is dropped. A change that
    // changed nothing is no step.
    void Record(const Edit& edit);
    // The step an undo (a redo) would take back (do again); null when none.
    const Edit* NextUndo() const;
    const Edit* NextRedo() const;
    // The step moved from one side to the other; empty when none.
    std::optional<Edit> TakeUndo();
    std::optional<Edit> TakeRedo();
    // (Out of line: `Edit` is complete only in the source.)
    std::size_t UndoCount() const;
    std::size_t RedoCount() const;

    void BeginGesture();
    void EndGesture();

private:
    // The last step of `from` onto `to`: an undo or a redo.
    std::optional<Edit> Move(std::vector<Edit>& from, std::vector<Edit>& to);
    std::vector<Edit> m_undo;
    std::vector<Edit> m_redo;
    bool m_gesture = false;
    // The step the open gesture made; none until its first change.
    std::optional<std::size_t> m_gestureStep;
};

}  // namespace model
