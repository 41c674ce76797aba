// tests/comic_studio/comic_studio_keys_test.cpp: the comic studio's undo, redo and delete keys,
// pressed where an author's focus is (the canvas, a panel's field), offscreen against the local
// server; a text field being typed in keeps those keys for its own words.
#include "tests/comic_studio/comic_studio_fixture.h"

#include "app/dialogs/brevadine_dialog.h"

#include <QPlainTextEdit>

namespace brevadine::app::testing {
namespace {

class ComicStudioKeys : public ComicStudioFixture
{
protected:
    void SetUp() override
    {
        open();
        window.activateWindow();   // shortcuts answer in the active window only
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        click(named("addFirstSpreadButton"));
        ASSERT_TRUE(spinUntil([&] { return canvas()->isVisible(); }));
        state().applyTemplate(comic_books::ComicPanelTemplate::fourGrid);
        ASSERT_EQ(state().currentPage()->panels->size(), 4u);
    }
    void press(QWidget *at, int key, Qt::KeyboardModifiers modifiers = {})
    {
        // A closed question gives the window back its activation, as a window manager does.
        QApplication::setActiveWindow(&window);
        at->setFocus();
        QTest::keyClick(at, Qt::Key(key), modifiers);
        QApplication::processEvents();
    }
    size_t elements() { return state().currentPage()->elements.value_or(RecordList<ComicElement>()).size(); }
    size_t panels() { return state().currentPage()->panels.value_or(RecordList<ComicPanel>()).size(); }
    bool asks(const QString &title)
    {
        return spinUntil([&] { return dialog() != nullptr; }) && dialog()->findChild<QLabel *>(u"dialogTitle"_s) &&
               dialog()->findChild<QLabel *>(u"dialogTitle"_s)->text() == title;
    }
    void answer(const QString &label)
    {
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; })) << label.toStdString();
        click(button(label));
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    }
};

TEST_F(ComicStudioKeys, CtrlZAndItsRedoKeysStepThroughTheCanvasHistory)
{
    state().insertElement(ComicElementType::balloon);
    state().insertElement(ComicElementType::caption);
    ASSERT_EQ(elements(), 2u);

    press(canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(elements(), 1u);
    press(canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(elements(), 0u);
    press(canvas(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(elements(), 1u);
    press(canvas(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(elements(), 2u);
    // From the toolbar's own buttons too, not only the canvas.
    press(named("guidesButton"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(elements(), 1u);
    picture(u"comic_studio_keys_undone"_s);
}

TEST_F(ComicStudioKeys, DeleteRemovesTheSelectedElementThenThePanelEachAfterItsQuestion)
{
    state().insertElement(ComicElementType::balloon);
    ASSERT_TRUE(state().selectedElement());

    press(canvas(), Qt::Key_Delete);
    ASSERT_TRUE(asks(u"Delete comic element?"_s));
    picture(u"comic_studio_keys_delete_question"_s);
    answer(u"Cancel"_s);
    EXPECT_EQ(elements(), 1u);
    press(canvas(), Qt::Key_Backspace);
    answer(u"Delete"_s);
    EXPECT_TRUE(spinUntil([&] { return elements() == 0u; }));

    // Nothing but the panel is selected now: the key asks about the panel.
    ASSERT_TRUE(state().selectedPanel());
    press(canvas(), Qt::Key_Delete);
    ASSERT_TRUE(asks(u"Delete panel?"_s));
    answer(u"Delete"_s);
    EXPECT_TRUE(spinUntil([&] { return panels() == 3u; }));
}

TEST_F(ComicStudioKeys, TheTextFieldBeingTypedInKeepsItsUndoAndDeleteKeys)
{
    state().insertElement(ComicElementType::balloon);
    openPanel(u"selection"_s);
    QPlainTextEdit *text = nullptr;
    for (QPlainTextEdit *each : entry->findChildren<QPlainTextEdit *>())
        if (each->accessibleName() == u"Text"_s && each->isVisible())
            text = each;
    ASSERT_NE(text, nullptr);
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, u"Lights out"_s);
    press(text, Qt::Key_Backspace);
    EXPECT_EQ(ComicElementData::fromRecord(*state().selectedElement()).text, u"Lights ou"_s);
    EXPECT_EQ(dialog(), nullptr);   // no question about deleting the balloon
    press(text, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(elements(), 1u);   // the field's own undo, not the studio's
    EXPECT_EQ(text->toPlainText(), ComicElementData::fromRecord(*state().selectedElement()).text);
}

} // namespace
} // namespace brevadine::app::testing
