// tests/tools/cover_art_test.cpp: the Cover Art Generator driven as an author would, through the
// Tools section against the local server with the fake model provider painting PNG pictures: a
// front cover, a front and back pair, a failing back cover, saving the picture, setting the
// front and back cover of a book (directly and through the book sheet) without undoing an edit
// made elsewhere, the history panel with restore and delete, pictures that are no PNG, only
// image-capable platforms in the chooser, the narrow layout, the controls inside their pane at
// the Larger scale with a book chosen, and their texts readable in every built-in palette.
#include "app/ai/ai_platform_views.h"
#include "app/components/bottom_sheet.h"
#include "app/components/cover_image.h"
#include "app/dialogs/confirm_delete_dialog.h"
#include "app/events/shell_events.h"
#include "app/export/export_services.h"
#include "app/tools/cover_art_history.h"
#include "app/tools/cover_art_screen.h"
#include "app/tools/cover_art_views.h"
#include "app/theme/text_scaler.h"
#include "app/theme/appearance_state.h"
#include "app/theme/ui_scale.h"
#include "server/uploads/cover_uploads.h"
#include "tests/support/app_palette_scope.h"
#include "tests/support/resident_memory.h"
#include "tests/support/text_contrast_check.h"
#include "tests/support/widget_fit_check.h"
#include "tests/tools/tools_fixture.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using protocol::AiPlatform;
using protocol::CoverArtGeneratorHistory;

// The second of the two keys the fake provider is told to accept. The first test compares the
// bearer of the picture request with it, which shows that the author's own stored key was sent.
const QString kCoverArtKey = QStringLiteral("sk-good-key-98765");
// The address under which picture answers are queued and requests are counted, so requests to
// other addresses do not enter the counts below.
const QString kImages = QStringLiteral("/v1/images/generations");

// Paints a vertical gradient and returns it as encoded PNG bytes. The tests compare these bytes
// with what was stored, saved or fetched, so the colours matter mainly in that two pictures with
// different colours have different bytes.
QByteArray pngOf(int width, int height, QColor top, QColor bottom)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // The cast comes before the division, since y / height in whole numbers would be 0 in
        // every row. With a height of 300, t runs from 0 to 299/300, so the last row comes close
        // to the bottom colour without quite reaching it.
        const double t = double(y) / height;
        const QColor row = QColor::fromRgbF(top.redF() * (1 - t) + bottom.redF() * t, top.greenF() * (1 - t) + bottom.greenF() * t,
                                            top.blueF() * (1 - t) + bottom.blueF() * t);
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, row);
    }
    // The buffer writes into this array through its address, so the array is declared first and
    // outlives it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture one pixel high whose thirds are red, green and blue: a model may send any shape.
QByteArray stripPng(int width)
{
    QImage image(width, 1, QImage::Format_RGB32);
    // With a width of 400, columns 0 to 132 are red, 133 to 265 green and 266 to 399 blue. The
    // middle column, 200, therefore lies well inside the green part, which the thin strip test
    // relies on.
    for (int x = 0; x < width; ++x)
        image.setPixelColor(x, 0, x < width / 3 ? Qt::red : x < 2 * width / 3 ? Qt::green : Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Both pictures are 200 by 300, the 2:3 shape of the Portrait format, and differ in colour, so a
// front and a back that were swapped would fail the byte comparisons. They are built during static
// initialisation, before any test body runs.
const QByteArray kFront = pngOf(200, 300, QColor(0x1B, 0x1F, 0x4A), QColor(0xD9, 0x8C, 0x3A));
const QByteArray kBack = pngOf(200, 300, QColor(0x2E, 0x4A, 0x3B), QColor(0x10, 0x12, 0x20));

// State shared between a test and the replaced save question: the test writes the reply, and the
// asker records what it was asked.
struct SaveAnswers
{
    // The reply to the next question, where no value means the author cancelled. It is not used up
    // by a question, so it stays in force until the test changes it.
    std::optional<QString> path;
    std::vector<SaveFileQuestion> asked;
};

// Adds to the tools fixture a stored key, a scripted save question and direct views of the
// server's records. Tests usually queue the provider's answers, drive the screen by keyboard, wait
// for its state to settle and then check both the screen and the server.
class CoverArtTest : public ToolsFixture
{
protected:
    // The overrides and the key are in place before openCoverArt creates the screen, so the screen
    // starts with them.
    CoverArtTest()
    {
        // Replaces the file dialog, which would otherwise wait for a person. The lambda holds its
        // own reference to the shared answers, so it stays valid even if the container keeps it
        // longer than the fixture's member lives.
        container->overrideWithValue(saveFileAskerProvider,
                                     SaveFileAsker([answers = saves](QWidget *, SaveFileQuestion question) -> QCoro::Task<std::optional<QString>> {
                                         // A QCoro task starts running when it is called and this
                                         // body never suspends, so the question is recorded and
                                         // answered before the call returns.
                                         answers->asked.push_back(question);
                                         std::optional<QString> path = answers->path;
                                         co_return path;
                                     }));
        // Where the shipped configuration points: the cover folder of the server.
        container->overrideWithValue(coverImageBaseProvider, server->baseUrl() + QString::fromLatin1(server::kCoverUrlPath).mid(1));
        // Both keys are named here, because tests may run with the key saved below or with the
        // default one of the server's test support.
        fake.acceptKeys({kCoverArtKey, server::testing::kDefaultKey});
        finish(apiKeysProvider.notifier(*container).save(AiPlatform::openAi, kCoverArtKey));
    }

    // Opens the tool from its card on the landing page and returns its screen. The checks inside
    // are EXPECT, since ASSERT cannot be used in a function that returns a value; after a failure
    // the caller may get null.
    CoverArtGeneratorScreen *openCoverArt()
    {
        if (!tools)
            showTools();
        // The stored keys and platform preferences must have arrived before the card is pressed,
        // so the screen does not open while they are still loading.
        EXPECT_TRUE(spinUntil([&] { return container->read(apiKeysProvider).hasData() && container->read(toolPlatformPrefsProvider).hasData(); }));
        ToolCard *card = tools->landing()->card(QStringLiteral("Cover Art Generator"));
        // The key click goes to the card with focus on it, so this also shows that the card opens
        // by Return.
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Return);
        auto *screen = qobject_cast<CoverArtGeneratorScreen *>(tools->toolScreen());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // The project's books shown in the book choice ("None" first).
    void waitForBooks(CoverArtGeneratorScreen *screen, int books)
    {
        // One row more than the books, for "None": a project of two books gives a count of 3. A
        // failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(spinUntil([&] { return screen->bookBox()->count() == books + 1; })) << screen->bookBox()->count();
    }
    // Runs a whole generation from the given button, or from the main one when none is given, so
    // "regenerate" and "tryAgain" use the same path. Tests that look at the loading state press
    // the button themselves, because this returns after the run has ended.
    void generate(CoverArtGeneratorScreen *screen, QWidget *button = nullptr)
    {
        // The wait below counts on this press having started the run, as an idle screen also meets
        // its condition.
        pressKey(button ? button : screen->generateButton());
        ASSERT_TRUE(spinUntil([&] { return !screen->isGenerating(); }));
    }
    // Queues one picture for the next image request. Answers are used in the order they are
    // queued, so for a pair the front goes in before the back, and both before the button is
    // pressed. A delay keeps the run open long enough to look at the screen meanwhile.
    void answerPicture(const QByteArray &png, std::chrono::milliseconds delay = {})
    {
        Answer answer = Answer::image(png);
        answer.delay = delay;
        fake.answerNext(kImages, answer);
    }
    // Reads the server's own records instead of the screen's list, so the tests can tell what was
    // stored from what is shown. The result is a copy and does not follow later changes.
    std::vector<CoverArtGeneratorHistory> serverHistory() const
    {
        return server->records().ofOwner<CoverArtGeneratorHistory>(author->profile.id);
    }
    // The result of find is dereferenced unchecked, so the id must belong to a book the server
    // still has.
    protocol::Book serverBook(const protocol::Uuid &id) const { return *server->records().find<protocol::Book>(id); }
    // Needs a project with at least one book. The book is returned by value, so later changes on
    // the server do not reach the caller's copy.
    protocol::Book firstBook() { return listOf(serverTree()->books).front(); }
    // Creates the book through the author's client and waits for it. Called before openCoverArt,
    // it makes the new book part of the list the screen first loads.
    protocol::Book addBook(const QString &title)
    {
        return finish(author->client->projects.createBook(NewBookRequest{.project = *serverTree(), .title = title}));
    }
    struct Got
    {
        // Stays 0 when there was no HTTP answer, because a missing status attribute converts to 0;
        // a comparison with 200 then fails as it should.
        int status = 0;
        QByteArray body;
    };
    // A GET of the path on the server's port, as the cover views fetch pictures.
    Got get(const QString &path)
    {
        QNetworkAccessManager network;
        QNetworkReply *reply = network.get(QNetworkRequest(QUrl(server->baseUrl() + path)));
        EXPECT_TRUE(spinUntil([&] { return reply->isFinished(); }));
        // Status and body are copied out here, since the reply belongs to the local network
        // manager and does not outlive this function.
        Got got{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
        reply->deleteLater();
        return got;
    }
    // Gives the text of the visible notice. No notice and a hidden one both give an empty text, so
    // comparing with QString() checks that nothing is being told.
    static QString noticeText(QWidget *screen)
    {
        SnackBar *snack = SnackBar::current(screen);
        return snack && snack->isVisible() ? snack->text() : QString();
    }
    // Puts a history entry straight into the server's records without a generation. That allows
    // pictures no real run would store, such as text that is not Base64. The settings not passed
    // in are fixed, and differ from the screen's defaults so that a restore can be seen.
    CoverArtGeneratorHistory seeded(QString genre, std::optional<QString> bookTitle, std::optional<QString> subject, QString base64,
                                    bool back = false)
    {
        CoverArtGeneratorHistory entry{.authorId = author->profile.id,
                                       .genre = std::move(genre),
                                       .mood = QStringLiteral("Ominous"),
                                       .artStyle = QStringLiteral("Watercolor"),
                                       .colorPalette = QStringLiteral("Earthy"),
                                       .imageSize = QStringLiteral("Landscape"),
                                       .mainSubject = std::move(subject),
                                       .bookTitle = std::move(bookTitle),
                                       .penName = QStringLiteral("A. Quill"),
                                       .isBackCover = back,
                                       .prompt = QStringLiteral("An earlier prompt"),
                                       .imageBase64 = std::move(base64),
                                       .createdAt = protocol::Timestamp::fromDateTime(QDateTime(QDate(2026, 3, 4), QTime(15, 7)))};
        // The owner is the same author that serverHistory asks for, so seeded and generated
        // entries are counted together.
        server->records().put(entry, server::RecordPlace{.ownerId = author->profile.id});
        return entry;
    }

    // The history tile of the entry of that genre.
    static CoverArtHistoryTile *tileOf(CoverArtGeneratorScreen *screen, const QString &genre)
    {
        // The settings line reads art style, genre, mood and then the subject, as in "Watercolor ·
        // Western · Ominous · a dusty road". Searching for the genre with a separator on both
        // sides matches it as a whole part and not as a word within another one. Seeded entries
        // share one creation time, so genre and not position identifies them.
        for (CoverArtHistoryTile *tile : screen->historyPanel()->tiles())
            if (tile->settingsLine().contains(QStringLiteral(" · ") + genre + QStringLiteral(" · ")))
                return tile;
        // Records the failure here, with the genre that was looked for, before the caller meets
        // the null pointer.
        ADD_FAILURE() << "no tile for " << genre.toStdString();
        return nullptr;
    }

    // Initialised before the constructor's body runs, so the asker installed there captures an
    // existing object.
    std::shared_ptr<SaveAnswers> saves = std::make_shared<SaveAnswers>();
};

// Follows one front cover through its whole course: defaults, choices made by keyboard, loading
// state, stored record, event, result page, and saving to a file. Later steps build on the
// settings made earlier, so their order matters.
TEST_F(CoverArtTest, AFrontCoverIsGeneratedShownWithItsPromptAndSaved)
{
    // A second key, for a platform without pictures. It is saved before the screen opens, so that
    // the platform choice has something to leave out.
    finish(apiKeysProvider.notifier(*container).save(AiPlatform::anthropic, kCoverArtKey));
    std::vector<std::shared_ptr<const AppEvent>> events;
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) {
        // Only cover art events are kept, which is what makes the static_cast further down valid.
        // The shared pointers keep the events alive after the bus has delivered them.
        if (dynamic_cast<const CoverArtGeneratedEvent *>(event.get()))
            events.push_back(event);
    });
    CoverArtGeneratorScreen *screen = openCoverArt();
    EXPECT_EQ(screen->outputPage(), QStringLiteral("coverArtEmpty"));
    EXPECT_EQ(screen->genre(), QStringLiteral("Fantasy"));
    EXPECT_EQ(screen->mood(), QStringLiteral("Epic"));
    EXPECT_EQ(screen->artStyle(), QStringLiteral("Illustrated"));
    EXPECT_EQ(screen->colorPalette(), QStringLiteral("Dark & Moody"));
    EXPECT_EQ(screen->imageFormat(), QStringLiteral("Portrait"));
    EXPECT_TRUE(serverHistory().empty()) << "opening generates nothing";

    // Only the image-capable platform of the author's two is offered.
    ASSERT_TRUE(spinUntil([&] { return screen->platformChoice()->isOffered(); }));
    QComboBox *platforms = screen->platformChoice()->box();
    ASSERT_EQ(platforms->count(), 1);
    EXPECT_EQ(platforms->itemText(0), QStringLiteral("OpenAI"));
    waitForBooks(screen, 1);
    EXPECT_TRUE(screen->bookBox()->isVisible());
    EXPECT_EQ(screen->bookBox()->currentText(), QStringLiteral("None"));

    // The closed box changes its value by arrow key. Two steps lead from Fantasy to Science
    // Fiction, so one other genre stands between them.
    screen->genreBox()->setFocus();
    QTest::keyClick(screen->genreBox(), Qt::Key_Down);
    QTest::keyClick(screen->genreBox(), Qt::Key_Down);
    EXPECT_EQ(screen->genre(), QStringLiteral("Science Fiction"));
    pressKey(screen->chip(QStringLiteral("Mood"), QStringLiteral("Mysterious")));
    pressKey(screen->chip(QStringLiteral("Art Style"), QStringLiteral("Cinematic")));
    pressKey(screen->chip(QStringLiteral("Color Palette"), QStringLiteral("Cool & Blue")));
    // Within a group the chips exclude each other: choosing Mysterious must also release the
    // default, Epic.
    EXPECT_TRUE(screen->chip(QStringLiteral("Mood"), QStringLiteral("Mysterious"))->isChecked());
    EXPECT_FALSE(screen->chip(QStringLiteral("Mood"), QStringLiteral("Epic"))->isChecked());
    screen->subjectField()->setFocus();
    QTest::keyClicks(screen->subjectField(), QStringLiteral("lone warrior"));
    EXPECT_EQ(screen->subject(), QStringLiteral("lone warrior"));
    shootWindow(QStringLiteral("cover-art-01-controls"));

    // The delay of 1.2 seconds holds the loading page open for the checks and the picture of the
    // window that follow.
    answerPicture(kFront, std::chrono::milliseconds(1200));
    pressKey(screen->generateButton());
    ASSERT_TRUE(spinUntil([&] { return screen->isGenerating(); }));
    EXPECT_EQ(screen->outputPage(), QStringLiteral("coverArtLoading"));
    EXPECT_EQ(screen->generateButton()->text(), QStringLiteral("Generating..."));
    EXPECT_FALSE(screen->generateButton()->isEnabled());
    EXPECT_EQ(textOf(screen, "waitLine"), QStringLiteral("This may take 20–40 seconds."));
    shootWindow(QStringLiteral("cover-art-02-loading"));
    ASSERT_TRUE(spinUntil([&] { return !screen->isGenerating(); }));

    ASSERT_EQ(screen->failure(), std::nullopt);
    EXPECT_EQ(screen->outputPage(), QStringLiteral("coverArtResult"));
    ASSERT_EQ(fake.requestsTo(kImages).size(), 1u);
    EXPECT_EQ(fake.requestsTo(kImages).front().bearer(), kCoverArtKey) << "the author's OpenAI key";
    // The snapshot is taken once and used again below, where its prompt is compared with the text
    // in the prompt box.
    const std::vector<CoverArtGeneratorHistory> made = serverHistory();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made.front().genre, QStringLiteral("Science Fiction"));
    EXPECT_EQ(made.front().mainSubject, QStringLiteral("lone warrior"));
    EXPECT_EQ(made.front().bookTitle, std::nullopt) << "no book chosen";
    EXPECT_EQ(made.front().penName, author->profile.penName);
    EXPECT_FALSE(made.front().isBackCover);
    // The screen holds the picture as Base64 text. Decoded, it must equal the painted bytes
    // exactly, so the picture has not been encoded anew on its way through server and client.
    EXPECT_EQ(QByteArray::fromBase64(screen->frontImage()->toLatin1()), kFront);
    EXPECT_EQ(textOf(screen, "resultTitle"), QStringLiteral("Generated Cover"));
    EXPECT_EQ(in<QLabel>(screen, "settingsLine")->property("fullText").toString(), QStringLiteral("Cinematic · Science Fiction · Mysterious"));
    EXPECT_TRUE(in<QWidget>(screen, "singleLayout")->isVisible());
    EXPECT_FALSE(in<QWidget>(screen, "dualLayout")->isVisible());
    EXPECT_EQ(in<QPushButton>(screen, "headerSetCover")->text(), QStringLiteral("Set as Cover"));
    auto *frame = in<CoverPictureFrame>(screen, "singleFrame");
    // The tolerance leaves room for whole pixels: a box of 200 by 301 gives 0.664 instead of 0.667
    // and still passes.
    EXPECT_NEAR(double(frame->pictureBox().width()) / frame->pictureBox().height(), 2.0 / 3.0, 0.01);
    ASSERT_EQ(events.size(), 1u);
    const auto *event = static_cast<const CoverArtGeneratedEvent *>(events.front().get());
    EXPECT_EQ(event->genre, QStringLiteral("Science Fiction"));
    EXPECT_EQ(event->artStyle, QStringLiteral("Cinematic"));
    EXPECT_FALSE(event->frontAndBack);

    // The prompt opens from the keyboard; the settings line follows the settings, not the picture.
    auto *prompt = in<PromptBox>(screen, "frontPrompt");
    EXPECT_EQ(prompt->caption(), QStringLiteral("PROMPT USED"));
    EXPECT_FALSE(prompt->isOpen());
    pressKey(prompt);
    EXPECT_TRUE(prompt->isOpen());
    EXPECT_EQ(prompt->prompt(), made.front().prompt);
    shootWindow(QStringLiteral("cover-art-03-single-layout"));
    pressKey(screen->chip(QStringLiteral("Mood"), QStringLiteral("Hopeful")));
    EXPECT_EQ(in<QLabel>(screen, "settingsLine")->property("fullText").toString(), QStringLiteral("Cinematic · Science Fiction · Hopeful"));
    // No new picture is made here. The frame alone takes the shape of the chosen format, while the
    // picture in it is still 200 by 300.
    pressKey(screen->chip(QStringLiteral("Image Format"), QStringLiteral("Landscape")));
    EXPECT_NEAR(double(frame->pictureBox().width()) / frame->pictureBox().height(), 1.5, 0.01);
    pressKey(screen->chip(QStringLiteral("Image Format"), QStringLiteral("Square")));
    EXPECT_NEAR(double(frame->pictureBox().width()) / frame->pictureBox().height(), 1.0, 0.01);

    // Saved as the file the author names; a folder that cannot be written is told.
    QTemporaryDir folder;
    // Set before the press, because the asker reads the path at the moment it is asked.
    saves->path = folder.filePath(QStringLiteral("mine.png"));
    pressKey(in<QPushButton>(screen, "download"));
    // There is no wait between the press and this check, so asking and writing have to be finished
    // when pressKey returns.
    ASSERT_EQ(saves->asked.size(), 1u);
    EXPECT_EQ(saves->asked.front().title, QStringLiteral("Save Cover Art"));
    // The name is built from the genre in small letters with underscores for spaces: "Science
    // Fiction" becomes "science_fiction".
    EXPECT_EQ(saves->asked.front().suggestedName, QStringLiteral("cover_art_science_fiction.png"));
    QFile saved(*saves->path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), kFront);
    // An outside program judges the file as well. It must be installed: QProcess::execute gives a
    // negative number, not 0, when it cannot be started.
    EXPECT_EQ(QProcess::execute(QStringLiteral("pngcheck"), {*saves->path}), 0);
    EXPECT_EQ(noticeText(screen), QString()) << "a saved file needs no word";
    saves->path = QStringLiteral("/proc/cover_art_science_fiction.png");   // a folder no one may write to, root included
    pressKey(in<QPushButton>(screen, "download"));
    EXPECT_TRUE(noticeText(screen).startsWith(QStringLiteral("Could not save the cover art: "))) << noticeText(screen).toStdString();
    // No path stands for a cancelled question. The count of 3 below is the saved file, the failed
    // one and this one.
    saves->path.reset();
    pressKey(in<QPushButton>(screen, "download"));
    EXPECT_EQ(saves->asked.size(), 3u) << "cancelling does nothing more";
}

// Makes a pair for a chosen book, then sets both covers after the book was renamed behind the
// screen's back. It guards against a cover being set by sending the screen's older copy of the
// book, which would bring the old title back.
TEST_F(CoverArtTest, AFrontAndBackPairIsSetAsTheBooksCoversWithoutUndoingAnEditMadeElsewhere)
{
    const protocol::Book book = firstBook();
    // The author's pen name, as the profile dialog saves it: the front's prompt leaves room for it.
    const QString penName = QStringLiteral("Mara Quill");
    // The name is changed through the client, not through the app's provider, so the provider must
    // be invalidated to read it again. The wait that follows is needed because the prompt is built
    // from the pen name.
    finish(author->client->author.updateProfile(author->profile.id, penName, std::nullopt, std::nullopt, std::nullopt, false));
    container->invalidate(authorProfileProvider);
    ASSERT_TRUE(spinUntil([&] {
        const auto read = container->read(authorProfileProvider);
        // Three states are told apart here: nothing read yet, an answer without a profile, and a
        // profile that may still carry the old name. The wait ends at the new name alone.
        const auto *profile = read.valueOrNull();
        return profile && *profile && (*profile)->penName == penName;
    }));
    // Collects one flag for each cover art event. The expected list with a single true shows that
    // a pair is announced once, not once for each picture.
    std::vector<bool> pairs;
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) {
        if (const auto *made = dynamic_cast<const CoverArtGeneratedEvent *>(event.get()))
            pairs.push_back(made->frontAndBack);
    });
    CoverArtGeneratorScreen *screen = openCoverArt();
    waitForBooks(screen, 1);
    screen->bookBox()->setFocus();
    // One step down from "None" reaches the project's first book.
    QTest::keyClick(screen->bookBox(), Qt::Key_Down);
    ASSERT_EQ(screen->selectedBook(), book.id);
    pressKey(screen->backCoverCheck());
    ASSERT_TRUE(screen->backCoverWanted());
    answerPicture(kFront);
    // Only the back is delayed. The front is answered at once, and the 0.8 seconds keep the run
    // going while the wait line is read.
    answerPicture(kBack, std::chrono::milliseconds(800));
    pressKey(screen->generateButton());
    ASSERT_TRUE(spinUntil([&] { return screen->isGenerating(); }));
    EXPECT_EQ(textOf(screen, "waitLine"), QStringLiteral("Generating front and back covers. This may take 40–80 seconds."));
    ASSERT_TRUE(spinUntil([&] { return !screen->isGenerating(); }));

    ASSERT_EQ(fake.requestsTo(kImages).size(), 2u);
    std::vector<CoverArtGeneratorHistory> made = serverHistory();
    ASSERT_EQ(made.size(), 2u);
    // The records come in the order they were made, front before back, which matches the order of
    // the queued answers.
    EXPECT_FALSE(made[0].isBackCover);
    EXPECT_TRUE(made[1].isBackCover);
    EXPECT_EQ(made[0].bookTitle, book.title);
    EXPECT_EQ(made[1].bookTitle, book.title);
    EXPECT_EQ(made[0].penName, penName);
    // Passing both texts in one arg call fills the two places in a single pass, so a title that
    // itself contained "%2" would be left as it is.
    const QString room = QStringLiteral("Leave clear space for the title \"%1\" and the author name \"%2\", which are set later.").arg(book.title, penName);
    EXPECT_TRUE(made[0].prompt.contains(room)) << made[0].prompt.toStdString();
    EXPECT_EQ(pairs, std::vector<bool>{true});
    EXPECT_EQ(textOf(screen, "resultTitle"), QStringLiteral("Generated Covers"));
    EXPECT_TRUE(in<QWidget>(screen, "dualLayout")->isVisible());
    EXPECT_FALSE(in<QWidget>(screen, "singleLayout")->isVisible());
    EXPECT_FALSE(in<QPushButton>(screen, "headerSetCover")->isVisible()) << "each side has its own button";
    EXPECT_EQ(in<PromptBox>(screen, "frontPrompt")->caption(), QStringLiteral("FRONT COVER PROMPT"));
    EXPECT_EQ(in<PromptBox>(screen, "backPrompt")->caption(), QStringLiteral("BACK COVER PROMPT"));
    QPushButton *setFront = in<QPushButton>(screen, "setFrontCover");
    QPushButton *setBack = in<QPushButton>(screen, "setBackCover");
    EXPECT_EQ(setFront->text(), QStringLiteral("Set as Front Cover"));
    EXPECT_EQ(setBack->text(), QStringLiteral("Set as Back Cover"));
    shootWindow(QStringLiteral("cover-art-04-dual-layout"));

    // Another device renames the book; this screen's list still holds the old title.
    const QString renamed = QStringLiteral("Renamed Elsewhere");
    // Starts from the server's current record, since the update takes a whole book and not just
    // its title.
    protocol::Book elsewhere = serverBook(book.id);
    elsewhere.title = renamed;
    finish(author->client->projects.updateBook(elsewhere));

    pressKey(setFront);
    // The argument names the side: false is the front and true is the back. The two sides are
    // tracked apart, so each wait must ask for the one just pressed.
    ASSERT_TRUE(spinUntil([&] { return !screen->isSettingCover(false); }));
    ASSERT_TRUE(serverBook(book.id).frontCoverPath.has_value()) << noticeText(screen).toStdString();
    // The new title in the notice was never typed or chosen on this screen, so it shows that the
    // book was not taken from the older list.
    EXPECT_EQ(noticeText(screen), QStringLiteral("Front cover set for \"%1\"").arg(renamed));
    pressKey(setBack);
    ASSERT_TRUE(spinUntil([&] { return !screen->isSettingCover(true); }));
    // Read once more after the second cover, so the title and both paths are checked in the state
    // that both updates left behind.
    const protocol::Book stored = serverBook(book.id);
    EXPECT_EQ(stored.title, renamed) << "the edit made elsewhere stands";
    ASSERT_TRUE(stored.backCoverPath.has_value());
    EXPECT_NE(*stored.frontCoverPath, *stored.backCoverPath);
    EXPECT_EQ(noticeText(screen), QStringLiteral("Back cover set for \"%1\"").arg(renamed));
    // The files the book names are the pictures, as the book details page fetches them.
    const auto front = get(QString::fromLatin1(server::kCoverUrlPath) + *stored.frontCoverPath);
    EXPECT_EQ(front.status, 200);
    EXPECT_EQ(front.body, kFront);
    const auto back = get(QString::fromLatin1(server::kCoverUrlPath) + *stored.backCoverPath);
    EXPECT_EQ(back.body, kBack);
    BookCoverImage onDetailsPage(stored.frontCoverPath, container->read(coverImageSourcesProvider));
    ASSERT_TRUE(spinUntil([&] { return onDetailsPage.hasImage(); }));
}

// Covers both ways a pair can fail. When the back fails, the front is kept and shown alone; when
// the front fails, the whole run counts as failed. The back cover option stays ticked throughout,
// so each successful run needs two answers.
TEST_F(CoverArtTest, AFailingBackCoverLeavesTheFrontAloneInTheSingleLayout)
{
    std::vector<bool> pairs;
    const auto listening = appEventBus(*container).listen([&](const std::shared_ptr<const AppEvent> &event) {
        if (const auto *made = dynamic_cast<const CoverArtGeneratedEvent *>(event.get()))
            pairs.push_back(made->frontAndBack);
    });
    CoverArtGeneratorScreen *screen = openCoverArt();
    waitForBooks(screen, 1);
    pressKey(screen->backCoverCheck());
    answerPicture(kFront);
    // Queued second, so it meets the request for the back cover.
    fake.answerNext(kImages, Answer::error(500, QStringLiteral("The painter is out")));
    generate(screen);
    ASSERT_EQ(fake.requestsTo(kImages).size(), 2u) << "the back cover was asked for";
    EXPECT_EQ(screen->failure(), std::nullopt) << "nothing told";
    EXPECT_EQ(screen->outputPage(), QStringLiteral("coverArtResult"));
    EXPECT_EQ(screen->backImage(), std::nullopt);
    EXPECT_EQ(textOf(screen, "resultTitle"), QStringLiteral("Generated Cover"));
    EXPECT_TRUE(in<QWidget>(screen, "singleLayout")->isVisible());
    // The event tells what was made, not what was asked for: the option is ticked, and still the
    // flag is false.
    EXPECT_EQ(pairs, std::vector<bool>{false});

    // A failing front cover is told in place, and "Try Again" runs it again.
    fake.answerNext(kImages, Answer::error(500, QStringLiteral("The painter is out")));
    generate(screen, in<QPushButton>(screen, "regenerate"));
    ASSERT_TRUE(screen->failure().has_value());
    EXPECT_EQ(screen->outputPage(), QStringLiteral("coverArtError"));
    // The front from the earlier run is gone too, so an old picture cannot be taken for the result
    // of the failed run.
    EXPECT_EQ(screen->frontImage(), std::nullopt);
    shootWindow(QStringLiteral("cover-art-05-failure"));
    answerPicture(kFront);
    answerPicture(kBack);
    generate(screen, in<QPushButton>(screen, "tryAgain"));
    EXPECT_EQ(screen->outputPage(), QStringLiteral("coverArtResult"));
    EXPECT_TRUE(screen->backImage().has_value());
}

// With "None" chosen, the set buttons open a sheet of the project's books. The test dismisses it,
// then picks a book, then picks one that no longer exists on the server.
TEST_F(CoverArtTest, WithoutAChosenBookTheSheetAsksWhichBookGetsTheCover)
{
    const protocol::Book first = firstBook();
    // Added before the screen opens, so the book box and the sheet both list two books.
    const protocol::Book second = addBook(QStringLiteral("The Second Book"));
    CoverArtGeneratorScreen *screen = openCoverArt();
    waitForBooks(screen, 2);
    pressKey(screen->backCoverCheck());
    answerPicture(kFront);
    answerPicture(kBack);
    generate(screen);
    QPushButton *setBack = in<QPushButton>(screen, "setBackCover");
    // The label ends in an ellipsis here because a further question follows. With a book chosen,
    // as in the test of the pair, the same button has none.
    EXPECT_EQ(in<QPushButton>(screen, "setFrontCover")->text(), QStringLiteral("Set as Front Cover…"));
    EXPECT_EQ(setBack->text(), QStringLiteral("Set as Back Cover…"));

    pressKey(setBack);
    auto *sheet = window.findChild<BottomSheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(in<QLabel>(sheet, "sheetHeading")->text(), QStringLiteral("Set as Back Cover"));
    QList<QPushButton *> rows = sheet->findChildren<QPushButton *>(QStringLiteral("sheetBook"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->text(), first.title);
    EXPECT_EQ(rows[1]->text(), QStringLiteral("The Second Book"));
    shootWindow(QStringLiteral("cover-art-06-book-sheet"));
    QTest::keyClick(sheet, Qt::Key_Escape);
    // The closed sheet must really be gone before the button is pressed again, or the next
    // findChild could return the old one.
    ASSERT_TRUE(spinUntil([&] { return window.findChild<BottomSheet *>() == nullptr; }));
    EXPECT_FALSE(serverBook(first.id).backCoverPath.has_value()) << "dismissed: nothing set";

    pressKey(setBack);
    sheet = window.findChild<BottomSheet *>();
    ASSERT_NE(sheet, nullptr);
    pressKey(sheet->findChildren<QPushButton *>(QStringLiteral("sheetBook"))[1]);
    // Both conditions are needed: the server having the path does not yet mean that the screen has
    // finished, and the notice is checked right after this.
    ASSERT_TRUE(spinUntil([&] { return serverBook(second.id).backCoverPath.has_value() && !screen->isSettingCover(true); }));
    EXPECT_FALSE(serverBook(first.id).backCoverPath.has_value());
    EXPECT_FALSE(serverBook(second.id).frontCoverPath.has_value());
    EXPECT_EQ(screen->selectedBook(), std::nullopt) << "the sheet's choice is not the screen's";
    EXPECT_EQ(noticeText(screen), QStringLiteral("Back cover set for \"The Second Book\""));

    // A failed update is told and the book keeps its cover.
    const QString kept = *serverBook(second.id).backCoverPath;
    // Deleted through the client, so the screen's list still holds the book and the sheet still
    // offers it as the second row. Picking that row is what makes the update fail.
    finish(author->client->projects.deleteBook(second.id));
    pressKey(setBack);
    sheet = window.findChild<BottomSheet *>();
    ASSERT_NE(sheet, nullptr);
    pressKey(sheet->findChildren<QPushButton *>(QStringLiteral("sheetBook"))[1]);
    // Waits for the wording of the failure and not for just any notice, since the one about the
    // earlier success may still be showing.
    ASSERT_TRUE(spinUntil([&] { return noticeText(screen).startsWith(QStringLiteral("Failed to set back cover: ")); }))
        << noticeText(screen).toStdString();
}

// Restores five prepared entries one after another, then deletes one. Each restore starts from the
// state the previous one left, so checks for a cleared book, subject or front picture mean
// something only in this order.
TEST_F(CoverArtTest, TheHistoryRestoresSettingsBookAndPictureAndDeletesAfterAsking)
{
    const protocol::Book first = firstBook();
    const protocol::Book twin = addBook(first.title);   // the same title twice
    // Used for a front entry and for the back entry, so what decides the side is the entry's flag
    // and not the picture.
    const QString good = QString::fromLatin1(kBack.toBase64());
    // Each entry stands for one case. Horror names a book that does not exist and has no subject,
    // Western carries the title two books share, Mythology is a back cover, Mystery holds text
    // that is not Base64, and Romance holds proper Base64 of something that is not a PNG.
    seeded(QStringLiteral("Horror"), QStringLiteral("No Such Book"), std::nullopt, QString::fromLatin1(kFront.toBase64()));
    seeded(QStringLiteral("Western"), first.title, QStringLiteral("a dusty road"), good);
    seeded(QStringLiteral("Mythology"), QStringLiteral("A Back"), QStringLiteral("old gods"), good, true);
    // The spaces and the exclamation mark are outside the Base64 alphabet. A lenient decoder would
    // skip them and hand on some bytes, so the distinct message expected below calls for a strict
    // one.
    seeded(QStringLiteral("Mystery"), std::nullopt, std::nullopt, QStringLiteral("not base64 at all!"));
    seeded(QStringLiteral("Romance"), std::nullopt, std::nullopt, QString::fromLatin1(QByteArray("GIF89a, not a PNG").toBase64()));

    CoverArtGeneratorScreen *screen = openCoverArt();
    waitForBooks(screen, 2);
    // Pressed twice on purpose: the button shows the history and does not switch it off again,
    // even while the list is still loading.
    pressKey(in<QPushButton>(screen, "viewHistory"));
    pressKey(in<QPushButton>(screen, "viewHistory"));
    EXPECT_TRUE(screen->isHistoryShown());
    ASSERT_TRUE(spinUntil([&] { return !screen->isLoadingHistory(); }));
    CoverArtHistoryPanel *panel = screen->historyPanel();
    ASSERT_EQ(panel->tiles().size(), 5u);
    // Without this wait, a missing thumbnail on the Romance entry could simply mean that its
    // picture had not been looked at yet.
    ASSERT_TRUE(spinUntil([&] { return panel->thumbnailsDone(); }));
    CoverArtHistoryTile *romance = tileOf(screen, QStringLiteral("Romance"));
    CoverArtHistoryTile *mythology = tileOf(screen, QStringLiteral("Mythology"));
    CoverArtHistoryTile *western = tileOf(screen, QStringLiteral("Western"));
    EXPECT_EQ(western->settingsLine(), QStringLiteral("Watercolor · Western · Ominous · a dusty road"));
    EXPECT_EQ(western->bookLine(), first.title + QStringLiteral(" by A. Quill"));
    // The seeded time is 15:07, shown on a twelve hour clock.
    EXPECT_EQ(western->dateLine(), QStringLiteral("Mar 4, 2026 · 3:07 PM"));
    EXPECT_TRUE(western->hasThumbnail());
    EXPECT_FALSE(romance->hasThumbnail()) << "no PNG, no picture";
    EXPECT_EQ(romance->bookLine(), QString());
    EXPECT_TRUE(mythology->showsBackBadge());
    EXPECT_FALSE(western->showsBackBadge());
    EXPECT_FALSE(western->restoreButton()->isVisible()) << "only while hovered or in the keyboard's reach";
    western->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(western->restoreButton()->isVisible());
    shootWindow(QStringLiteral("cover-art-07-history-panel"));

    // A title two books share picks the first of them.
    pressKey(western->restoreButton());
    ASSERT_TRUE(spinUntil([&] { return !screen->isHistoryShown(); }));
    EXPECT_EQ(screen->genre(), QStringLiteral("Western"));
    EXPECT_EQ(screen->mood(), QStringLiteral("Ominous"));
    EXPECT_EQ(screen->artStyle(), QStringLiteral("Watercolor"));
    EXPECT_EQ(screen->colorPalette(), QStringLiteral("Earthy"));
    EXPECT_EQ(screen->imageFormat(), QStringLiteral("Landscape"));
    EXPECT_EQ(screen->subjectField()->toPlainText(), QStringLiteral("a dusty road"));
    EXPECT_EQ(screen->selectedBook(), first.id);
    EXPECT_NE(screen->selectedBook(), twin.id);
    // The controls are checked as well as the values behind them, since a restore has to bring
    // both into step.
    EXPECT_EQ(screen->genreBox()->currentText(), QStringLiteral("Western"));
    EXPECT_TRUE(screen->chip(QStringLiteral("Mood"), QStringLiteral("Ominous"))->isChecked());
    EXPECT_EQ(screen->outputPage(), QStringLiteral("coverArtResult"));
    EXPECT_EQ(screen->frontImage(), good);
    EXPECT_FALSE(screen->backCoverWanted());

    // A title no book has, and no subject: both cleared.
    pressKey(in<QPushButton>(screen, "history"));
    ASSERT_TRUE(spinUntil([&] { return !screen->isLoadingHistory(); }));
    pressKey(tileOf(screen, QStringLiteral("Horror"))->restoreButton());
    ASSERT_TRUE(spinUntil([&] { return !screen->isHistoryShown(); }));
    EXPECT_EQ(screen->genre(), QStringLiteral("Horror"));
    EXPECT_EQ(screen->selectedBook(), std::nullopt);
    // The previous restore left "a dusty road" in the field, so this shows that a missing subject
    // clears the text instead of leaving it.
    EXPECT_EQ(screen->subjectField()->toPlainText(), QString());
    EXPECT_EQ(screen->subject(), QString());

    // A back cover turns the option on.
    pressKey(in<QPushButton>(screen, "history"));
    ASSERT_TRUE(spinUntil([&] { return !screen->isLoadingHistory(); }));
    pressKey(tileOf(screen, QStringLiteral("Mythology"))->restoreButton());
    ASSERT_TRUE(spinUntil([&] { return !screen->isHistoryShown(); }));
    EXPECT_TRUE(screen->backCoverWanted());
    EXPECT_TRUE(screen->backCoverCheck()->isChecked());
    EXPECT_EQ(screen->backImage(), good);
    // The Horror restore before this had set a front picture. Restoring a back cover must drop it,
    // or two unrelated pictures would appear as a pair.
    EXPECT_EQ(screen->frontImage(), std::nullopt);

    // Pictures that are no Base64 or no PNG are told in place.
    const std::pair<QString, QString> broken[] = {{QStringLiteral("Mystery"), QStringLiteral("The generated picture is not Base64 text.")},
                                                  {QStringLiteral("Romance"), QStringLiteral("The generated picture is not a PNG image.")}};
    // Tiles are looked up anew on each round, after the list has been loaded again. Romance comes
    // last, so its settings and message are what the next picture of the window shows.
    for (const auto &[genre, told] : broken) {
        pressKey(in<QPushButton>(screen, "viewHistory"));
        ASSERT_TRUE(spinUntil([&] { return !screen->isLoadingHistory(); }));
        pressKey(tileOf(screen, genre)->restoreButton());
        ASSERT_TRUE(spinUntil([&] { return !screen->isHistoryShown(); }));
        EXPECT_EQ(screen->outputPage(), QStringLiteral("coverArtError")) << genre.toStdString();
        EXPECT_EQ(textOf(screen, "errorText"), told);
        EXPECT_EQ(screen->genre(), genre) << "the settings come back all the same";
    }
    shootWindow(QStringLiteral("cover-art-08-not-a-png"));

    // Deleting asks first; cancelled, nothing changes.
    pressKey(in<QPushButton>(screen, "tryAgain"));   // any generation clears the failure
    ASSERT_TRUE(spinUntil([&] { return !screen->isGenerating() && !screen->isLoadingHistory(); }));
    pressKey(in<QPushButton>(screen, "history"));
    ASSERT_TRUE(spinUntil([&] { return !screen->isLoadingHistory(); }));
    // The five seeded entries and the one front cover just generated make six. A run that still
    // wanted the back cover would have made seven.
    ASSERT_EQ(screen->historyEntries().size(), 6u);
    // Copied, not referenced, because the entry leaves the screen's list when it is deleted and
    // its id is still needed afterwards.
    const CoverArtGeneratorHistory doomed = screen->historyEntries()[1];
    CoverArtHistoryTile *doomedTile = screen->historyPanel()->tiles()[1];
    // Entries and tiles run in the same order. This makes sure index 1 means the same entry in
    // both before anything is deleted.
    ASSERT_EQ(doomedTile->property("historyId").toString(), doomed.id.toString());
    pressKey(doomedTile->deleteButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Delete history entry?"));
    shootDialogs({dialog()}, QStringLiteral("cover-art-09-delete-question"));
    click(button(QStringLiteral("Cancel")));
    // The first dialog must be gone before the second press, or the next wait would be met by the
    // old one.
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(screen->historyEntries().size(), 6u);
    EXPECT_EQ(serverHistory().size(), 6u);
    // The tile found earlier is used again: a cancelled question leaves the list, and so its
    // tiles, as they were.
    pressKey(doomedTile->deleteButton());
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Delete")));
    ASSERT_TRUE(spinUntil([&] { return screen->historyEntries().size() == 5u; }));
    EXPECT_EQ(serverHistory().size(), 5u);
    // The count alone would also fit if another entry had been deleted, so the id is looked for
    // too.
    EXPECT_TRUE(std::ranges::none_of(serverHistory(), [&](const CoverArtGeneratorHistory &each) { return each.id == doomed.id; }));
    EXPECT_EQ(screen->historyPanel()->tiles().size(), 5u);
}

// Where the wide layout has controls and output side by side, a narrow one switches between them.
// The test goes from controls to result, back and forth once, then through the history and back to
// the result.
TEST_F(CoverArtTest, ANarrowWindowShowsOneViewAtATime)
{
    // Resized before the screen is created, so it has the narrow width from its first layout.
    window.resize(480, 780);
    CoverArtGeneratorScreen *screen = openCoverArt();
    ASSERT_TRUE(spinUntil([&] { return screen->isNarrow(); }));
    waitForBooks(screen, 1);
    EXPECT_TRUE(in<QWidget>(screen, "coverArtControls")->isVisible());
    EXPECT_FALSE(in<QWidget>(screen, "coverArtOutput")->isVisible());
    EXPECT_FALSE(in<QPushButton>(screen, "viewResult")->isVisible()) << "no result yet";
    answerPicture(kFront);
    generate(screen);
    EXPECT_FALSE(screen->areControlsShown()) << "the result takes the controls' place";
    EXPECT_FALSE(in<QWidget>(screen, "coverArtControls")->isVisible());
    EXPECT_TRUE(in<QWidget>(screen, "coverArtOutput")->isVisible());
    EXPECT_FALSE(in<QPushButton>(screen, "headerSetCover")->isVisible()) << "no set-as-cover button on a narrow window";
    EXPECT_TRUE(in<QToolButton>(screen, "configureIcon")->isVisible());
    shootWindow(QStringLiteral("cover-art-10-narrow-result"));
    pressKey(in<QToolButton>(screen, "configureIcon"));
    EXPECT_TRUE(in<QWidget>(screen, "coverArtControls")->isVisible());
    pressKey(in<QPushButton>(screen, "viewResult"));
    EXPECT_TRUE(in<QWidget>(screen, "coverArtOutput")->isVisible());
    pressKey(in<QToolButton>(screen, "historyIcon"));
    ASSERT_TRUE(spinUntil([&] { return !screen->isLoadingHistory(); }));
    EXPECT_EQ(screen->outputPage(), QStringLiteral("coverArtHistory"));
    EXPECT_TRUE(screen->historyPanel()->tiles().front()->restoreButton()->isVisible()) << "always on a narrow window";
    pressKey(screen->historyPanel()->closeButton());
    // Closing the history returns to the page that was there before, here the result and not the
    // empty page.
    EXPECT_EQ(screen->outputPage(), QStringLiteral("coverArtResult"));
}

// Guards against controls that reach past the sides of their pane when large words, the rows of a
// chosen book and a vertical scroll bar come together.
TEST_F(CoverArtTest, AtTheLargerScaleWithABookChosenTheControlsStandInsideTheirPane)
{
    // As the shell applies a scale: sizes read it, the text scaler grows the words.
    finish(uiScaleProvider.notifier(*container).setScale(UiScale::larger));
    // A local object, so it is gone before the fixture's window that it works on.
    TextScaler scaler(&window);
    scaler.setFactor(uiScaleFactor(UiScale::larger));
    window.resize(1280, 800);
    CoverArtGeneratorScreen *screen = openCoverArt();
    waitForBooks(screen, 1);
    screen->bookBox()->setFocus();
    QTest::keyClick(screen->bookBox(), Qt::Key_Down);
    ASSERT_TRUE(screen->selectedBook());
    ASSERT_TRUE(screen->backCoverCheck()->isVisible());
    // The book's rows make the controls taller than the window: the pane's scroll bar takes its room.
    auto *pane = in<QScrollArea>(screen, "coverArtControls");
    // The scroll bar takes width from the viewport, so the sides can be checked only once it is
    // showing; measured earlier, the controls would have more room than they end up with.
    ASSERT_TRUE(spinUntil([&] { return pane->verticalScrollBar()->isVisible(); }));
    // An empty list means no widget reaches past the left or right side. A failure prints the
    // widgets concerned.
    EXPECT_EQ(widgetsPastSides(*pane->viewport()), QStringList());
    pane->ensureWidgetVisible(screen->backCoverCheck());
    shootWindow(QStringLiteral("cover-art-11-larger-with-a-book"));
}

// Reuses the fixture with a palette id as the parameter, so the same checks run once for each
// built-in palette.
class CoverArtContrast : public CoverArtTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CoverArtContrast, TheControlsTextsReadOnThePane)
{
    // Applied before the screen is created and held in a named variable, so the palette is in
    // force for the whole test.
    const AppPaletteScope themed(*container, BrevadinePalette::byId(QString::fromStdString(GetParam())));
    window.resize(1280, 800);
    CoverArtGeneratorScreen *screen = openCoverArt();
    waitForBooks(screen, 1);
    // Choosing a book adds its rows to the controls, so their texts are checked as well.
    screen->bookBox()->setFocus();
    QTest::keyClick(screen->bookBox(), Qt::Key_Down);
    ASSERT_TRUE(screen->backCoverCheck()->isVisible());
    auto *pane = in<QScrollArea>(screen, "coverArtControls");
    EXPECT_EQ(unreadableTexts(*pane->widget()), QStringList()) << "the top of the controls";
    pane->ensureWidgetVisible(screen->generateButton());
    // Checked again at the other end of the scroll range, so the texts near the generate button
    // are also measured while in view.
    EXPECT_EQ(unreadableTexts(*pane->widget()), QStringList()) << "scrolled to the foot";
}

// The palette id itself becomes the test's name. GoogleTest accepts only letters, digits and
// underscores there and needs the names to differ, which a new palette id has to respect.
INSTANTIATE_TEST_SUITE_P(BuiltIns, CoverArtContrast, ::testing::ValuesIn(builtInPaletteIdList()),
                         [](const auto &info) { return info.param; });

// Leaves the tool while a picture is still being made. The screen is destroyed, yet the request
// runs to its end on the server, and the late answer must not touch the screen that is gone.
TEST_F(CoverArtTest, LeavingDuringAGenerationChangesNothingAfterwards)
{
    CoverArtGeneratorScreen *screen = openCoverArt();
    answerPicture(kFront, std::chrono::milliseconds(800));
    pressKey(screen->generateButton());
    ASSERT_TRUE(spinUntil([&] { return screen->isGenerating(); }));
    // Becomes null when the screen is deleted, so the wait below checks real destruction and not
    // just hiding. The plain pointer must not be used after that.
    QPointer<CoverArtGeneratorScreen> watched(screen);
    pressKey(screen->backButton());
    ASSERT_TRUE(spinUntil([&] { return watched.isNull(); }));
    // The entry appears after the screen has gone, which shows that leaving did not stop the
    // generation.
    ASSERT_TRUE(spinUntil([&] { return serverHistory().size() == 1u; }));
    EXPECT_EQ(tools->openTool(), QString());
}


// Checks two things about a picture of extreme shape: the memory needed to show it depends on the
// box and not on the full scaled picture, and the part shown is its middle.
TEST_F(CoverArtTest, AThinStripOfAPictureFillsEachSideWithItsMiddleWithinTheMemoryOfTheBox)
{
    CoverArtGeneratorScreen *screen = openCoverArt();
    pressKey(screen->backCoverCheck());
    const QByteArray strip = stripPng(400);
    answerPicture(strip);
    answerPicture(strip);
    generate(screen);
    ASSERT_TRUE(in<QWidget>(screen, "dualLayout")->isVisible());

    // A square box takes each side's picture again; covering it with the whole strip would need
    // 400 times the strip's width.
    resident_memory::restartPeak();
    // Read directly after the peak was restarted, so memory used by earlier steps or tests does
    // not hide the growth measured here.
    const qint64 before = resident_memory::peakKb();
    ASSERT_GT(before, 0) << "no resident high-water mark to read";
    pressKey(screen->chip(QStringLiteral("Image Format"), QStringLiteral("Square")));
    // Stands between the change of format and the second reading, so the memory needed to draw the
    // new shape is counted.
    shootWindow(QStringLiteral("cover-art-11-thin-strips"));
    // The limit is 96 MB, in kB. With a box of 300 by 300, the whole strip scaled to the box's
    // height would be 120000 by 300 pixels, which at four bytes each is about 140625 kB for one
    // side alone.
    EXPECT_LT(resident_memory::peakKb() - before, 96 * 1024) << "kB more at the peak";

    for (const char *name : {"dualFront", "dualBack"}) {
        auto *frame = in<CoverPictureFrame>(screen, name);
        const QRect box = frame->pictureBox();
        ASSERT_GT(box.width(), 100) << name;
        EXPECT_NEAR(double(box.width()) / box.height(), 1.0, 0.02) << name;
        const QImage shown = frame->grab().toImage();
        // A square cut from a strip one pixel high is one column wide, near column 200 and so
        // inside the green third. The centre and two points near opposite corners must then all be
        // green; a picture fitted into the box instead of filling it would leave the corners in
        // another colour.
        for (const QPoint at : {box.center(), box.topLeft() + QPoint(16, 16), box.bottomRight() - QPoint(16, 16)})
            EXPECT_EQ(shown.pixelColor(at), QColor(Qt::green)) << name << " at " << at.x() << "," << at.y();
    }
}

} // namespace
} // namespace brevadine::app::testing
