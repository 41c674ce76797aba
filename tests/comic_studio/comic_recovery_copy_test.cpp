// tests/comic_studio/comic_recovery_copy_test.cpp: words typed into a comic page outlive a crash.
// The studio saves only online, so what is typed offline (or before the autosave) lives in the
// studio alone: its recovery copy is on disk within moments of the keys, and the next run offers
// it back, once, in the scenes' words. A crash is the copy's file as the killed run left it (a
// process id not this one's) and the studio's objects gone without their save landing.
#include "tests/comic_studio/comic_studio_fixture.h"

#include "app/fixed_layout/layout_recovery.h"
#include "app/fixed_layout/recovery_notice.h"
#include "app/comic_studio/comic_inspector.h"
#include "app/local/recovery_copies.h"
#include "common/json_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace brevadine::app::testing {
namespace {

const QString kTyped = QStringLiteral("The tide turns at dusk");

class ComicRecoveryCopy : public ComicStudioFixture
{
protected:
    QString copyPath() const { return store->pathFor(CK::comicBookRecovery(comicId)); }
    // The copy as the disk holds it now, read as a fresh process would: no store's memory.
    std::optional<common::Json> copyOnDisk() const
    {
        QFile file(copyPath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        try {
            return common::parseJson(file.readAll());
        } catch (const std::exception &) {
            return std::nullopt;   // a rename lands whole, but a test must not crash on a read between
        }
    }
    bool diskCopyHolds(const QString &text) const
    {
        const std::optional<common::Json> copy = copyOnDisk();
        return copy && QString::fromStdString(copy->value("content", std::string())).contains(text);
    }
    // The studio's objects go; the file is put back as the killed run left it, under its process.
    void crashLeaving(common::Json copy)
    {
        delete entry.data();
        copy["writtenBy"] = QCoreApplication::applicationPid() + 1;
        store->put(CK::comicBookRecovery(comicId), QString::fromStdString(copy.dump()));
    }
    // The page's caption, selected, in the inspector.
    QPlainTextEdit *captionField()
    {
        if (!state().selectedElement()) {
            state().selectPage(state().currentSpread()->pages->front().id);
            state().selectElement(state().currentPage()->elements->front());
        }
        openPanel(u"selection"_s);
        ComicInspector *inspector = entry->loaded()->inspector();
        EXPECT_TRUE(inspector->isVisible());
        return inspector->findChild<QPlainTextEdit *>(u"comic-text-"_s + state().selectedElement()->id.toString());
    }
    void typeInto(QPlainTextEdit *field, const QString &text)
    {
        ASSERT_NE(field, nullptr);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }
    std::optional<QString> serverCaption()
    {
        for (const ComicBookSpread &spread : serverSpreads())
            for (const ComicBookPage &page : spread.pages.value_or(RecordList<ComicBookPage>()))
                for (const ComicElement &element : page.elements.value_or(RecordList<ComicElement>()))
                    return ComicElementData::fromRecord(element).text;
        return std::nullopt;
    }
    void restartAndReopen()
    {
        startApp();
        reopen();
    }
    RecoveryNotice *notice() { return entry->loaded()->recoveryNotice(); }
    void pressButton(const char *name)
    {
        auto *button = notice()->findChild<QPushButton *>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);   // as the keyboard presses it
    }
    void makePageWithCaption()
    {
        open();
        click(named("addFirstSpreadButton"));
        state().applyTemplate(comic_books::ComicPanelTemplate::single);
        state().insertElement(ComicElementType::caption);
        saved();
    }
};

TEST_F(ComicRecoveryCopy, WordsTypedOfflineComeBackAfterACrash)
{
    makePageWithCaption();
    setOnline(false);
    typeInto(captionField(), kTyped);
    picture(u"comic_recovery_typed_offline"_s);
    // On disk while the studio still holds the words: nothing waits for the studio's end.
    ASSERT_TRUE(spinUntil([&] { return diskCopyHolds(kTyped); }));
    crashLeaving(*copyOnDisk());

    setOnline(true);
    restartAndReopen();
    ASSERT_TRUE(state().recoveryOffer().has_value());
    ASSERT_TRUE(notice()->isVisible());
    EXPECT_EQ(notice()->findChild<QLabel *>(u"recoveryNoticeText"_s)->text(),
              u"Words typed into “Tide Line” were not saved before Brevadine Studio last ended. Restore them?"_s);
    EXPECT_NE(serverCaption(), kTyped) << "only the copy has them";
    picture(u"comic_recovery_offered"_s);

    pressButton("restoreRecoveryButton");
    EXPECT_FALSE(notice()->isVisible());
    EXPECT_EQ(ComicElementData::fromRecord(state().currentPage()->elements->front()).text, kTyped);
    saved();
    picture(u"comic_recovery_restored"_s);
    EXPECT_EQ(serverCaption(), kTyped);
    store->waitForWrites();
    EXPECT_FALSE(QFile::exists(copyPath())) << "saved: the copy has done its work";

    reopen();
    EXPECT_FALSE(state().recoveryOffer().has_value()) << "offered once";
}

TEST_F(ComicRecoveryCopy, WordsTypedOnlineBeforeTheAutosaveAreOnDiskFirst)
{
    makePageWithCaption();
    // The autosave waits for a pause; the copy does not.
    delete entry.data();
    const OptionalId key(comicId);
    container->invalidate(comicBookDocumentProvider(key));
    container->invalidate(comicBookSpreadsProvider(key));
    const std::optional<ComicBookDocument> document = finish(author->client->comicBook.getDocument(comicId));
    auto *slow = new LoadedComicBookStudio(*container, nullptr, u"comic-canvas"_s, *document, serverSpreads(), &window, std::chrono::hours(1));
    slow->setGeometry(0, 0, window.width(), window.height());
    slow->show();
    slow->state().selectPage(slow->state().currentSpread()->pages->front().id);
    slow->state().selectElement(slow->state().currentPage()->elements->front());
    slow->rightToolbar()->choose(u"selection"_s);
    QApplication::processEvents();
    auto *field = slow->inspector()->findChild<QPlainTextEdit *>(u"comic-text-"_s + slow->state().selectedElement()->id.toString());
    typeInto(field, kTyped);
    ASSERT_TRUE(spinUntil([&] { return diskCopyHolds(kTyped); }));
    EXPECT_TRUE(slow->state().isDirty()) << "the autosave has not run";
    const common::Json left = *copyOnDisk();
    // A kill: nothing the studio would do on its way out happens.
    slow->state().discardUnsavedChanges();
    delete slow;
    crashLeaving(left);

    restartAndReopen();
    ASSERT_TRUE(state().recoveryOffer().has_value());
    pressButton("restoreRecoveryButton");
    saved();
    EXPECT_EQ(serverCaption(), kTyped);
}

TEST_F(ComicRecoveryCopy, ADiscardedCopyGoesAndTheSavedOneIsNotOffered)
{
    makePageWithCaption();
    setOnline(false);
    typeInto(captionField(), kTyped);
    ASSERT_TRUE(spinUntil([&] { return diskCopyHolds(kTyped); }));
    const common::Json typedOffline = *copyOnDisk();
    crashLeaving(typedOffline);

    setOnline(true);
    restartAndReopen();
    ASSERT_TRUE(notice()->isVisible());
    pressButton("discardRecoveryButton");
    EXPECT_FALSE(notice()->isVisible());
    store->waitForWrites();
    EXPECT_FALSE(QFile::exists(copyPath()));
    reopen();
    EXPECT_FALSE(state().recoveryOffer().has_value()) << "answered: never offered again";

    // A run killed after its save landed and before its copy went: the server has the words,
    // under newer stamps, and nothing is offered.
    typeInto(captionField(), kTyped);
    saved();
    common::Json stale = typedOffline;
    const std::optional<ComicBookDocument> stored = finish(author->client->comicBook.getDocument(comicId));
    stale["content"] = layoutCopyText(*stored, copyComicSpreads(serverSpreads())).toStdString();
    common::Json layout = common::parseJson(stale["content"].get<std::string>());
    layout["document"]["updatedAt"] = "2020-01-01T00:00:00.000Z";
    stale["content"] = layout.dump();
    crashLeaving(stale);
    restartAndReopen();
    EXPECT_FALSE(state().recoveryOffer().has_value());
    store->waitForWrites();
    EXPECT_FALSE(QFile::exists(copyPath())) << "found saved after all: it goes";
}

TEST_F(ComicRecoveryCopy, AnOfferNotAnsweredIsNotWrittenOverByLaterEdits)
{
    makePageWithCaption();
    setOnline(false);
    typeInto(captionField(), kTyped);
    ASSERT_TRUE(spinUntil([&] { return diskCopyHolds(kTyped); }));
    crashLeaving(*copyOnDisk());

    setOnline(true);
    restartAndReopen();
    ASSERT_TRUE(state().recoveryOffer().has_value());
    typeInto(captionField(), u"Other words"_s);
    saved();   // their save lands; the offer and its file stay
    EXPECT_TRUE(diskCopyHolds(kTyped));
    EXPECT_TRUE(notice()->isVisible());
    pressButton("restoreRecoveryButton");
    saved();
    EXPECT_EQ(serverCaption(), kTyped);
}

} // namespace
} // namespace brevadine::app::testing
