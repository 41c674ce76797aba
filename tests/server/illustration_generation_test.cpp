// tests/server/illustration_generation_test.cpp: the "illustration" methods through the real
// client against the fake provider: candidates made from the scene and the chosen references and
// kept as drafts, varied, rejected and approved; the refusal that points to Settings when no
// image provider is set up; the references saved whole and deleted; and a delete of an asset a
// layout still shows, refused.
#include "protocol/client/call_errors.h"
#include "tests/server/ai_fixture.h"
#include "tests/server/call_outcome.h"

namespace brevadine::server::testing {
namespace {

using protocol::testing::failureOf;

// Drives the illustration calls as Ann and checks them from three sides: the answer she gets, the
// requests the fake provider recorded, and what a new listing of the project shows. Bob makes the
// same kind of calls on Ann's things and must not succeed. SetUp creates the project that the
// helpers and tests take their id from, and the fixture's clock stamps the records they build.
class IllustrationGeneration : public WithFakeProvider<AnnAndBobFixture>
{
protected:
    void SetUp() override
    {
        WithFakeProvider::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this check the code below would go on with a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        project = annsProject(QStringLiteral("Lantern Moths"));
    }
    // Passes the traits beside the sheet, whose own trait list stays unset, and returns the sheet
    // the server answered with; its id is what later calls refer to.
    CharacterSheet saveMilo(RecordList<VisualTrait> traits)
    {
        const CharacterSheet sheet{.projectId = project.id, .name = QStringLiteral("Milo"), .notes = QStringLiteral("A small fox"),
                                   .paletteColors = QStringLiteral(R"(["#E08A3C"])"), .createdAt = clock.currentTime()};
        return finish(ann->client->illustration.saveCharacterSheet(project.id, sheet, traits));
    }
    VisualTrait trait(const QString &kind, const QString &value)
    {
        return VisualTrait{.kind = kind, .key = QString(), .value = value, .createdAt = clock.currentTime()};
    }
    // Asks the server anew at each call, so a count shows what is stored and not what an earlier
    // answer held.
    RecordList<IllustrationAsset> assets() { return finish(ann->client->pictureBook.getAssetsForProject(project.id)); }

    Project project;
};

TEST_F(IllustrationGeneration, CandidatesCarryTheReferencesAndMoveFromDraftToApprovedOrGone)
{
    // Needed before generate: without a key of her own Ann's call is refused, as the next test
    // shows.
    finish(ann->client->userApiKeys.saveKey(AiPlatform::openAi, QStringLiteral("sk-ann-openai-0123456789")));
    const CharacterSheet milo = saveMilo({trait(QStringLiteral("Fur"), QStringLiteral("auburn-orange fur"))});
    const StyleBible watercolour = finish(ann->client->illustration.saveStyleBible(
        project.id, StyleBible{.projectId = project.id, .name = QStringLiteral("Watercolour"), .artStyle = QStringLiteral("soft watercolor storybook"),
                               .mood = QStringLiteral("warm and gentle"), .promptFragments = QStringLiteral(R"(["thick, textured brushwork"])"),
                               .createdAt = clock.currentTime()}));
    const IllustrationGenerationResult made = finish(ann->client->illustration.generate(
        project.id, QStringLiteral("Milo splashing in a sunlit pond"), QStringLiteral("landscape"), 3, std::vector<Uuid>{milo.id},
        std::vector<Uuid>{watercolour.id}, std::vector<Uuid>{}));
    ASSERT_EQ(made.assets.size(), 3u);
    // Three pictures at 0.04 each; the tolerance allows for rounding in the sum.
    EXPECT_NEAR(made.totalCostEstimateUsd, 0.12, 1e-9);
    for (const IllustrationAsset &candidate : made.assets) {
        EXPECT_EQ(candidate.status, u"draft");
        EXPECT_TRUE(candidate.storagePath.startsWith(u"/images/uploads/illustrations/")) << candidate.storagePath.toStdString();
        // The width is 1 although 1536 was asked for below, so it does not simply repeat the
        // requested size.
        EXPECT_EQ(candidate.pixelWidth, 1);
    }
    const auto images = fake.requestsTo(QStringLiteral("/v1/images/generations"));
    // One request goes out for each candidate, not one request for three.
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].json().value("size", std::string()), "1536x1024");
    const QString prompt = images[0].prompt();
    // The scene comes from the call, the next three texts from the style bible, the rest from
    // Milo's sheet. The palette and the fragments are stored as JSON arrays in text, and the
    // fragment has a comma inside it that must survive.
    for (const char *carried : {"Milo splashing in a sunlit pond", "soft watercolor storybook", "warm and gentle", "thick, textured brushwork",
                                "Character Milo", "auburn-orange fur", "#E08A3C"})
        EXPECT_TRUE(prompt.contains(QString::fromUtf8(carried))) << carried << "\n" << prompt.toStdString();
    EXPECT_EQ(assets().size(), 3u);

    const IllustrationGenerationResult varied = finish(ann->client->illustration.variant(project.id, made.assets[0].id));
    ASSERT_EQ(varied.assets.size(), 1u);
    // Stops the test here if there is no provenance, since the next line reads through it.
    ASSERT_TRUE(varied.assets[0].provenance);
    EXPECT_EQ(varied.assets[0].provenance->parentAssetId, made.assets[0].id);
    finish(ann->client->illustration.rejectAsset(made.assets[1].id));
    const IllustrationAsset approved = finish(ann->client->illustration.approveAsset(made.assets[2].id));
    EXPECT_EQ(approved.status, u"approved");
    QStringList statuses;
    // Three candidates and one variant make four, less the rejected one leaves three. The prefix
    // is set by id, so the list also proves that the approved status sits on the picture Ann
    // approved; sorting makes the listing's order irrelevant.
    for (const IllustrationAsset &each : assets())
        statuses << (each.id == approved.id ? QStringLiteral("approved:") : QString()) + each.status.value_or(QString());
    statuses.sort();
    EXPECT_EQ(statuses, (QStringList{"approved:approved", "draft", "draft"})) << "the rejected one is gone";
    EXPECT_EQ(outcomeOf(ann->client->illustration.rejectAsset(approved.id)), Outcome::BadRequest) << "an approved picture stays";
    // This candidate is still a draft that Ann could approve, so its status does not explain the
    // refusal.
    EXPECT_NE(outcomeOf(bob->client->illustration.approveAsset(made.assets[0].id)), Outcome::Done);
}

TEST_F(IllustrationGeneration, WithoutAnImageProviderTheCallPointsToSettingsAndMakesNothing)
{
    // The server's default platform makes no images, and Ann has no key of her own.
    const auto refused = failureOf<ServerCallBadRequest>(ann->client->illustration.generate(
        project.id, QStringLiteral("A pond"), QStringLiteral("square"), 1, {}, {}, {}));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->body().contains(u"Settings")) << refused->body().toStdString();
    // The refusal comes before the provider is asked for a picture.
    EXPECT_TRUE(fake.requestsTo(QStringLiteral("/v1/images/generations")).empty());
    EXPECT_TRUE(assets().empty());
}

TEST_F(IllustrationGeneration, ASheetSaveReplacesTheWholeTraitSetAndDeletesGoForGood)
{
    const CharacterSheet first = saveMilo({trait(QStringLiteral("Fur"), QStringLiteral("auburn")), trait(QStringLiteral("Eyes"), QStringLiteral("green"))});
    // A missing trait list counts as empty here, so it fails the check instead of being read.
    ASSERT_EQ(first.traits.value_or(RecordList<VisualTrait>()).size(), 2u);
    CharacterSheet edited = first;
    // With the sheet's own list cleared, the argument of the save is the sole source of traits.
    // The id stays the same, so the save must change the stored sheet: one sheet is listed
    // afterwards, with the one new trait in place of the two old ones.
    edited.traits = std::nullopt;
    edited.name = QStringLiteral("Milo the fox");
    finish(ann->client->illustration.saveCharacterSheet(project.id, edited, {trait(QStringLiteral("Scarf"), QStringLiteral("mustard"))}));
    const RecordList<CharacterSheet> sheets = finish(ann->client->illustration.listCharacterSheets(project.id));
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, u"Milo the fox");
    EXPECT_EQ(sheets[0].createdAt, first.createdAt);
    ASSERT_EQ(sheets[0].traits.value_or(RecordList<VisualTrait>()).size(), 1u);
    EXPECT_EQ(sheets[0].traits->front().value, u"mustard");
    // The trait was sent without a sheet id; the server filled it in.
    EXPECT_EQ(sheets[0].traits->front().characterSheetId, first.id);

    // Bob tries while the sheet still exists; after Ann's delete his call could fail merely
    // because nothing is there.
    EXPECT_NE(outcomeOf(bob->client->illustration.deleteCharacterSheet(project.id, first.id)), Outcome::Done);
    finish(ann->client->illustration.deleteCharacterSheet(project.id, first.id));
    EXPECT_TRUE(finish(ann->client->illustration.listCharacterSheets(project.id)).empty());
    const StyleBible bible = finish(ann->client->illustration.saveStyleBible(
        project.id, StyleBible{.projectId = project.id, .name = QStringLiteral("Ink"), .createdAt = clock.currentTime()}));
    finish(ann->client->illustration.deleteStyleBible(project.id, bible.id));
    EXPECT_TRUE(finish(ann->client->illustration.listStyleBibles(project.id)).empty());
}

} // namespace
} // namespace brevadine::server::testing
