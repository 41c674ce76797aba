// export/format/scene_break_ornaments.cpp
#include "export/format/scene_break_ornaments.h"

#include <algorithm>
#include <vector>

namespace brevadine::exporter {
namespace {

// Holds the fixed table of scene break ornaments and finds one by its key. The rows are
// compile-time UTF-16 literals, turned into QString records once, on the first call of all().
// byKey searches that shared list, so the references it returns stay valid while the program runs.
struct OrnamentRow { const char16_t *key; const char16_t *label; const char16_t *glyph; };

// The dinkus is three U+FF0A without spaces; the lozenge row repeats U+2B25.
constexpr OrnamentRow kOrnaments[] = {
    {u"asterism", u"Asterism", u"⁂"},
    {u"asterisks", u"Three asterisks", u"* * *"},
    {u"dots", u"Three dots", u"• • •"},
    {u"dinkus", u"Dinkus", u"\uff0a\uff0a\uff0a"},
    {u"fleuron", u"Fleuron", u"❧"},
    {u"floralHeart", u"Floral heart", u"❦"},
    {u"diamonds", u"Diamonds", u"◆ ◆ ◆"},
    {u"diamondSingle", u"Diamond", u"◆"},
    {u"star", u"Star", u"✦"},
    {u"starTriplet", u"Stars", u"✦ ✦ ✦"},
    {u"flourishDash", u"Flourish dash", u"— · —"},
    {u"emDash", u"Em dash", u"—"},
    {u"leaf", u"Leaf", u"☘"},
    {u"sun", u"Sun", u"☼"},
    {u"bullseye", u"Reference mark", u"※"},
    {u"lozenge", u"Lozenge", u"\u2b25 \u2b25 \u2b25"},
};

std::vector<SceneBreakOrnament> makeOrnaments()
{
    std::vector<SceneBreakOrnament> ornaments;
    // fromUtf16 without a length reads up to the terminating zero, which each literal in the table
    // has.
    for (const OrnamentRow &row : kOrnaments)
        ornaments.push_back({QString::fromUtf16(row.key), QString::fromUtf16(row.label), QString::fromUtf16(row.glyph)});
    return ornaments;
}

} // namespace

std::span<const SceneBreakOrnament> SceneBreakOrnaments::all()
{
    static const std::vector<SceneBreakOrnament> ornaments = makeOrnaments();   // constant: built once
    return ornaments;
}

const SceneBreakOrnament &SceneBreakOrnaments::byKey(const std::optional<QString> &key)
{
    const std::span<const SceneBreakOrnament> ornaments = all();
    // The fallback is taken by position: the asterisks row must stay second in kOrnaments, or
    // unknown keys would draw another ornament.
    const SceneBreakOrnament &asterisks = ornaments[1];
    if (!key)
        return asterisks;
    // Compares the key member of each record, letter case included.
    const auto it = std::ranges::find(ornaments, *key, &SceneBreakOrnament::key);
    return it == ornaments.end() ? asterisks : *it;
}

} // namespace brevadine::exporter
