// tests/protocol/screenplay_revision_token_test.cpp: the revision token of block lists against
// digests worked out apart from this code (the SHA-256 of the JSON texts shown in each row), so
// that the client's token and the server's stay the form the other peer expects.
#include "protocol/screenplay_revision_token.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace brevadine::protocol {
namespace {

// The document id is random and the creation time is the current one, so both differ from run to
// run. A token that took in either could not match the fixed digests below. Leaving out the
// metadata gives a block with none, which is not the same as one holding "{}".
ScreenplayBlock block(const char *type, const QString &text, std::optional<QString> metadata = std::nullopt)
{
    return ScreenplayBlock{.documentId = Uuid::random(), .sortOrder = 0, .elementType = QString::fromLatin1(type), .text = text,
                           .metadataJson = std::move(metadata), .createdAt = Timestamp::now()};
}

struct TokenCase
{
    // Becomes part of the test's name, so it must be unique among the rows and use letters, digits
    // and underscores alone.
    const char *name;
    std::vector<ScreenplayBlock> blocks;
    const char *hashedText;   // what is hashed, for the reader
    QString expected;
};

class RevisionToken : public ::testing::TestWithParam<TokenCase> {};

TEST_P(RevisionToken, IsTheDigestOfTheCompactBlockText)
{
    // The hashed text is just printed when the check fails; editing it does not change the result,
    // so it has to be kept in step with the digest by hand.
    EXPECT_EQ(screenplayRevisionToken(GetParam().blocks), GetParam().expected) << GetParam().hashedText;
}

// The texts fix the form that is hashed: elementType, text and metadataJson in that order, without
// spaces. Missing metadata is hashed as null, whereas a block's own JSON leaves the key out. An
// empty list still has a token, that of "[]". Accented letters stand as themselves, while quotes,
// line breaks and backslashes are escaped as in JSON.
INSTANTIATE_TEST_SUITE_P(Fixtures, RevisionToken, ::testing::Values(
    TokenCase{"empty", {}, "[]", "sha256:4f53cda18c2baa0c0354bb5f9a3ecbe5ed12ab4d8e11ba873c2f11161202b945"},
    TokenCase{"no_metadata", {block("action", "x")}, R"([{"elementType":"action","text":"x","metadataJson":null}])",
              "sha256:438b11439320ae2274fedb7abe461e72d0cbe4872f18dc1844d1eafdca1c85b8"},
    TokenCase{"empty_metadata", {block("action", "x", QStringLiteral("{}"))},
              R"([{"elementType":"action","text":"x","metadataJson":"{}"}])",
              "sha256:f162ea13c8418da45c998b14e28686a4f235bd0391ae9d7752f293ed9218378a"},
    TokenCase{"escapes_and_accents",
              {block("sceneHeading", QStringLiteral("INT. KITCHEN - NIGHT")),
               block("dialogue", QStringLiteral("Où est le \"thé\"?\n\\"), QStringLiteral(R"({"dual":true})"))},
              R"([{"elementType":"sceneHeading","text":"INT. KITCHEN - NIGHT","metadataJson":null},)"
              R"({"elementType":"dialogue","text":"Où est le \"thé\"?\n\\","metadataJson":"{\"dual\":true}"}])",
              "sha256:d99458312ede68a044b0bc2a4ed8e7bf5e1692204de3b9dee22c8fec0920e2bd"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RevisionTokenOf, IgnoresIdsAndOrderNumbersButNotText)
{
    std::vector<ScreenplayBlock> blocks{block("action", "A door."), block("character", "ANN")};
    const QString token = screenplayRevisionToken(blocks);
    std::vector<ScreenplayBlock> renumbered = blocks;
    // Both blocks go from sortOrder 0 to 7 and get new ids, while their places in the list stay
    // the same.
    for (ScreenplayBlock &each : renumbered) {
        each.id = Uuid::random();
        each.sortOrder += 7;
        each.documentId = Uuid::random();
    }
    EXPECT_EQ(screenplayRevisionToken(renumbered), token);
    // The last block is the one changed, so a token covering just the first block would be caught.
    renumbered.back().text = QStringLiteral("ANNE");
    EXPECT_NE(screenplayRevisionToken(renumbered), token);
}

} // namespace
} // namespace brevadine::protocol
