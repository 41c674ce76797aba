// richtext/editor/config/editor_config.cpp
#include "richtext/editor/config/editor_config.h"

namespace brevadine::richtext {

// Prints an editor key and copies a configuration with a patch laid over it.
QString EditorKey::toString() const
{
    // The low 20 bits of the address fill exactly five hex digits: 0x7f3012ab prints as 012ab.
    return QStringLiteral("[GlobalKey#%1]").arg(quintptr(this) & 0xFFFFF, 5, 16, QLatin1Char('0'));
}

RichEditorConfig RichEditorConfig::copyWith(const RichEditorConfigPatch &patch) const
{
    RichEditorConfig next = *this;
// The star strips only the patch's own optional.
#define BREVADINE_APPLY_FIELD(type, name, fallback)                                                                     \
    if (patch.name)                                                                                                    \
        next.name = *patch.name;
    BREVADINE_RICH_EDITOR_OPTIONS(BREVADINE_APPLY_FIELD)
#undef BREVADINE_APPLY_FIELD
    return next;
}

} // namespace brevadine::richtext
