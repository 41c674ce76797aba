// export/screenplay/script_profile_rules.h: what each format profile offers: its element types
// in the order Tab cycles them, how each is set on the page, and which type a new block takes.
#pragma once

#include "export/screenplay/script_model.h"

#include <QList>

#include <array>
#include <optional>

namespace brevadine::screenplay {

class ScriptProfileRules
{
public:
    // The same object on every call: the two rule sets are constant tables.
    [[nodiscard]] static const ScriptProfileRules &forProfile(ScriptFormatProfile profile);

    [[nodiscard]] ScriptFormatProfile profile() const { return m_profile; }
    [[nodiscard]] const QList<ScriptElementType> &elements() const { return m_elements; }
    [[nodiscard]] bool offers(ScriptElementType type) const { return m_layouts[std::size_t(type)].has_value(); }
    // A type the profile does not list is set as plain action (left, no indent, no capitals),
    // so every block of any imported script still shows and edits.
    [[nodiscard]] ScriptElementLayout layoutFor(ScriptElementType type) const;
    // Tab and Shift+Tab; a type outside the profile gives its first and last element.
    [[nodiscard]] ScriptElementType nextElement(ScriptElementType type) const;
    [[nodiscard]] ScriptElementType previousElement(ScriptElementType type) const;
    // The type of a block opened after one of `type`.
    [[nodiscard]] ScriptElementType nextAfter(ScriptElementType type) const;

private:
    struct Row
    {
        ScriptElementType type;
        ScriptElementLayout layout;
    };
    ScriptProfileRules(ScriptFormatProfile profile, std::initializer_list<Row> rows);

    ScriptFormatProfile m_profile;
    QList<ScriptElementType> m_elements;
    std::array<std::optional<ScriptElementLayout>, kScriptElementTypeCount> m_layouts;
};

} // namespace brevadine::screenplay
