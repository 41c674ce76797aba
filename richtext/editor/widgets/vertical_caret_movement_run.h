// richtext/editor/widgets/vertical_caret_movement_run.h: a run of line or page moves over the
// render editor's layout. It keeps no column of its own: each step starts from the caret of the
// current position, so a short row passes its column on to the rows after it.
#pragma once

#include "richtext/editor/widgets/text_geometry.h"

namespace brevadine::richtext {

class RenderEditor;

class RichVerticalCaretMovementRun
{
public:
    RichVerticalCaretMovementRun(const RenderEditor &editor, TextPosition position) : m_editor(&editor), m_current(position) {}
    bool moveNext();
    bool movePrevious();
    void moveVertical(double dy);   // down by dy, up when it is negative
    [[nodiscard]] TextPosition current() const { return m_current; }

private:
    const RenderEditor *m_editor;
    TextPosition m_current;
};

} // namespace brevadine::richtext
