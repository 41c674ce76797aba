// export/screenplay/script_profile_rules.cpp
#include "export/screenplay/script_profile_rules.h"

namespace brevadine::screenplay {

namespace {

using Type = ScriptElementType;
using Align = ScriptTextAlign;

} // namespace

// One list of rows fills both members: its order becomes the Tab order, and each layout goes into
// the slot of its type's enum value. Slots without a row stay empty, which is how offers() tells
// that a type is not in the profile.
ScriptProfileRules::ScriptProfileRules(ScriptFormatProfile profile, std::initializer_list<Row> rows) : m_profile(profile)
{
    for (const Row &row : rows) {
        m_elements.push_back(row.type);
        m_layouts[std::size_t(row.type)] = row.layout;
    }
}

const ScriptProfileRules &ScriptProfileRules::forProfile(ScriptFormatProfile profile)
{
    // Built on the first call and kept until the program ends, so a caller may hold on to the
    // reference or a pointer to it. Moving a row changes what Tab gives next.
    static const ScriptProfileRules screen(ScriptFormatProfile::screen, {
        {Type::sceneHeading, {0.0, Align::left, true}},
        {Type::action, {0.0, Align::left, false}},
        {Type::character, {2.0, Align::left, true}},
        {Type::parenthetical, {1.5, Align::left, false}},
        {Type::dialogue, {1.0, Align::left, false}},
        {Type::transition, {4.5, Align::right, true}},
        {Type::shot, {0.0, Align::left, false}},
        {Type::centeredText, {0.0, Align::center, false}},
    });
    static const ScriptProfileRules stage(ScriptFormatProfile::stage, {
        {Type::act, {0.0, Align::center, true}},
        {Type::scene, {0.0, Align::left, true}},
        {Type::character, {2.0, Align::left, true}},
        {Type::dialogue, {1.0, Align::left, false}},
        {Type::stageDirection, {2.0, Align::left, false}},
        {Type::songLyric, {1.5, Align::left, false}},
        {Type::transition, {0.0, Align::right, true}},
    });
    return profile == ScriptFormatProfile::stage ? stage : screen;
}

ScriptElementLayout ScriptProfileRules::layoutFor(ScriptElementType type) const
{
    return m_layouts[std::size_t(type)].value_or(ScriptElementLayout{0.0, ScriptTextAlign::left, false});
}

ScriptElementType ScriptProfileRules::nextElement(ScriptElementType type) const
{
    const qsizetype at = m_elements.indexOf(type);
    // The remainder wraps the end round: in the screen profile centeredText is at 7, and (7 + 1) %
    // 8 = 0 gives sceneHeading. indexOf gives -1 for a type not listed.
    return at < 0 ? m_elements.first() : m_elements[(at + 1) % m_elements.size()];
}

ScriptElementType ScriptProfileRules::previousElement(ScriptElementType type) const
{
    const qsizetype count = m_elements.size();
    const qsizetype at = m_elements.indexOf(type);
    // Adding `count` first keeps the left side of % from going negative: from 0, (0 + 8 - 1) % 8 =
    // 7, the last screen element.
    return at < 0 ? m_elements.last() : m_elements[(at + count - 1) % count];
}

ScriptElementType ScriptProfileRules::nextAfter(ScriptElementType type) const
{
    switch (type) {
    case Type::character:
        return Type::dialogue;
    default:
        return Type::action;   // after dialogue too
    }
}

} // namespace brevadine::screenplay
