// tests/app/recovery_copy_kinds_test.cpp: a scene's and a studio layout's recovery copies share
// one folder and one format but never each other's file, and a copy from before layouts had
// copies still reads as it did.
#include "app/local/cache_keys.h"
#include "app/local/cache_store.h"
#include "app/local/recovery_copies.h"
#include "tests/support/qt_printers.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brevadine::app {
namespace {

class RecoveryCopyKinds : public ::testing::Test
{
protected:
    QTemporaryDir m_folder;
    std::shared_ptr<CacheStore> m_store = CacheStore::open(m_folder.path());
    const protocol::Uuid m_id = protocol::Uuid::random();   // one id for all three: the kinds keep them apart
};

TEST_F(RecoveryCopyKinds, EachKindKeepsItsOwnCopyOfOneId)
{
    writeRecoveryCopy(*m_store, m_id, [] { return QStringLiteral("scene words"); });
    writeLayoutRecoveryCopy(*m_store, KeptLayout::comicBook, m_id, [] { return QStringLiteral("comic layout"); });
    writeLayoutRecoveryCopy(*m_store, KeptLayout::pictureBook, m_id, [] { return QStringLiteral("picture layout"); }, true);
    m_store->waitForWrites();

    EXPECT_EQ(readRecoveryCopy(*m_store, m_id)->content, QStringLiteral("scene words"));
    const std::optional<RecoveryCopy> comic = readLayoutRecoveryCopy(*m_store, KeptLayout::comicBook, m_id);
    ASSERT_TRUE(comic);
    EXPECT_EQ(comic->content, QStringLiteral("comic layout"));
    EXPECT_EQ(comic->writtenBy, QCoreApplication::applicationPid());
    const std::optional<RecoveryCopy> picture = readLayoutRecoveryCopy(*m_store, KeptLayout::pictureBook, m_id);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->writtenBy, 0) << "left by a studio that went: any studio offers it";
    EXPECT_FALSE(picture->refused);
    // The deleted-scene rescue walks the scenes' copies: a layout's is none of them.
    EXPECT_EQ(scenesWithRecoveryCopies(*m_store), std::vector<protocol::Uuid>{m_id});

    removeLayoutRecoveryCopy(*m_store, KeptLayout::comicBook, m_id);
    EXPECT_FALSE(readLayoutRecoveryCopy(*m_store, KeptLayout::comicBook, m_id));
    EXPECT_TRUE(readRecoveryCopy(*m_store, m_id));
    EXPECT_TRUE(readLayoutRecoveryCopy(*m_store, KeptLayout::pictureBook, m_id));
}

TEST_F(RecoveryCopyKinds, AStoredSceneCopyOfAnEarlierVersionReadsAsBefore)
{
    // The file as earlier versions wrote it, place and all.
    const protocol::Uuid chapter = protocol::Uuid::random();
    m_store->put(CK::sceneRecovery(m_id),
                 QStringLiteral(R"({"content":"[{\"insert\":\"Thaw\\n\"}]","writtenBy":41,"title":"Spring","chapterId":"%1"})")
                     .arg(chapter.toString()));
    const std::optional<RecoveryCopy> copy = readRecoveryCopy(*m_store, m_id);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->content, QStringLiteral(R"([{"insert":"Thaw\n"}])"));
    EXPECT_EQ(copy->writtenBy, 41);
    EXPECT_EQ(copy->place.title, QStringLiteral("Spring"));
    EXPECT_EQ(copy->place.chapterId, chapter);
    EXPECT_FALSE(readLayoutRecoveryCopy(*m_store, KeptLayout::comicBook, m_id));
}

} // namespace
} // namespace brevadine::app
