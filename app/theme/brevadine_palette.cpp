// app/theme/brevadine_palette.cpp
#include "app/theme/brevadine_palette.h"

#include <algorithm>

namespace brevadine::app {
namespace {

using P = BrevadinePalette;

// Keeps the built-in palettes and two tables that reach a palette's colours through member
// pointers, one in the editor's order and one in field order. Lookups by id go through kBuiltIns
// and hand out references into it, which callers may keep. The initialisers are positional: id,
// name, then the colours in the order the struct declares them, so a field moved or inserted there
// shifts the values here without an error. The last one, gunmetal, has alpha 0x22, 34 of 255 or
// about 13 percent.
const std::array<BrevadinePalette, 5> kBuiltIns{
    P{QStringLiteral("classic"), QStringLiteral("Classic"), 0xFF0A0B12, 0xFF06060C, 0xFF13141F, 0xFF1A1C29, 0xFF262A3C,
      0xFF10111B, 0xFF171925, 0xFF141838, 0xFF0E1022, 0xFF181B34, 0xFF26294D, 0xFF30344B, 0xFF9CA0C0, 0xFF262A3C,
      0xFF666B88, 0xFF3B82F6, 0x22262A3C},
    P{QStringLiteral("warmGraphite"), QStringLiteral("Warm Graphite"), 0xFF121316, 0xFF0B0B0D, 0xFF1A1B1E, 0xFF212226,
      0xFF2C2D31, 0xFF191A1D, 0xFF212227, 0xFF1B1C1F, 0xFF17181B, 0xFF202126, 0xFF34363B, 0xFF2B2C30, 0xFFB0ABA2,
      0xFF2A2B2E, 0xFF56575B, 0xFF5E7C8A, 0x22303032},
    P{QStringLiteral("sepiaStudy"), QStringLiteral("Sepia Study"), 0xFF14100C, 0xFF0C0906, 0xFF1B1611, 0xFF221C15,
      0xFF2E2820, 0xFF1A1610, 0xFF221D16, 0xFF1D1710, 0xFF1B1610, 0xFF241E16, 0xFF3A2F22, 0xFF2C2519, 0xFFB5A98F,
      0xFF2C2519, 0xFF5A4F3E, 0xFF8A7A4A, 0x22302A22},
    P{QStringLiteral("forestInk"), QStringLiteral("Forest Ink"), 0xFF0E120E, 0xFF080A08, 0xFF141A15, 0xFF1A211B,
      0xFF232E25, 0xFF131A15, 0xFF1B2820, 0xFF10231A, 0xFF111F18, 0xFF17251D, 0xFF22392C, 0xFF243128, 0xFFA6B3A8,
      0xFF243128, 0xFF506052, 0xFF4A8A6A, 0x22283022},
    P{QStringLiteral("plumDusk"), QStringLiteral("Plum Dusk"), 0xFF121017, 0xFF0A080D, 0xFF1A1622, 0xFF211B2A,
      0xFF2C2438, 0xFF181423, 0xFF201A2C, 0xFF201436, 0xFF1C1226, 0xFF241730, 0xFF33203E, 0xFF2A2436, 0xFFB0A6BC,
      0xFF2A2436, 0xFF5A5066, 0xFF7A5EA5, 0x22302C39},
};

// The scheme editor's order; the field order below is the JSON's.
const std::array<PaletteColorField, 17> kEditorFields{{
    {"Base", "Backgrounds", "inkBlack", &P::inkBlack},
    {"Deep base", "Backgrounds", "deepInk", &P::deepInk},
    {"Editor background", "Backgrounds", "editorBackground", &P::editorBackground},
    {"Editor alternate", "Backgrounds", "editorAlt", &P::editorAlt},
    {"Surface 1", "Surfaces", "surface1", &P::surface1},
    {"Surface 2", "Surfaces", "surface2", &P::surface2},
    {"Surface 3", "Surfaces", "surface3", &P::surface3},
    {"Midnight", "Surfaces", "midnight", &P::midnight},
    {"Interface", "Surfaces", "interfaceBlue", &P::interfaceBlue},
    {"Interface secondary", "Surfaces", "interfaceSecondary", &P::interfaceSecondary},
    {"Gunmetal overlay", "Surfaces", "gunmetal", &P::gunmetal},
    {"Storm", "Structure", "storm", &P::storm},
    {"Deep slate", "Structure", "deepSlate", &P::deepSlate},
    {"Ink", "Structure", "ink", &P::ink},
    {"Mist (text)", "Text", "mist", &P::mist},
    {"Soft ink (muted text)", "Text", "softInk", &P::softInk},
    {"Info", "Accent", "info", &P::info},
}};

// Built once at start-up from kEditorFields, which must stay defined above it, so label, group and
// member pointer are written in one place only. For example, "surface1" is third here and is
// copied from the fifth editor row.
const std::array<PaletteColorField, 17> kFieldOrder = [] {
    constexpr std::array<const char *, 17> order{"inkBlack", "deepInk", "surface1", "surface2", "surface3",
                                                 "editorBackground", "editorAlt", "midnight", "interfaceBlue",
                                                 "interfaceSecondary", "storm", "deepSlate", "mist", "ink",
                                                 "softInk", "info", "gunmetal"};
    std::array<PaletteColorField, 17> fields{};
    // The search result is dereferenced unchecked: each key in order must match a key in
    // kEditorFields exactly.
    for (std::size_t i = 0; i < order.size(); ++i)
        fields[i] = *std::ranges::find_if(kEditorFields, [&](const PaletteColorField &f) {
            // Through string_view the characters are compared; two const char pointers would
            // compare addresses.
            return std::string_view(f.key) == order[i];
        });
    return fields;
}();

} // namespace

// Classic is found by position, so it must remain the first entry of kBuiltIns.
const BrevadinePalette &BrevadinePalette::classic() { return kBuiltIns.front(); }

std::span<const BrevadinePalette> BrevadinePalette::builtIns() { return kBuiltIns; }

bool BrevadinePalette::isBuiltInId(const QString &id)
{
    return std::ranges::any_of(kBuiltIns, [&](const BrevadinePalette &p) { return p.id == id; });
}

// Cannot fail: an id that matches no table entry falls through to classic. A caller that must tell
// an unknown id from "classic" has to ask isBuiltInId first, as ThemePaletteNotifier does.
const BrevadinePalette &BrevadinePalette::byId(const std::optional<QString> &id)
{
    if (id) {
        const auto it = std::ranges::find(kBuiltIns, *id, &BrevadinePalette::id);
        if (it != kBuiltIns.end())
            return *it;
    }
    return classic();
}

// Walks kFieldOrder, so a new colour takes part in the comparison only once it is listed there.
bool BrevadinePalette::sameColorsAs(const BrevadinePalette &other) const
{
    return std::ranges::all_of(kFieldOrder, [&](const PaletteColorField &f) { return f.read(*this) == f.read(other); });
}

std::span<const PaletteColorField> paletteColorFields() { return kEditorFields; }
std::span<const PaletteColorField> paletteColorsInFieldOrder() { return kFieldOrder; }

} // namespace brevadine::app
