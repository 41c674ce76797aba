// app/components/manuscript/tracked_change_style.cpp
#include "app/components/manuscript/tracked_change_style.h"

#include "app/components/manuscript/track_changes.h"
#include "richtext/document/app_attributes.h"

namespace brevadine::app {

using richtext::TextStyle;

// Turns one tracked-change attribute into drawing instructions: the key decides between insertion
// and deletion, the value names the author, and authorColor supplies the colour.
richtext::TextStyle trackedChangeStyle(const richtext::Attribute &attribute)
{
    const bool insertion = attribute.key() == richtext::app_keys::trackedInsert;
    if (!insertion && attribute.key() != richtext::app_keys::trackedDelete)
        return {};
    // A value that is not a string counts as no name, which authorColor maps to its first colour.
    const QColor color = authorColor(attribute.value().is_string() ? richtext::toQString(attribute.value()) : QString());
    TextStyle style;
    style.decorationColor = color;
    if (insertion) {
        QColor tint = color;
        // Only the copy turns translucent; the underline keeps the full colour.
        tint.setAlphaF(0.18);
        style.backgroundColor = tint;
        style.decoration = richtext::TextDecoration{.underline = true};
    } else {
        style.color = color;
        style.decoration = richtext::TextDecoration{.lineThrough = true};
    }
    return style;
}

} // namespace brevadine::app
