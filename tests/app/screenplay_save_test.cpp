// tests/app/screenplay_save_test.cpp: screenplay block saves on a device against the local
// server. Each save expects the blocks the device last received; a save made offline while
// another client saved, or refused online for that, raises a conflict on replay instead of overwriting, and the author's
// choice settles it; offline saves chain their tokens and replay cleanly. The series actions
// write through the server and refresh the lists.
#include "app/state/cached_lists.h"
#include "app/state/creative_state.h"
#include "app/state/screenplay_actions.h"
#include "app/state/screenplay_state.h"
#include "protocol/client/call_errors.h"
#include "protocol/client/notice_text.h"
#include "tests/app/device_fixture.h"

namespace brevadine::app::testing {
namespace {

using protocol::testing::failureOf;

class ScreenplaySave : public DeviceFixture
{
protected:
    ScreenplaySave() : projectId(serverTree()->id)
    {
        document = finish(ScreenplayActions::createDocument(*container, projectId, QStringLiteral("Pilot")));
    }
    RecordList<ScreenplayBlock> blocks(std::initializer_list<const char *> texts) const
    {
        RecordList<ScreenplayBlock> list;
        qint64 order = 0;
        for (const char *text : texts)
            list.push_back(ScreenplayBlock{.documentId = document.id, .sortOrder = order++, .elementType = "action",
                                           .text = QString::fromUtf8(text), .createdAt = Timestamp::now()});
        return list;
    }
    std::vector<QString> serverTexts()
    {
        const ScreenplayDocument held = finish(author->client->screenplay.getDocument(document.id));
        std::vector<QString> texts;
        for (const ScreenplayBlock &each : *held.blocks)
            texts.push_back(each.text);
        return texts;
    }
    std::optional<ScreenplayDocument> cached()
    {
        const std::optional<QString> text = store->get(CK::screenplayDocument(document.id));
        return text ? std::optional(decodedRecord<ScreenplayDocument>(*text)) : std::nullopt;
    }
    // Another device of the author saves, expecting what it read.
    void savedElsewhere(std::initializer_list<const char *> texts)
    {
        const ScreenplayDocument held = finish(author->client->screenplay.getDocument(document.id));
        finish(author->client->screenplay.saveBlocks(document.id, blocks(texts), Timestamp::now(),
                                                     ScreenplayActions::screenplayRevisionToken(*held.blocks)));
    }

    Uuid projectId;
    ScreenplayDocument document;
};

TEST_F(ScreenplaySave, OnlineASaveOverAnotherDevicesIsRefusedAndAsksWhichStays)
{
    EXPECT_FALSE(cached());
    finish(ScreenplayActions::saveBlocks(*container, blocks({"One."}), document.id));   // nothing cached: no token
    ASSERT_TRUE(cached());
    EXPECT_EQ(cached()->blocks->front().text, QStringLiteral("One."));
    finish(ScreenplayActions::saveBlocks(*container, blocks({"One.", "Two."}), document.id));   // the cached token matches
    EXPECT_EQ(serverTexts(), (std::vector<QString>{"One.", "Two."}));

    savedElsewhere({"Theirs."});
    const std::optional<ServerCallException> refused =
        failureOf<ServerCallException>(ScreenplayActions::saveBlocks(*container, blocks({"Mine."}), document.id));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->statusCode(), 409);
    // The author reads the server's reason as it gave it.
    EXPECT_EQ(protocol::noticeText(std::make_exception_ptr(*refused)), u"The screenplay was changed elsewhere");
    EXPECT_EQ(serverTexts(), std::vector<QString>{"Theirs."});
    // The author's blocks wait in the queue under the token of the last version this device
    // received, and its replay asks which version stays instead of trying that token again.
    EXPECT_EQ(cached()->blocks->front().text, QStringLiteral("Mine."));
    ASSERT_TRUE(replayEnded());
    ASSERT_TRUE(queue().pendingConflict);
    EXPECT_EQ(queue().pendingConflict->screenplayId, document.id.toString());
    finish(writeQueue().resolveConflict(true));
    ASSERT_TRUE(replayEnded());
    EXPECT_EQ(serverTexts(), std::vector<QString>{"Mine."});
}

// The goals panel shows the script's counts as the server makes them after each save.
TEST_F(ScreenplaySave, AnOnlineSaveRefreshesTheScriptsProgress)
{
    const CreativeProgressTarget key{CreativeDocumentType::screenplay, document.id};
    const auto &progress = creativeProgressProvider(key);
    const Subscription watching = container->listen(progress, [](const auto *, const auto &) {});
    const auto wordsShown = [&]() -> std::optional<qint64> {
        const auto &state = container->read(progress);
        return !state.isLoading() && state.hasValue() ? std::optional(state.value().wordCount) : std::nullopt;
    };
    ASSERT_TRUE(spinUntil([&] { return wordsShown().has_value(); }));
    EXPECT_EQ(wordsShown(), 0);
    finish(ScreenplayActions::saveBlocks(*container, blocks({"Rain on the glass.", "She waits."}), document.id));
    ASSERT_TRUE(spinUntil([&] { return wordsShown() == 6; }));
    EXPECT_EQ(container->read(progress).value().unitCount, 1);   // one page
}

TEST_F(ScreenplaySave, OfflineSavesChainTheirTokensAndReplayCleanly)
{
    setOnline(false);
    const ScreenplayDocument first = finish(ScreenplayActions::saveBlocks(*container, blocks({"A."}), document.id));
    EXPECT_EQ(first.projectId, Uuid());   // nothing was cached: a stand-in record holds the blocks
    EXPECT_EQ(first.profile, QStringLiteral("screen"));
    EXPECT_EQ(first.status, QStringLiteral("draft"));
    EXPECT_TRUE(first.title.isEmpty());
    EXPECT_FALSE(queue().pending.back().payload.contains("expectedRevisionToken"));
    finish(ScreenplayActions::saveBlocks(*container, blocks({"A.", "B."}), document.id));
    ASSERT_EQ(queue().pending.size(), 2u);
    EXPECT_EQ(queue().pending.back().payload.at("expectedRevisionToken"),
              ScreenplayActions::screenplayRevisionToken(blocks({"A."})).toStdString());
    std::vector<std::string> keys;
    for (auto it = queue().pending.back().payload.begin(); it != queue().pending.back().payload.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"documentId", "blocksJson", "now", "expectedRevisionToken"}));

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().lastError);
    EXPECT_FALSE(queue().pendingConflict);
    EXPECT_EQ(serverTexts(), (std::vector<QString>{"A.", "B."}));
}

class ScreenplayConflict : public ScreenplaySave, public ::testing::WithParamInterface<bool> {};

TEST_P(ScreenplayConflict, AnOfflineEditOverAnotherSaveAsksInsteadOfOverwriting)
{
    const bool keep = GetParam();
    finish(ScreenplayActions::saveBlocks(*container, blocks({"Start."}), document.id));
    setOnline(false);
    finish(ScreenplayActions::saveBlocks(*container, blocks({"Offline."}), document.id));
    savedElsewhere({"Online."});

    setOnline(true);
    ASSERT_TRUE(replayEnded());
    ASSERT_TRUE(queue().pendingConflict);
    EXPECT_EQ(queue().pendingConflict->screenplayId, document.id.toString());
    EXPECT_TRUE(queue().pendingConflict->sceneId.isEmpty());
    EXPECT_EQ(serverTexts(), std::vector<QString>{"Online."});   // nothing was overwritten
    finish(writeQueue().flush());                                  // the question stays until answered
    EXPECT_TRUE(queue().pendingConflict);

    finish(writeQueue().resolveConflict(keep));
    ASSERT_TRUE(replayEnded());
    EXPECT_FALSE(queue().pendingConflict);
    EXPECT_FALSE(queue().lastError);
    EXPECT_TRUE(queue().pending.empty());
    EXPECT_EQ(serverTexts(), std::vector<QString>{keep ? "Offline." : "Online."});
    if (!keep) {
        // The author's blocks left the cache with the save: the next read brings the server's.
        EXPECT_FALSE(cached());
        const std::optional<ScreenplayDocument> read = finish(futureOf(*container, screenplayDocumentProvider(std::optional(document.id))));
        EXPECT_EQ(read->blocks->front().text, QStringLiteral("Online."));
    }
    // Either way the next online save expects what the server holds.
    finish(ScreenplayActions::saveBlocks(*container, blocks({"Next."}), document.id));
    EXPECT_EQ(serverTexts(), std::vector<QString>{"Next."});
}

INSTANTIATE_TEST_SUITE_P(Choices, ScreenplayConflict, ::testing::Values(true, false),
                         [](const auto &info) { return std::string(info.param ? "Keep" : "Discard"); });

TEST_F(ScreenplaySave, TheSeriesActionsWriteThroughTheServerAndRefreshTheLists)
{
    const std::optional<Uuid> project(projectId);
    EXPECT_TRUE(finish(futureOf(*container, screenplaySeasonsProvider(std::nullopt))).empty());
    EXPECT_TRUE(finish(futureOf(*container, seasonBoardProvider(std::nullopt))).empty());
    EXPECT_TRUE(finish(futureOf(*container, screenplaySeasonsProvider(project))).empty());

    const ScreenplaySeason one = finish(ScreenplayActions::createSeason(*container, QStringLiteral("One"), projectId, 0));
    const ScreenplaySeason two = finish(ScreenplayActions::createSeason(*container, QStringLiteral("Two"), projectId, 1));
    const ScreenplayDocument script =
        finish(ScreenplayActions::createEpisodeDocument(*container, QStringLiteral("101"), projectId, one.id, 0, QStringLiteral("Pilot")));
    ASSERT_TRUE(script.episodeId);
    RecordList<ScreenplaySeason> seasons = finish(futureOf(*container, screenplaySeasonsProvider(project)));
    ASSERT_EQ(seasons.size(), 2u);
    ASSERT_EQ(seasons.front().episodes->size(), 1u);

    EXPECT_EQ(finish(futureOf(*container, seasonBoardProvider(std::optional(one.id)))).size(), 1u);
    const ScreenplayEpisode edited = finish(ScreenplayActions::updateEpisode(
        *container, *script.episodeId, projectId, {.code = "101", .title = "Pilot", .status = "rewriting", .logline = "Begins."}));
    EXPECT_EQ(edited.status, QStringLiteral("rewriting"));
    finish(ScreenplayActions::saveBlocks(*container, blocks({"Cold open."}), script.id));   // the season's board is read again
    finish(ScreenplayActions::updateSeason(*container, QStringLiteral("First"), projectId, one.id));
    finish(ScreenplayActions::moveSeason(*container, projectId, two.id, 0));
    seasons = finish(futureOf(*container, screenplaySeasonsProvider(project)));
    EXPECT_EQ(seasons.front().name, QStringLiteral("Two"));
    EXPECT_EQ(seasons.back().name, QStringLiteral("First"));
    finish(ScreenplayActions::deleteEpisode(*container, *script.episodeId, projectId));
    finish(ScreenplayActions::deleteSeason(*container, projectId, two.id));
    seasons = finish(futureOf(*container, screenplaySeasonsProvider(project)));
    ASSERT_EQ(seasons.size(), 1u);
    EXPECT_TRUE(seasons.front().episodes->empty());

    finish(ScreenplayActions::upsertBibleEntry(*container, QStringLiteral("A pilot."), QStringLiteral("character"), QStringLiteral("Ann"), projectId));
    finish(ScreenplayActions::upsertBibleEntry(*container, QStringLiteral("A captain."), QStringLiteral("character"), QStringLiteral("Ann"), projectId));
    const RecordList<ScreenplayBibleEntry> bible = finish(futureOf(*container, screenplayBibleEntriesProvider(project)));
    ASSERT_EQ(bible.size(), 1u);
    EXPECT_EQ(bible.front().body, QStringLiteral("A captain."));

    // A failing call reaches the caller and leaves the lists as they were.
    stopServer();
    EXPECT_TRUE(failureOf<ServerCallException>(ScreenplayActions::createSeason(*container, QStringLiteral("Three"), projectId, 2)));
    restartServer();
    EXPECT_EQ(finish(futureOf(*container, screenplaySeasonsProvider(project))).size(), 1u);
}

} // namespace
} // namespace brevadine::app::testing
