// tests/comic_studio/comic_two_devices_test.cpp: one author on two devices, the desk and the
// laptop, each with its own cache, session and workspace against one local server, the same comic
// page open on both. Each device places a different item and letters it from the keyboard; the
// second save is refused as changed elsewhere, and whichever answer the author gives, both items
// and all their words end up on the screen and on the server. Where both devices reword the same
// balloon, both wordings survive either answer. Pictures go to build/screenshots/.
#include "app/comic_studio/comic_book_studio.h"
#include "app/comic_studio/comic_canvas.h"
#include "app/components/snack_bar.h"
#include "app/dialogs/brevadine_dialog.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "comic_books/comic_element_data.h"
#include "tests/workspace/device_window.h"

#include <QPlainTextEdit>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;
using comic_books::ComicElementData;

const QString kPanelGeometry = uR"({"x":0.05,"y":0.05,"width":0.9,"height":0.6,"rotationDegrees":0.0})"_s;

// One device's comic tab, driven as the author drives it.
struct ComicOnDevice
{
    DeviceWindow &device;
    QString tabId;

    LoadedComicBookStudio *studio() const
    {
        WorkspaceTabContent *content = device.area ? device.area->content(tabId) : nullptr;
        return content ? content->findChild<LoadedComicBookStudio *>() : nullptr;
    }
    ComicStudioState &state() const { return studio()->state(); }
    template<typename W = QAbstractButton>
    W *named(const char *name) const
    {
        W *found = studio()->findChild<W *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void press(QWidget *at, Qt::Key key = Qt::Key_Space) const
    {
        QApplication::setActiveWindow(device.window.get());
        at->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(at, key);
        QApplication::processEvents();
    }
    // The element placed from the lettering panel's button, then its words typed in the
    // selection panel's text field.
    void letter(const char *insertButton, const QString &words) const
    {
        studio()->rightToolbar()->choose(u"lettering"_s);
        QApplication::processEvents();
        press(named(insertButton));
        retype(words);
    }
    void retype(const QString &words) const
    {
        studio()->rightToolbar()->choose(u"selection"_s);
        QApplication::processEvents();
        QPlainTextEdit *text = nullptr;
        for (QPlainTextEdit *each : studio()->findChildren<QPlainTextEdit *>())
            if (each->accessibleName() == u"Text"_s && each->isVisible())
                text = each;
        ASSERT_NE(text, nullptr);
        QApplication::setActiveWindow(device.window.get());
        text->setFocus(Qt::OtherFocusReason);
        text->selectAll();
        QTest::keyClicks(text, words);
    }
    bool saved() const
    {
        return spinUntil([&] { return !state().isDirty() && !state().isSaving() && !state().autosave().isSaving(); });
    }
    BrevadineDialog *dialog() const
    {
        for (BrevadineDialog *shown : device.window->findChildren<BrevadineDialog *>())
            if (shown->isVisible() && shown->isShown())
                return shown;
        return nullptr;
    }
    // "Resolve" on the banner, then the answer, each pressed from the keyboard.
    void resolveWith(const QString &answer, const QString &shot) const
    {
        press(named<QPushButton>("comicMessageButton"));
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
        EXPECT_EQ(dialog()->findChild<QLabel *>(u"comicConflictMessage"_s)->text(),
                  u"This comic was saved elsewhere, on another device or by another editor. Both versions are merged; where "
                  "both changed one item, choose whose stays. The other's words are kept beside it."_s);
        picture(shot);
        DialogButton *chosen = nullptr;
        for (DialogButton *each : dialog()->findChildren<DialogButton *>())
            if (each->text() == answer)
                chosen = each;
        ASSERT_NE(chosen, nullptr) << answer.toStdString();
        press(chosen);
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    }
    // Every element's words on the tab's page, in reading order.
    QStringList words() const
    {
        std::vector<ComicElement> elements(state().currentPage()->elements->begin(), state().currentPage()->elements->end());
        std::ranges::stable_sort(elements, {}, &ComicElement::readingOrder);
        QStringList texts;
        for (const ComicElement &element : elements)
            texts << ComicElementData::fromRecord(element).text.value_or(QString());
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

class ComicOnTwoDevices : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        projectId = serverTree()->id;
        laptopSession = logIn(u"ada@example.org"_s);
        desk = std::make_unique<DeviceWindow>(*author, projectId);
        laptop = std::make_unique<DeviceWindow>(*laptopSession, projectId);
    }
    void TearDown() override
    {
        laptop.reset();
        desk.reset();
        DeviceFixture::TearDown();
    }

    // A comic of one page holding one panel and the elements given, as stored on the server.
    Uuid storedComic(const QString &title, std::vector<ComicElement> elements = {})
    {
        const ComicBookDocument made = finish(author->client->comicBook.createDocument(
            ComicBookDocument{.projectId = projectId, .title = title, .trimWidthPt = 480, .trimHeightPt = 720}));
        ComicBookSpread spread{.documentId = made.id, .sortOrder = 0, .layout = u"single"_s};
        ComicBookPage page{.spreadId = spread.id, .sortOrder = 0};
        const ComicPanel panel{.pageId = page.id, .sortOrder = 0, .readingOrder = 0, .geometryJson = kPanelGeometry, .styleJson = u"{}"_s};
        for (ComicElement &element : elements) {
            element.pageId = page.id;
            element.panelId = panel.id;
        }
        page.panels = RecordList<ComicPanel>{panel};
        page.elements = RecordList<ComicElement>(std::move(elements));
        spread.pages = RecordList<ComicBookPage>{page};
        finish(author->client->comicBook.saveDocumentLayout(made, RecordList<ComicBookSpread>{spread}));
        titles[made.id.toString()] = title;
        return made.id;
    }
    ComicOnDevice open(DeviceWindow &device, const Uuid &comicId)
    {
        const WorkspaceTab tab(WorkspaceTabKind::comicBook, comicId.toString(), titles[comicId.toString()]);
        ComicOnDevice comic{device, tab.id()};
        EXPECT_TRUE(spinUntil([&] { return device.workspace->projectId() && !device.workspace->isRestoring(); }));
        device.workspace->openTab(tab);
        EXPECT_TRUE(spinUntil([&] { return comic.studio() && comic.studio()->isVisible(); })) << "no studio";
        return comic;
    }
    // Every element's words on the server's page, in reading order.
    QStringList storedWords(const Uuid &comicId)
    {
        const RecordList<ComicBookSpread> spreads = finish(author->client->comicBook.getSpreads(comicId));
        std::vector<ComicElement> elements(spreads.front().pages->front().elements->begin(), spreads.front().pages->front().elements->end());
        std::ranges::stable_sort(elements, {}, &ComicElement::readingOrder);
        QStringList texts;
        for (const ComicElement &element : elements)
            texts << ComicElementData::fromRecord(element).text.value_or(QString());
        return texts;
    }

    Uuid projectId;
    std::unique_ptr<server::testing::SignedInAuthor> laptopSession;
    std::unique_ptr<DeviceWindow> desk;
    std::unique_ptr<DeviceWindow> laptop;
    QHash<QString, QString> titles;
};

TEST_F(ComicOnTwoDevices, ItemsPlacedOnEachDeviceAreAllKeptWhicheverWayTheAuthorAnswers)
{
    const Uuid comicId = storedComic(u"Harbour Lights"_s);
    const ComicOnDevice onDesk = open(*desk, comicId);
    const ComicOnDevice onLaptop = open(*laptop, comicId);

    // The desk letters a balloon in the panel and saves it.
    onDesk.state().selectPanel(onDesk.state().currentPage()->panels->front().id);
    onDesk.letter("comicInsertBalloonButton", u"Ahoy from the desk"_s);
    ASSERT_TRUE(onDesk.saved());
    onDesk.picture(u"comic_two_devices_desk_balloon"_s);

    // The laptop, opened on the version before it, places a caption in the panel: its save is refused.
    onLaptop.state().selectPanel(onLaptop.state().currentPage()->panels->front().id);
    onLaptop.letter("comicInsertCaptionButton", u"Meanwhile, on the laptop"_s);
    ASSERT_TRUE(spinUntil([&] { return onLaptop.state().autosave().hasConflict(); }));
    EXPECT_EQ(onLaptop.named<QLabel>("comicMessageText")->text(), ComicStudioState::kConflictMessage);
    onLaptop.picture(u"comic_two_devices_laptop_conflict"_s);

    // "Keep my changes": the desk's balloon comes in beside the laptop's caption, and reads first
    // as it was stored first.
    onLaptop.resolveWith(u"Keep my changes"_s, u"comic_two_devices_laptop_question"_s);
    ASSERT_TRUE(onLaptop.saved());
    EXPECT_FALSE(onLaptop.state().autosave().hasConflict());
    const QStringList both{u"Ahoy from the desk"_s, u"Meanwhile, on the laptop"_s};
    EXPECT_EQ(onLaptop.words(), both);
    EXPECT_EQ(storedWords(comicId), both);
    const RecordList<ComicElement> &placed = *onLaptop.state().currentPage()->elements;
    const auto balloon = std::ranges::find(placed, u"balloon"_s, &ComicElement::type);
    const auto caption = std::ranges::find(placed, u"caption"_s, &ComicElement::type);
    ASSERT_TRUE(balloon != placed.end() && caption != placed.end());
    EXPECT_EQ(balloon->panelId, onLaptop.state().currentPage()->panels->front().id);   // still in its panel
    // Both were placed where new elements start: the caption placed here stepped aside.
    EXPECT_NE(ComicElementData::fromRecord(*caption).frame.x(), ComicElementData::fromRecord(*balloon).frame.x());
    onLaptop.picture(u"comic_two_devices_laptop_merged"_s);

    // The desk, now behind, adds a sound effect; "Reload latest" keeps it too.
    onDesk.state().selectPanel(onDesk.state().currentPage()->panels->front().id);
    onDesk.letter("comicInsertSoundEffectButton", u"KRAK"_s);
    ASSERT_TRUE(spinUntil([&] { return onDesk.state().autosave().hasConflict(); }));
    onDesk.resolveWith(u"Reload latest"_s, u"comic_two_devices_desk_question"_s);
    ASSERT_TRUE(onDesk.saved());
    const QStringList all{u"Ahoy from the desk"_s, u"Meanwhile, on the laptop"_s, u"KRAK"_s};
    EXPECT_EQ(onDesk.words(), all);
    EXPECT_EQ(storedWords(comicId), all);
    onDesk.picture(u"comic_two_devices_desk_merged"_s);
}

TEST_F(ComicOnTwoDevices, ABalloonRewordedOnBothDevicesKeepsBothWordingsWhicheverWayTheAuthorAnswers)
{
    const struct
    {
        QString answer;
        QString inTheBalloon;   // the wording that stays in the balloon; the other is in a copy
        QString notice;
        QString shot;
    } answers[] = {
        {u"Keep my changes"_s, u"Hold the line, says the laptop"_s,
         u"Merged with the version saved elsewhere. Where both changed an item, yours was kept; the other's words are in a copy beside it."_s,
         u"comic_two_devices_reworded_kept"_s},
        {u"Reload latest"_s, u"Hold the line, says the desk"_s,
         u"Merged with the version saved elsewhere. Where both changed an item, the latest was kept; your words are in a copy beside it."_s,
         u"comic_two_devices_reworded_reloaded"_s},
    };
    for (const auto &each : answers) {
        SCOPED_TRACE(each.answer.toStdString());
        ComicElement balloon{.type = u"balloon"_s, .sortOrder = 0, .readingOrder = 0,
                             .geometryJson = uR"({"x":0.1,"y":0.1,"width":0.4,"height":0.25,"rotationDegrees":0.0})"_s,
                             .payloadJson = uR"({"shape":"speech","text":"Hold the line","tail":{"x":0.5,"y":1.0},"style":{}})"_s};
        const Uuid balloonId = balloon.id;
        const Uuid comicId = storedComic(each.shot, {balloon});
        const ComicOnDevice onDesk = open(*desk, comicId);
        const ComicOnDevice onLaptop = open(*laptop, comicId);

        onDesk.state().selectElement(onDesk.state().currentPage()->elements->front());
        onDesk.retype(u"Hold the line, says the desk"_s);
        ASSERT_TRUE(onDesk.saved());
        onLaptop.state().selectElement(onLaptop.state().currentPage()->elements->front());
        onLaptop.retype(u"Hold the line, says the laptop"_s);
        ASSERT_TRUE(spinUntil([&] { return onLaptop.state().autosave().hasConflict(); }));

        onLaptop.resolveWith(each.answer, each.shot + u"_question"_s);
        ASSERT_TRUE(spinUntil([&] { return SnackBar::current(onLaptop.studio()) != nullptr; }));
        EXPECT_EQ(SnackBar::current(onLaptop.studio())->text(), each.notice);
        ASSERT_TRUE(onLaptop.saved());
        onLaptop.picture(each.shot);

        const auto stays = std::ranges::find(*onLaptop.state().currentPage()->elements, balloonId, &ComicElement::id);
        ASSERT_NE(stays, onLaptop.state().currentPage()->elements->end());
        EXPECT_EQ(ComicElementData::fromRecord(*stays).text, each.inTheBalloon);
        QStringList stored = storedWords(comicId);
        stored.sort();
        EXPECT_EQ(stored, (QStringList{u"Hold the line, says the desk"_s, u"Hold the line, says the laptop"_s}));
    }
}

} // namespace
} // namespace brevadine::app::testing
