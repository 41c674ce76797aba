// tests/picture_studio/picture_recovery_copy_test.cpp: words typed into a picture-book page
// outlive a crash. Offline the studio's saves are refused and the words live in the studio
// alone: their recovery copy is on disk within moments of the keys, and the next run offers it
// back once, in the scenes' words. A crash is the copy's file as the killed run left it (a
// process id not this one's) and the studio gone without its save landing.
#include "tests/picture_studio/picture_studio_fixture.h"

#include "app/fixed_layout/recovery_notice.h"
#include "app/local/cache_keys.h"
#include "app/local/recovery_copies.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "common/json_text.h"
#include "picture_books/picture_book_editing.h"

#include <QCoreApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brevadine::app::testing {
namespace {

const QString kOwlWords = QStringLiteral("Owl waits for the moon");

class PictureRecoveryCopy : public PictureStudio
{
protected:
    QString copyPath(const Uuid &bookId) const { return store->pathFor(CK::pictureBookRecovery(bookId)); }
    // The copy as the disk holds it now, read as a fresh process would.
    std::optional<common::Json> copyOnDisk(const Uuid &bookId) const
    {
        QFile file(copyPath(bookId));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        try {
            return common::parseJson(file.readAll());
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
    bool diskCopyHolds(const Uuid &bookId, const QString &text) const
    {
        const std::optional<common::Json> copy = copyOnDisk(bookId);
        return copy && QString::fromStdString(copy->value("content", std::string())).contains(text);
    }
    void crashLeaving(const Uuid &bookId, common::Json copy)
    {
        delete std::exchange(studio, nullptr);
        copy["writtenBy"] = QCoreApplication::applicationPid() + 1;
        store->put(CK::pictureBookRecovery(bookId), QString::fromStdString(copy.dump()));
    }
    LoadedPictureBookStudio &restartAndOpen(const Uuid &bookId)
    {
        startApp();
        appContext(*container).authorProfile = author->profile;
        return openStudio(bookId);
    }
    std::optional<QString> serverStory(const Uuid &bookId)
    {
        for (const PictureBookSpread &spread : serverSpreads(bookId))
            for (const PictureBookPage &page : spread.pages.value_or(RecordList<PictureBookPage>()))
                for (const PictureBookPageElement &element : page.elements.value_or(RecordList<PictureBookPageElement>()))
                    if (element.type == QLatin1String(picture_books::kTextType))
                        return picture_books::storyTextOf(element.payloadJson);
        return std::nullopt;
    }
    void pressNotice(const char *name)
    {
        auto *button = loaded().recoveryNotice()->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
    }
    // A book whose one page has a text block, saved, and the words typed into it offline.
    Uuid typeOffline(const QString &words)
    {
        const PictureBookDocument book = makeBook(QStringLiteral("Owl Night"), {spreadOf(0, 1)});
        LoadedPictureBookStudio &s = openStudio(book.id);
        s.rightToolbar()->choose(QStringLiteral("selection"));
        press("addTextButton");
        EXPECT_TRUE(settled());
        setOnline(false);
        QPlainTextEdit *story = s.inspector()->storyText();
        story->setFocus();
        story->selectAll();
        QTest::keyClicks(story, words);
        return book.id;
    }
};

TEST_F(PictureRecoveryCopy, WordsTypedOfflineComeBackAfterACrash)
{
    const Uuid bookId = typeOffline(kOwlWords);
    // On disk while the studio still holds the words.
    ASSERT_TRUE(spinUntil([&] { return diskCopyHolds(bookId, kOwlWords); }));
    shot(QStringLiteral("picture_recovery_typed_offline"));
    crashLeaving(bookId, *copyOnDisk(bookId));

    setOnline(true);
    LoadedPictureBookStudio &s = restartAndOpen(bookId);
    ASSERT_TRUE(s.recoveryOffer().has_value());
    ASSERT_TRUE(s.recoveryNotice()->isVisible());
    EXPECT_EQ(s.recoveryNotice()->findChild<QLabel *>(QStringLiteral("recoveryNoticeText"))->text(),
              QStringLiteral("Words typed into “Owl Night” were not saved before Brevadine Studio last ended. Restore them?"));
    EXPECT_NE(serverStory(bookId), kOwlWords) << "only the copy has them";
    shot(QStringLiteral("picture_recovery_offered"));

    pressNotice("restoreRecoveryButton");
    EXPECT_FALSE(s.recoveryNotice()->isVisible());
    ASSERT_TRUE(settled());
    shot(QStringLiteral("picture_recovery_restored"));
    EXPECT_EQ(serverStory(bookId), kOwlWords);
    store->waitForWrites();
    EXPECT_FALSE(QFile::exists(copyPath(bookId))) << "saved: the copy has done its work";

    delete std::exchange(studio, nullptr);
    EXPECT_FALSE(openStudio(bookId).recoveryOffer().has_value()) << "offered once";
}

TEST_F(PictureRecoveryCopy, ATabClosedOfflineLeavesItsWordsForTheNextOpening)
{
    const Uuid bookId = typeOffline(kOwlWords);
    ASSERT_TRUE(spinUntil([&] { return loaded().savesOnRequestOnly() && !loaded().isSaving(); }));   // refused offline
    delete std::exchange(studio, nullptr);   // its save on the way out is refused too

    // The same run: no studio is editing the book any more, so the copy is offered.
    setOnline(true);
    LoadedPictureBookStudio &s = openStudio(bookId);
    ASSERT_TRUE(s.recoveryOffer().has_value());
    pressNotice("discardRecoveryButton");
    EXPECT_FALSE(s.recoveryNotice()->isVisible());
    store->waitForWrites();
    EXPECT_FALSE(QFile::exists(copyPath(bookId)));
    EXPECT_NE(serverStory(bookId), kOwlWords) << "discarded as the author asked";
}

class PictureRecoveryAfterMerge : public PictureRecoveryCopy
{
protected:
    // A book whose one page holds the block "Owl", open here, its words changed by another device
    // to `theirs` and then typed here as `mine`: this device's save is refused as changed elsewhere.
    Uuid conflictOver(const QString &theirs, const QString &mine)
    {
        const PictureBookPageElement block = *picture_books::PictureBookEditing::setPlainText(
            picture_books::PictureBookEditing::newTextElement(Uuid::random(), Uuid::random(), 0, Timestamp::now()), QStringLiteral("Owl"));
        const PictureBookDocument book = makeBook(QStringLiteral("Owl Night"), {spreadOf(0, 1, {block})});
        LoadedPictureBookStudio &s = openStudio(book.id);
        const PictureBookDocument latest = *finish(author->client->pictureBook.getDocument(book.id));
        RecordList<PictureBookSpread> elsewhere = serverSpreads(book.id);
        PictureBookPageElement &stored = elsewhere.front().pages->front().elements->front();
        stored = *picture_books::PictureBookEditing::setPlainText(stored, theirs);
        finish(author->client->pictureBook.saveDocumentLayout(latest, elsewhere));

        s.rightToolbar()->choose(QStringLiteral("selection"));
        s.selectElement(block.id);
        QPlainTextEdit *story = s.inspector()->storyText();
        story->setFocus();
        story->selectAll();
        QTest::keyClicks(story, mine);
        EXPECT_TRUE(spinUntil([&] { return s.hasConflict() && diskCopyHolds(book.id, mine); }));
        return book.id;
    }
};

TEST_F(PictureRecoveryAfterMerge, AMergeStillToSaveIsWhatTheCopyHolds)
{
    const Uuid bookId = conflictOver(QStringLiteral("Owl from the laptop"), QStringLiteral("Owl from the desk"));
    click(loaded().saveButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    setOnline(false);   // the merge's own save is refused: only this device holds it
    click(button(QStringLiteral("Keep my changes")));
    ASSERT_TRUE(spinUntil([&] { return !dialog() && !loaded().isSaving() && loaded().statusMessage().has_value(); }));
    EXPECT_TRUE(loaded().isDirty());
    // Both wordings, the other device's in the copy beside the block.
    EXPECT_TRUE(spinUntil([&] { return diskCopyHolds(bookId, QStringLiteral("Owl from the laptop")); }));
    EXPECT_TRUE(diskCopyHolds(bookId, QStringLiteral("Owl from the desk")));
}

TEST_F(PictureRecoveryAfterMerge, AMergeTheServerAlreadyHoldsDropsTheCopy)
{
    const Uuid bookId = conflictOver(QStringLiteral("Owl from both"), QStringLiteral("Owl from both"));
    click(loaded().saveButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Keep my changes")));
    ASSERT_TRUE(spinUntil([&] { return !dialog() && !loaded().isSaving() && !loaded().isDirty(); }));
    EXPECT_FALSE(loaded().hasConflict());
    store->waitForWrites();
    EXPECT_FALSE(QFile::exists(copyPath(bookId))) << "the stored version holds every word";
}

} // namespace
} // namespace brevadine::app::testing
