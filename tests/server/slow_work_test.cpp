// tests/server/slow_work_test.cpp: the slow part of a call (a picture decoded, a script's PDF
// drawn, a Final Draft file parsed) runs on a worker, never on the event loop: while the workers
// are held, the slow call waits and another author's calls are answered; once they are let go,
// the slow call is answered as ever.
#include "common/json_text.h"
#include "export/screenplay/fdx_codec.h"
#include "tests/server/author_fixtures.h"
#include "tests/server/held_workers.h"
#include "tests/server/test_images.h"

#include "server/storage/database.h"

namespace brevadine::server::testing {
namespace {

using protocol::testing::start;

class SlowWork : public AnnsProjectFixture
{
protected:
    ScreenplayDocument scriptOf(int blocks)
    {
        const ScreenplayDocument created = finish(ann->client->screenplay.createDocument(project.id, QStringLiteral("Flood"), Timestamp::now()));
        RecordList<ScreenplayBlock> list;
        for (int i = 0; i < blocks; ++i)
            list.push_back(ScreenplayBlock{.documentId = created.id, .sortOrder = i, .elementType = i % 2 ? "dialogue" : "character",
                                           .text = i % 2 ? QStringLiteral("Not again, not this year.") : QStringLiteral("MARA"),
                                           .createdAt = Timestamp::now()});
        return finish(ann->client->screenplay.saveBlocks(created.id, list, Timestamp::now(), std::nullopt));
    }

    // While the workers are held, Bob's calls are answered and `slow` is not; then it is.
    template<typename T>
    std::optional<T> heldBesideBob(const std::function<QCoro::Task<T>()> &slow)
    {
        HeldWorkers held;
        const auto waiting = start(slow());
        const auto projects = start(bob->client->projects.getProjectsForAuthor(bob->profile));
        const auto created = start(bob->client->projects.createProject(NewProjectRequest{.authorProfile = bob->profile, .name = QStringLiteral("Spring")}));
        EXPECT_TRUE(protocol::testing::spinUntil([&] { return projects->done && created->done; }));
        EXPECT_FALSE(waiting->done) << "answered on the event loop, before any worker was free";
        EXPECT_NO_THROW(created->get());
        held.release();
        EXPECT_TRUE(protocol::testing::spinUntil([&] { return waiting->done; }));
        if (!waiting->done)
            return std::nullopt;
        return waiting->get();
    }
};

TEST_F(SlowWork, AScriptsPdfIsDrawnOnAWorker)
{
    const ScreenplayDocument script = scriptOf(400);
    const std::optional<QString> pdf = heldBesideBob<QString>(
        [&] { return ann->client->screenplay.exportScript(script.id, QStringLiteral("pdf")); });
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(QByteArray::fromBase64(pdf->toLatin1()).startsWith("%PDF-"));
}

TEST_F(SlowWork, AFinalDraftFileIsParsedOnAWorkerAndStoredAsEver)
{
    const ScreenplayDocument script = scriptOf(433);   // not a whole number of the rows one insert takes
    const QString xml = finish(ann->client->screenplay.exportScript(script.id, QStringLiteral("fdx")));
    const std::optional<ScreenplayDocument> imported = heldBesideBob<ScreenplayDocument>(
        [&] { return ann->client->screenplay.importFdx(project.id, xml, {}, Timestamp::now()); });
    ASSERT_TRUE(imported);
    ASSERT_TRUE(imported->blocks);
    const std::size_t read = screenplay::FdxCodec::decodeWithReview(xml.toUtf8()).document.blocks.size();
    EXPECT_EQ(imported->blocks->size(), read);
    // The answer carries the blocks as they were stored, in one write of many rows at a time.
    const ScreenplayDocument stored = finish(ann->client->screenplay.getDocument(imported->id));
    EXPECT_EQ(common::writeJson(Codec<RecordList<ScreenplayBlock>>::write(*stored.blocks)),
              common::writeJson(Codec<RecordList<ScreenplayBlock>>::write(*imported->blocks)));
}

// A long script's blocks go in pieces below a script stored last: once they have begun, another
// author's write is answered while no call can find the script yet, and at the end it is whole.
TEST_F(SlowWork, ALongScriptsImportLetsOtherWritesInAndShowsOnlyWhenWhole)
{
    constexpr int kBlocks = 24'000;
    const ScreenplayDocument script = scriptOf(kBlocks);
    const QString xml = finish(ann->client->screenplay.exportScript(script.id, QStringLiteral("fdx")));
    const auto count = [&](const QString &sql, const QVariantList &values) {
        Database::Rows rows = server->database().run(sql, values);
        return rows.next() ? rows.value(0).toLongLong() : -1;
    };
    const auto ofClass = [&](std::string_view className) {
        return count(QStringLiteral("SELECT COUNT(*) FROM records WHERE class_name = ? AND project_id = ?"),
                     {QString::fromUtf8(className.data(), qsizetype(className.size())), project.id.toString()});
    };
    const qint64 blocksBefore = ofClass(ScreenplayBlock::kClassName);
    const qint64 scriptsBefore = ofClass(ScreenplayDocument::kClassName);

    const auto import = start(ann->client->screenplay.importFdx(project.id, xml, {}, Timestamp::now()));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return import->done || ofClass(ScreenplayBlock::kClassName) > blocksBefore; }));
    ASSERT_FALSE(import->done) << "the blocks went in one piece";
    const auto bobsWrite = start(bob->client->projects.createProject(NewProjectRequest{.authorProfile = bob->profile, .name = QStringLiteral("Between")}));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return bobsWrite->done; }));
    EXPECT_FALSE(import->done);
    EXPECT_EQ(bobsWrite->get().name, u"Between");
    EXPECT_EQ(ofClass(ScreenplayDocument::kClassName), scriptsBefore) << "the script shows before its blocks are all in";

    ASSERT_TRUE(protocol::testing::spinUntil([&] { return import->done; }));
    const ScreenplayDocument imported = import->get();
    EXPECT_EQ(ofClass(ScreenplayDocument::kClassName), scriptsBefore + 1);
    const ScreenplayDocument stored = finish(ann->client->screenplay.getDocument(imported.id));
    ASSERT_TRUE(stored.blocks);
    EXPECT_EQ(qint64(stored.blocks->size()), kBlocks);
    EXPECT_EQ(common::writeJson(Codec<RecordList<ScreenplayBlock>>::write(*stored.blocks)),
              common::writeJson(Codec<RecordList<ScreenplayBlock>>::write(*imported.blocks)));
}

// The project deleted while a long import goes in: the import fails, and of its blocks none is
// left behind, below no script, where no delete would ever reach them.
TEST_F(SlowWork, ALongImportCutShortLeavesNoBlocks)
{
    const ScreenplayDocument script = scriptOf(24'000);
    const QString xml = finish(ann->client->screenplay.exportScript(script.id, QStringLiteral("fdx")));
    const Project spare = finish(ann->client->projects.createProject(NewProjectRequest{.authorProfile = ann->profile, .name = QStringLiteral("Spare")}));
    const auto blocks = [&] {
        Database::Rows rows = server->database().run(QStringLiteral("SELECT COUNT(*) FROM records WHERE class_name = ? AND project_id = ?"),
                                                     {QString::fromUtf8(ScreenplayBlock::kClassName.data(), qsizetype(ScreenplayBlock::kClassName.size())), spare.id.toString()});
        return rows.next() ? rows.value(0).toLongLong() : -1;
    };
    const qint64 before = blocks();
    const auto import = start(ann->client->screenplay.importFdx(spare.id, xml, {}, Timestamp::now()));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return import->done || blocks() > before; }));
    ASSERT_FALSE(import->done) << "the blocks went in one piece";
    const auto removal = start(ann->client->projects.deleteProject(spare.id));
    ASSERT_TRUE(protocol::testing::spinUntil([&] { return import->done && removal->done; }));
    EXPECT_NO_THROW(removal->get());
    EXPECT_THROW(import->get(), ServerCallNotFound);
    EXPECT_EQ(blocks(), 0);
}

// A short text, whose body the front reads on the event loop: what waits is the save's own work.
TEST_F(SlowWork, AScenesTextIsMadeReadyOnAWorkerAndStoredAsEver)
{
    const Book book = withFirstChapter(*ann->client, finish(ann->client->projects.createBook(
                                                         NewBookRequest{.project = project, .title = QStringLiteral("B")})));
    const Scene scene = book.drafts->front().chapters->front().scenes->front();
    const QString text = QStringLiteral(R"([{"insert":"The harbour wall held.\n"}])");
    const std::optional<std::optional<Timestamp>> stamp = heldBesideBob<std::optional<Timestamp>>(
        [&] { return ann->client->projects.saveSceneContent(scene.id, text, 4, 4, 22); });
    ASSERT_TRUE(stamp && *stamp);
    EXPECT_EQ(finish(ann->client->projects.getSceneContent(scene.id)), text);
    EXPECT_EQ(finish(ann->client->projects.getSceneLastUpdated(scene.id)), (*stamp)->toIsoString());
    EXPECT_EQ(finish(ann->client->search.search(ann->profile.id, QStringLiteral("harbour"))).size(), 1u) << "its search text";
}

// What the author does after a save comes after it, also while the save waits for a worker.
TEST_F(SlowWork, ASessionsCallsAfterASaveWaitForIt)
{
    const Book book = withFirstChapter(*ann->client, finish(ann->client->projects.createBook(
                                                         NewBookRequest{.project = project, .title = QStringLiteral("B")})));
    const Scene scene = book.drafts->front().chapters->front().scenes->front();
    const QString text = QStringLiteral(R"([{"insert":"Spring tide.\n"}])");
    HeldWorkers held;
    const auto saved = start(ann->client->projects.saveSceneContent(scene.id, text, 2, 2, 12));
    const auto read = start(ann->client->projects.getSceneContent(scene.id));
    const auto renamed = start(ann->client->projects.renameScene(scene.id, QStringLiteral("Tide")));
    const auto bobs = start(bob->client->projects.getProjectsForAuthor(bob->profile));
    EXPECT_TRUE(protocol::testing::spinUntil([&] { return bobs->done; }));
    EXPECT_FALSE(read->done || renamed->done) << "answered before the save they came after";
    held.release();
    EXPECT_TRUE(protocol::testing::spinUntil([&] { return saved->done && read->done && renamed->done; }));
    EXPECT_NO_THROW(saved->get());
    EXPECT_EQ(read->get(), text);
    EXPECT_EQ(renamed->get()->title, u"Tide");
}

TEST_F(SlowWork, ACoverIsDecodedOnAWorker)
{
    const QByteArray png = imageBytes("PNG");
    const std::optional<QString> name = heldBesideBob<QString>(
        [&] { return ann->client->fileUpload.uploadCover(png, QStringLiteral("front.png")); });
    ASSERT_TRUE(name);
    EXPECT_FALSE(name->isEmpty());
}

} // namespace
} // namespace brevadine::server::testing
