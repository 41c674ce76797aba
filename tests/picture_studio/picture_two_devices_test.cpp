// tests/picture_studio/picture_two_devices_test.cpp: one author on two devices, the desk and the
// laptop, each with its own cache, session and workspace against one local server, the same
// picture book open on both. Each device adds a text block and types its story words; the second
// save is refused as changed elsewhere, and whichever answer the author gives, both blocks and all
// their words end up on the screen and on the server. Where both devices reword the same block,
// both wordings survive either answer. Pictures go to build/screenshots/.
#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/picture_studio/loaded_picture_book_studio.h"
#include "app/picture_studio/selection_inspector.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "picture_books/picture_book_editing.h"
#include "tests/workspace/device_window.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

const QString kConflictQuestion =
    u"This book was saved elsewhere, on another device or by another editor. Both versions are merged; where "
    "both changed one item, choose whose stays. The other's words are kept beside it."_s;

// One device's picture-book tab, driven as the author drives it.
struct PictureBookOnDevice
{
    DeviceWindow &device;
    QString tabId;

    LoadedPictureBookStudio *studio() const
    {
        WorkspaceTabContent *content = device.area ? device.area->content(tabId) : nullptr;
        return content ? content->findChild<LoadedPictureBookStudio *>() : nullptr;
    }
    void press(QWidget *at) const
    {
        QApplication::setActiveWindow(device.window.get());
        at->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(at, Qt::Key_Space);
        QApplication::processEvents();
    }
    // "Add text" on the toolbar, then the story words typed over the new block's.
    void addText(const QString &words) const
    {
        studio()->rightToolbar()->choose(u"selection"_s);
        QApplication::processEvents();
        press(studio()->toolButton(u"addTextButton"_s));
        retype(words);
    }
    void retype(const QString &words) const
    {
        studio()->rightToolbar()->choose(u"selection"_s);
        QApplication::processEvents();
        QPlainTextEdit *story = studio()->inspector()->storyText();
        ASSERT_NE(story, nullptr);
        QApplication::setActiveWindow(device.window.get());
        story->setFocus(Qt::OtherFocusReason);
        story->selectAll();
        QTest::keyClicks(story, words);
    }
    bool saved() const { return spinUntil([&] { return !studio()->isDirty() && !studio()->isSaving(); }); }
    BrevadineDialog *dialog() const
    {
        for (BrevadineDialog *shown : device.window->findChildren<BrevadineDialog *>())
            if (shown->isVisible() && shown->isShown())
                return shown;
        return nullptr;
    }
    // "Resolve" on the toolbar, then the answer, each pressed from the keyboard.
    void resolveWith(const QString &answer, const QString &shot) const
    {
        ASSERT_EQ(studio()->saveButton()->text(), u"Resolve"_s);
        press(studio()->saveButton());
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
        EXPECT_EQ(dialog()->findChild<QLabel *>(u"resolveConflictMessage"_s)->text(), kConflictQuestion);
        picture(shot);
        DialogButton *chosen = nullptr;
        for (DialogButton *each : dialog()->findChildren<DialogButton *>())
            if (each->text() == answer)
                chosen = each;
        ASSERT_NE(chosen, nullptr) << answer.toStdString();
        press(chosen);
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    }
    const PictureBookPage &page() const { return studio()->spreads().front().pages->front(); }
    // Every text block's words on the tab's first page, bottom layer first.
    QStringList words() const { return wordsOf(page()); }
    static QStringList wordsOf(const PictureBookPage &page)
    {
        QStringList texts;
        for (const PictureBookPageElement &element : picture_books::sortedByLayer(page.elements.value_or(picture_books::Elements())))
            if (element.type == QLatin1String(picture_books::kTextType))
                texts << picture_books::storyTextOf(element.payloadJson);
        return texts;
    }
    void picture(const QString &name) const
    {
        QApplication::processEvents();
        QPixmap shot = device.window->grab();
        if (BrevadineDialog *over = dialog()) {
            QPainter painter(&shot);
            painter.drawPixmap(device.window->mapFromGlobal(over->mapToGlobal(QPoint(0, 0))), over->grab());
        }
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(u"."_s);
        EXPECT_TRUE(shot.save(folder.filePath(name + u".png"_s)));
    }
};

class PictureBookOnTwoDevices : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        projectId = serverTree()->id;
        laptopSession = logIn(u"ada@example.org"_s);
    }
    // After the books are stored: a device that is running while a book is made and laid out
    // elsewhere may open it before its pages reach it.
    void startDevices()
    {
        desk = std::make_unique<DeviceWindow>(*author, projectId);
        laptop = std::make_unique<DeviceWindow>(*laptopSession, projectId);
    }
    void TearDown() override
    {
        laptop.reset();
        desk.reset();
        DeviceFixture::TearDown();
    }

    // A picture book of one page holding the elements given, as stored on the server.
    Uuid storedBook(const QString &title, std::vector<PictureBookPageElement> elements = {})
    {
        const PictureBookDocument made = finish(author->client->pictureBook.createDocument(
            PictureBookDocument{.projectId = projectId, .title = title, .trimWidthPt = 576, .trimHeightPt = 720}));
        PictureBookSpread spread{.documentId = made.id, .sortOrder = 0, .layout = u"single"_s};
        PictureBookPage page{.spreadId = spread.id, .sortOrder = 0};
        for (PictureBookPageElement &element : elements)
            element.pageId = page.id;
        page.elements = RecordList<PictureBookPageElement>(std::move(elements));
        spread.pages = RecordList<PictureBookPage>{page};
        finish(author->client->pictureBook.saveDocumentLayout(made, RecordList<PictureBookSpread>{spread}));
        titles[made.id.toString()] = title;
        return made.id;
    }
    PictureBookOnDevice open(DeviceWindow &device, const Uuid &bookId)
    {
        const WorkspaceTab tab(WorkspaceTabKind::pictureBook, bookId.toString(), titles[bookId.toString()]);
        PictureBookOnDevice book{device, tab.id()};
        EXPECT_TRUE(spinUntil([&] { return device.workspace->projectId() && !device.workspace->isRestoring(); }));
        device.workspace->openTab(tab);
        EXPECT_TRUE(spinUntil([&] { return book.studio() && book.studio()->isVisible() && !book.studio()->spreads().empty(); }))
            << "no studio";
        return book;
    }
    QStringList storedWords(const Uuid &bookId)
    {
        const RecordList<PictureBookSpread> spreads = finish(author->client->pictureBook.getSpreads(bookId));
        return PictureBookOnDevice::wordsOf(spreads.front().pages->front());
    }

    Uuid projectId;
    std::unique_ptr<server::testing::SignedInAuthor> laptopSession;
    std::unique_ptr<DeviceWindow> desk;
    std::unique_ptr<DeviceWindow> laptop;
    QHash<QString, QString> titles;
};

TEST_F(PictureBookOnTwoDevices, StoryTextTypedOnEachDeviceIsAllKeptWhicheverWayTheAuthorAnswers)
{
    const Uuid bookId = storedBook(u"Moon Boat"_s);
    startDevices();
    const PictureBookOnDevice onDesk = open(*desk, bookId);
    const PictureBookOnDevice onLaptop = open(*laptop, bookId);

    // The desk adds a text block, types its words and saves them.
    onDesk.addText(u"The moon rose over the desk"_s);
    ASSERT_TRUE(onDesk.saved());
    onDesk.picture(u"picture_two_devices_desk_text"_s);

    // The laptop, opened on the version before it, adds its own block: its save is refused.
    onLaptop.addText(u"Meanwhile the laptop sailed"_s);
    ASSERT_TRUE(spinUntil([&] { return onLaptop.studio()->hasConflict(); }));
    EXPECT_EQ(onLaptop.studio()->statusText(), u"This book changed elsewhere. Resolve to merge the two versions before saving."_s);
    onLaptop.picture(u"picture_two_devices_laptop_conflict"_s);

    // "Keep my changes": the desk's block comes in under the laptop's, both on screen and stored.
    onLaptop.resolveWith(u"Keep my changes"_s, u"picture_two_devices_laptop_question"_s);
    ASSERT_TRUE(onLaptop.saved());
    EXPECT_FALSE(onLaptop.studio()->hasConflict());
    const QStringList both{u"The moon rose over the desk"_s, u"Meanwhile the laptop sailed"_s};
    EXPECT_EQ(onLaptop.words(), both);
    EXPECT_EQ(storedWords(bookId), both);
    // Both blocks started where every new block starts: the one added here stepped aside.
    const RecordList<PictureBookPageElement> &placed = *onLaptop.page().elements;
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_NE(placed[0].geometryJson, placed[1].geometryJson);
    onLaptop.picture(u"picture_two_devices_laptop_merged"_s);

    // The desk, now behind, adds another block; "Reload latest" keeps it too.
    onDesk.addText(u"And the stars came out"_s);
    ASSERT_TRUE(spinUntil([&] { return onDesk.studio()->hasConflict(); }));
    onDesk.resolveWith(u"Reload latest"_s, u"picture_two_devices_desk_question"_s);
    ASSERT_TRUE(onDesk.saved());
    const QStringList all{u"The moon rose over the desk"_s, u"Meanwhile the laptop sailed"_s, u"And the stars came out"_s};
    EXPECT_EQ(onDesk.words(), all);
    EXPECT_EQ(storedWords(bookId), all);
    onDesk.picture(u"picture_two_devices_desk_merged"_s);
}

TEST_F(PictureBookOnTwoDevices, ABlockRewordedOnBothDevicesKeepsBothWordingsWhicheverWayTheAuthorAnswers)
{
    const struct
    {
        QString answer;
        QString inTheBlock;   // the wording that stays in the block; the other is in a copy
        QString notice;
        QString shot;
    } answers[] = {
        {u"Keep my changes"_s, u"Row home, says the laptop"_s,
         u"Merged with the version saved elsewhere. Where both changed an item, yours was kept; the other's words are in a copy beside it."_s,
         u"picture_two_devices_reworded_kept"_s},
        {u"Reload latest"_s, u"Row home, says the desk"_s,
         u"Merged with the version saved elsewhere. Where both changed an item, the latest was kept; your words are in a copy beside it."_s,
         u"picture_two_devices_reworded_reloaded"_s},
    };
    std::vector<std::pair<Uuid, Uuid>> books;   // each answer's book and its one block
    for (const auto &each : answers) {
        const PictureBookPageElement block = *picture_books::PictureBookEditing::setPlainText(
            picture_books::PictureBookEditing::newTextElement(Uuid::random(), Uuid::random(), 0, Timestamp::now()), u"Row home"_s);
        books.emplace_back(storedBook(each.shot, {block}), block.id);
    }
    startDevices();
    for (size_t n = 0; n < std::size(answers); ++n) {
        const auto &each = answers[n];
        SCOPED_TRACE(each.answer.toStdString());
        const auto &[bookId, blockId] = books[n];
        const PictureBookOnDevice onDesk = open(*desk, bookId);
        const PictureBookOnDevice onLaptop = open(*laptop, bookId);

        onDesk.studio()->selectElement(blockId);
        onDesk.retype(u"Row home, says the desk"_s);
        ASSERT_TRUE(onDesk.saved());
        onLaptop.studio()->selectElement(blockId);
        onLaptop.retype(u"Row home, says the laptop"_s);
        ASSERT_TRUE(spinUntil([&] { return onLaptop.studio()->hasConflict(); }));

        onLaptop.resolveWith(each.answer, each.shot + u"_question"_s);
        ASSERT_TRUE(spinUntil([&] { return SnackBar::current(onLaptop.studio()) != nullptr; }));
        EXPECT_EQ(SnackBar::current(onLaptop.studio())->text(), each.notice);
        ASSERT_TRUE(onLaptop.saved());
        onLaptop.picture(each.shot);

        const RecordList<PictureBookPageElement> &elements = *onLaptop.page().elements;
        const auto stays = std::ranges::find(elements, blockId, &PictureBookPageElement::id);
        ASSERT_NE(stays, elements.end());
        EXPECT_EQ(picture_books::storyTextOf(stays->payloadJson), each.inTheBlock);
        QStringList stored = storedWords(bookId);
        stored.sort();
        EXPECT_EQ(stored, (QStringList{u"Row home, says the desk"_s, u"Row home, says the laptop"_s}));
    }
}

} // namespace
} // namespace brevadine::app::testing
