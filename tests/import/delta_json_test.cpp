// The Delta JSON the importers store: escaped as a JSON reader needs it, keys in their fixed order,
// and readable back into the same text.
#include "import/text/delta_ops.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace brevadine::importer {
namespace {

// One row of the table: ops go through deltaJson and must come out as exactly json, while name
// labels a failure.
struct Written
{
    const char *name;
    std::vector<InsertOp> ops;
    const char16_t *json;
};

TEST(DeltaJson, WritesEachTextEscapedAndEachAttributeInItsPlace)
{
    // 0xD800 is a high surrogate with no low half after it, so it cannot be encoded as valid
    // UTF-8. The row expects "?" in its place and the x after it kept.
    const QString lone = QString(QChar(0xD800)) + u'x';
    const Written cases[] = {
        {"plain", {{QStringLiteral("One\n")}}, uR"([{"insert":"One\n"}])"},
        {"quotes and backslashes", {{QStringLiteral("\"a\\b\"")}}, uR"([{"insert":"\"a\\b\""}])"},
        {"control characters", {{QStringLiteral("\t\r\b\f") + QChar(0x01) + QChar(0x1F) + QChar(0x7F)}},
         u"[{\"insert\":\"\\t\\r\\b\\f\\u0001\\u001f\u007f\"}]"},
        {"letters beyond ASCII", {{QStringLiteral("Ångström — ") + QString::fromUcs4(U"\U0001F600")}},
         u"[{\"insert\":\"Ångström — \U0001F600\"}]"},
        {"a lone surrogate", {{lone}}, uR"([{"insert":"?x"}])"},
        {"every attribute",
         {{QStringLiteral("*"), {.bold = true, .italic = true, .underline = true, .strike = true}, QStringLiteral("a \"note\"")},
          {QStringLiteral("\n"), {}, {}, QStringLiteral("bullet"), 2}},
         uR"([{"insert":"*","attributes":{"bold":true,"italic":true,"underline":true,"strike":true,"footnote":"a \"note\""}},)"
         uR"({"insert":"\n","attributes":{"list":"bullet","indent":2}}])"},
        {"an indent without a list", {{QStringLiteral("x"), {.italic = true}, {}, {}, 3}},
         uR"([{"insert":"x","attributes":{"italic":true}}])"},
    };
    for (const Written &c : cases) {
        const QString json = deltaJson(c.ops);
        // Comparing the text pins the key order, which a comparison of parsed objects would miss.
        EXPECT_EQ(json, QString::fromUtf16(c.json)) << c.name;
        // A JSON reader takes it, and gets the texts back.
        const nlohmann::json read = nlohmann::json::parse(json.toStdString(), nullptr, false);
        // With exceptions off, a failed parse yields a discarded value, which is not an array.
        ASSERT_TRUE(read.is_array()) << c.name;
        EXPECT_EQ(textInserts(json).size(), c.ops.size()) << c.name;
    }
    EXPECT_EQ(textInserts(deltaJson({{QStringLiteral("\"a\\b\"\n")}})), std::vector<QString>{QStringLiteral("\"a\\b\"\n")});
}

} // namespace
} // namespace brevadine::importer
