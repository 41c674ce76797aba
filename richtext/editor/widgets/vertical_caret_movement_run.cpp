// richtext/editor/widgets/vertical_caret_movement_run.cpp
#include "richtext/editor/widgets/vertical_caret_movement_run.h"

#include "richtext/editor/widgets/render_editor.h"

namespace brevadine::richtext {

// Steps a caret through the render editor's layout by replacing the held position with the
// editor's answer for it. The two line steps return true whatever the answer, so true does not
// show that the caret moved.
bool RichVerticalCaretMovementRun::moveNext()
{
    m_current = m_editor->getTextPositionBelow(m_current);
    return true;
}

bool RichVerticalCaretMovementRun::movePrevious()
{
    m_current = m_editor->getTextPositionAbove(m_current);
    return true;
}

void RichVerticalCaretMovementRun::moveVertical(double dy)
{
    m_current = m_editor->getTextPositionMoveVertical(m_current, dy);
}

} // namespace brevadine::richtext
