// app/theme/brevadine_palette.h: the seventeen named colours the interface is painted from, the
// five built-in palettes, and the table of editable colour fields the scheme editor walks.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <span>

namespace brevadine::app {

// A colour as a 32-bit ARGB integer, alpha in the top byte: the form of preferences, palette
// JSON and server records. Palettes are only ever built from these, so nothing is rounded.
using Argb = quint32;

struct BrevadinePalette
{
    QString id;     // a built-in id, or a custom scheme's lower-case UUID
    QString name;
    Argb inkBlack = 0;
    Argb deepInk = 0;
    Argb surface1 = 0;
    Argb surface2 = 0;
    Argb surface3 = 0;
    Argb editorBackground = 0;
    Argb editorAlt = 0;
    Argb midnight = 0;
    Argb interfaceBlue = 0;
    Argb interfaceSecondary = 0;
    Argb storm = 0;
    Argb deepSlate = 0;
    Argb mist = 0;
    Argb ink = 0;
    Argb softInk = 0;
    Argb info = 0;
    Argb gunmetal = 0;   // a translucent overlay

    static const BrevadinePalette &classic();
    // The five built-in palettes in the order pickers show them.
    static std::span<const BrevadinePalette> builtIns();
    // Exact, case-sensitive.
    static bool isBuiltInId(const QString &id);
    // The built-in palette with that id; "classic" for none or an unknown id, never a custom one.
    static const BrevadinePalette &byId(const std::optional<QString> &id);

    // All seventeen colours equal, in field order; id and name are not compared.
    [[nodiscard]] bool sameColorsAs(const BrevadinePalette &other) const;
    friend bool operator==(const BrevadinePalette &, const BrevadinePalette &) = default;
};

// One editable colour: its label and group in the scheme editor, and the field it reads and writes.
struct PaletteColorField
{
    const char *label;
    const char *group;
    const char *key;                   // the field's name: palette JSON and record fields use it
    Argb BrevadinePalette::*color;

    [[nodiscard]] Argb read(const BrevadinePalette &palette) const { return palette.*color; }
    [[nodiscard]] BrevadinePalette write(BrevadinePalette palette, Argb value) const
    {
        palette.*color = value;
        return palette;
    }
};

// In the editor's order (which differs from the field order).
std::span<const PaletteColorField> paletteColorFields();
// The seventeen colours in field order, as the JSON form writes them.
std::span<const PaletteColorField> paletteColorsInFieldOrder();

} // namespace brevadine::app
