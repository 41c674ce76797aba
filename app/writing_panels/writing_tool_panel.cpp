// app/writing_panels/writing_tool_panel.cpp
#include "app/writing_panels/writing_tool_panel.h"

#include "app/writing_panels/toolbar_look.h"

namespace brevadine::app {

// Builds a section title once, in its constructor. The upper-casing applies to the text passed
// here, so a later setText() would show its text as given.
SectionLabel::SectionLabel(const QString &text, QWidget *parent) : QLabel(text.toUpper(), parent)
{
    setObjectName(QStringLiteral("sectionLabel"));
    // Starts from the label's own font, so the family is kept.
    QFont made = font();
    made.setPointSizeF(11);
    made.setWeight(QFont::ExtraBold);
    made.setLetterSpacing(QFont::AbsoluteSpacing, 1.1);
    setFont(made);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ToolbarLook::color(kToolbarMutedText));   // translucent, it would not read on the panel
    setPalette(colours);
}

} // namespace brevadine::app
