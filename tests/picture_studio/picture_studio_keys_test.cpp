// tests/picture_studio/picture_studio_keys_test.cpp: the picture-book studio's undo, redo and
// delete keys pressed on the canvas, offscreen against the local server; the story text being
// typed keeps those keys for its own words.
#include "tests/picture_studio/picture_studio_fixture.h"

#include "app/dialogs/brevadine_dialog.h"
#include "app/writing_panels/editor_right_toolbar.h"
#include "picture_books/picture_book_layout.h"

#include <QPlainTextEdit>

namespace brevadine::app::testing {
namespace {

class PictureStudioKeys : public PictureStudio
{
protected:
    LoadedPictureBookStudio &opened()
    {
        LoadedPictureBookStudio &s = openStudio(makeBook(QStringLiteral("Owl Night"), {spreadOf(0, 1)}).id);
        window.activateWindow();   // shortcuts answer in the active window only
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return s;
    }
    void key(QWidget *at, int key, Qt::KeyboardModifiers modifiers = {})
    {
        // A closed question gives the window back its activation, as a window manager does.
        QApplication::setActiveWindow(&window);
        at->setFocus();
        QTest::keyClick(at, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    size_t elements() { return loaded().selectedPage()->elements.value_or(picture_books::Elements()).size(); }
};

TEST_F(PictureStudioKeys, CtrlZAndItsRedoKeysStepThroughTheCanvasHistory)
{
    LoadedPictureBookStudio &s = opened();
    press("addTextButton");
    press("addTextButton");
    ASSERT_EQ(elements(), 2u);

    key(s.canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(elements(), 1u);
    key(s.canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(elements(), 0u);
    key(s.canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(elements(), 1u);
    key(s.canvas(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(elements(), 2u);
    shot(QStringLiteral("picture_studio_keys_redone"));
}

TEST_F(PictureStudioKeys, DeleteAsksAboutTheSelectedElementAndRemovesItOnlyWhenTold)
{
    LoadedPictureBookStudio &s = opened();
    press("addTextButton");
    ASSERT_NE(s.selectedElement(), nullptr);

    key(s.canvas(), Qt::Key_Delete);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog()->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("Delete page element?"));
    shot(QStringLiteral("picture_studio_keys_delete_question"));
    click(button(QStringLiteral("Cancel")));
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(elements(), 1u);

    key(s.canvas(), Qt::Key_Backspace);
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    click(button(QStringLiteral("Delete")));
    EXPECT_TRUE(spinUntil([&] { return elements() == 0u; }));
    // With nothing selected the key asks nothing.
    key(s.canvas(), Qt::Key_Delete);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(PictureStudioKeys, TheStoryTextBeingTypedKeepsItsUndoAndDeleteKeys)
{
    LoadedPictureBookStudio &s = opened();
    s.rightToolbar()->choose(QStringLiteral("selection"));
    press("addTextButton");
    QPlainTextEdit *story = s.inspector()->storyText();
    story->setFocus();
    story->selectAll();
    QTest::keyClicks(story, QStringLiteral("Owl waits"));
    key(story, Qt::Key_Backspace);
    EXPECT_EQ(picture_books::storyTextOf(s.selectedElement()->payloadJson), QStringLiteral("Owl wait"));
    EXPECT_EQ(dialog(), nullptr);   // no question about deleting the text block
    key(story, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(elements(), 1u);   // the field's own undo, not the studio's
}

} // namespace
} // namespace brevadine::app::testing
