// tests/richtext/attribute_style_test.cpp: the registry's order and scopes, and what Style operations keep.
#include "richtext_test_support.h"

#include <gtest/gtest.h>

namespace richtext_test {
namespace {

// Pins how attributes and styles behave, from the fixed list of known keys up to questions about a
// whole style. A key's place in the registry feeds the later tests: it decides the order in which
// values are listed, where merged keys are added and which block attribute is picked. Styles are
// mostly built from JSON text and often written back to it, so a key in the wrong place shows up
// as a difference in the text. The tests share no state and can run in any order.
TEST(AttributeRegistry, HoldsTheKeysInTheirOrderWithTheirScopes)
{
    using enum AttributeScope;
    // The position in this table is the expected registry order, so a key added in the middle
    // shifts the numbers of those after it. Scopes are not grouped: highlight is a block key at
    // 12, between inline ones.
    const std::vector<std::pair<const char *, AttributeScope>> expected{
        {"bold", Inline}, {"script", Inline}, {"italic", Inline}, {"small", Inline}, {"underline", Inline},
        {"strike", Inline}, {"code", Inline}, {"font", Inline}, {"size", Inline}, {"link", Inline},
        {"color", Inline}, {"background", Inline}, {"highlight", Block}, {"placeholder", Inline}, {"header", Block},
        {"line-height", Block}, {"align", Block}, {"direction", Block}, {"list", Block}, {"code-block", Block},
        {"blockquote", Block}, {"indent", Block}, {"width", Ignore}, {"height", Ignore}, {"style", Ignore},
        {"token", Ignore}, {"image", Embeds}, {"video", Embeds}};
    const auto registry = Attribute::registry();
    // A wrong size has to end the test here, because the loop below indexes the registry by the
    // table's length.
    ASSERT_EQ(registry.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(registry[i].key(), QLatin1String(expected[i].first)) << i;
        EXPECT_EQ(registry[i].scope(), expected[i].second) << expected[i].first;
        EXPECT_EQ(Attribute::registryOrder(registry[i].key()), int(i));
    }
    EXPECT_TRUE(registry[1].isUnset());   // "script" is registered without a value
}

TEST(AttributeRegistry, OrdersByKeyAloneAndPutsUnregisteredKeysLast)
{
    EXPECT_EQ(Attribute::registryOrder(Attribute::subscript()), 1);
    EXPECT_EQ(Attribute::registryOrder(Attribute::unset(keys::script)), 1);
    // The registered keys take 0 to 27, so 28 is one past the last and sorts an unknown key behind
    // them.
    EXPECT_EQ(Attribute::registryOrder(u"worldNode"), 28);
    EXPECT_FALSE(Attribute::fromKeyValue(u"worldNode", "x").has_value());
}

TEST(AttributeIndent, PredefinesTheToolbarLevelsAndMakesOthers)
{
    const Attribute deep = Attribute::indentLevel(4);
    EXPECT_EQ(deep.key(), QStringLiteral("indent"));
    EXPECT_EQ(deep.scope(), AttributeScope::Block);
    EXPECT_EQ(deep.value(), Json(4));
    // The level made in code and the one read from JSON must agree in key, scope and value, or a
    // toolbar comparison with stored text would miss.
    EXPECT_EQ(Attribute::indentLevel(2), *styleOf(R"({"indent":2})").attribute(keys::indent));
}

TEST(AttributeValue, EqualValuesOfEitherNumberKindHashAlike)
{
    const Attribute integer(QStringLiteral("line-height"), AttributeScope::Block, 2);
    const Attribute real(QStringLiteral("line-height"), AttributeScope::Block, 2.0);
    EXPECT_EQ(integer, real);
    // Equal attributes must hash alike, or a hash container could hold 2 and 2.0 as two entries.
    EXPECT_EQ(qHash(integer), qHash(real));
    // Scope takes part in equality, even when key and value match.
    EXPECT_NE(integer, Attribute(QStringLiteral("line-height"), AttributeScope::Ignore, 2));
    EXPECT_EQ(Attribute::bold().toString(), QStringLiteral("Attribute{key: bold, scope: AttributeScope.inline, value: true}"));
}

TEST(StyleJson, GivesRegisteredKeysTheirScopeAndKeepsTheRest)
{
    const Style style = styleOf(R"({"bold":true,"x-note":"kept"})");
    EXPECT_EQ(style.attribute(keys::bold)->scope(), AttributeScope::Inline);
    // An unknown key is kept with the Ignore scope instead of being dropped, which lets the next
    // check write the same JSON back.
    EXPECT_EQ(style.attribute(u"x-note")->scope(), AttributeScope::Ignore);
    EXPECT_EQ(jsonOf(style), R"({"bold":true,"x-note":"kept"})");
    EXPECT_TRUE(Style::fromJson(AttributeMap()).isEmpty());
    EXPECT_EQ(styleOf(R"({"script":"sub"})"), Style().put(Attribute::subscript()));
}

TEST(StyleValues, ListsRegistryOrderThenUnregisteredKeys)
{
    const Style style = styleOf(R"({"header":1,"x-b":1,"bold":true,"x-a":2})");
    QStringList keys;
    for (const Attribute &attribute : style.values())
        keys.append(attribute.key());
    // bold (0) comes before header (14). Both x- keys share the order 28, so they stay as the
    // style had them, x-b before x-a.
    EXPECT_EQ(keys, (QStringList{"bold", "header", "x-b", "x-a"}));
}

TEST(StyleEquality, IgnoresOrderInEqualityAndHash)
{
    const Style a = styleOf(R"({"bold":true,"color":"red"})");
    const Style b = styleOf(R"({"color":"red","bold":true})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, styleOf(R"({"bold":true,"color":"blue"})"));
}

TEST(StyleChanges, MergeRemovesOnUnsetPutKeepsIt)
{
    const Style italic = Style().put(Attribute::italic());
    EXPECT_EQ(italic.merge(Attribute::unset(keys::bold)), italic);
    // put stores the unset attribute as an entry of its own, where merge treats it as a request to
    // remove the key.
    EXPECT_TRUE(italic.put(Attribute::unset(keys::bold)).containsKey(keys::bold));
    EXPECT_FALSE(italic.merge(Attribute::unset(keys::italic)).containsKey(keys::italic));
}

TEST(StyleChanges, RemoveAllGoesByKeyWhateverTheValue)
{
    // The stored value "odd" differs from the true that Attribute::bold() carries, so a removal
    // that compared whole attributes would leave it behind.
    const Style style = styleOf(R"({"bold":"odd","italic":true})");
    EXPECT_EQ(jsonOf(style.removeAll({Attribute::bold()})), R"({"italic":true})");
}

TEST(StyleChanges, MergeAllKeepsOldPlacesAndAddsInRegistryOrder)
{
    const Style base = styleOf(R"({"x-mark":1,"color":"red"})");
    // color keeps its second place and takes the new value. bold (0) and italic (2) are new, so
    // they are appended in registry order although italic was given first. The null header names a
    // key the base lacks and adds nothing.
    const Style merged = base.mergeAll(styleOf(R"({"italic":true,"color":"blue","bold":true,"header":null})"));
    EXPECT_EQ(jsonOf(merged), R"({"x-mark":1,"color":"blue","bold":true,"italic":true})");
    EXPECT_EQ(jsonOf(base), R"({"x-mark":1,"color":"red"})");   // the receiver is unchanged
}

TEST(StyleScopes, InlineAndBlockNeedEveryAttribute)
{
    EXPECT_TRUE(styleOf(R"({"bold":true,"link":"x"})").isInline());
    EXPECT_FALSE(styleOf(R"({"bold":true,"header":1})").isInline());
    EXPECT_TRUE(styleOf(R"({"list":"bullet","header":1})").isBlock());
    // An empty style is neither inline nor block, so the test for every attribute must not hold
    // just because there is none to fail it.
    EXPECT_FALSE(Style().isInline());
    EXPECT_FALSE(Style().isBlock());
}

struct BlockCase
{
    const char *name;
    const char *style;
    const char *expected;   // the attribute as JSON, or "none"
};

class StyleBlockExceptHeader : public ::testing::TestWithParam<BlockCase> {};

TEST_P(StyleBlockExceptHeader, PicksTheSharedBlockAttribute)
{
    const std::optional<Attribute> found = styleOf(GetParam().style).blockExceptHeader();
    EXPECT_EQ(found ? brevadine::common::writeJson(found->toJson()) : "none", GetParam().expected);
}

// align (16) precedes list (18) in the registry, yet the first row expects list, because an
// attribute with a value beats an unset one. Only between equals does the order decide: list (18)
// before indent (21). An unset attribute is still returned when it is the sole candidate.
INSTANTIATE_TEST_SUITE_P(Styles, StyleBlockExceptHeader, ::testing::Values(
    BlockCase{"set_value_wins_over_unset", R"({"align":null,"list":"bullet"})", R"({"list":"bullet"})"},
    BlockCase{"registry_order_decides", R"({"indent":1,"list":"ordered"})", R"({"list":"ordered"})"},
    BlockCase{"unset_when_nothing_set", R"({"align":null})", R"({"align":null})"},
    BlockCase{"header_is_not_shared", R"({"header":1})", "none"},
    BlockCase{"highlight_is_not_shared", R"({"highlight":"red","bold":true})", "none"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StyleBlocksExceptHeader, KeepsTheSharedKeysInStyleOrder)
{
    // indent stays ahead of list as in the style, although the registry puts list first; header
    // and bold drop out.
    EXPECT_EQ(jsonOf(styleOf(R"({"header":1,"indent":2,"bold":true,"list":"bullet"})").blocksExceptHeader()), R"({"indent":2,"list":"bullet"})");
}

} // namespace
} // namespace richtext_test
