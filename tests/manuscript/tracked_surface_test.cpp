// tests/manuscript/tracked_surface_test.cpp: the manuscript's surface with track changes on, as the
// shared-book view shows it to an editor, typed into by keyboard offscreen: words typed, struck
// with Backspace and with Delete, all marked in the pen name and drawn in its colour; accepting
// them all saves the scene. The picture goes to build/screenshots/.
#include "app/components/manuscript/document_editor.h"
#include "app/state/app_context.h"
#include "richtext/editor/rich_editor.h"
#include "tests/manuscript/chapter_on_server.h"

#include <QApplication>
#include <QDir>
#include <QTest>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

class TrackedSurface : public ChapterOnServer
{
protected:
    void openView()
    {
        AuthorProfile profile = author->profile;
        profile.penName = u"Mira"_s;
        appContext(*container).authorProfile = profile;
        DocumentEditorServices services{.container = container.get(),
                                        .clipboard = clipboard,
                                        .clock = &editorClock,
                                        .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
        DocumentEditorInputs inputs{.sceneId = scenes[1], .chapter = chapter, .trackChanges = true};
        view = std::make_unique<DocumentEditor>(std::move(services), std::move(inputs));
        view->resize(900, 420);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        ASSERT_TRUE(allLoaded(view->state()));
    }

    std::unique_ptr<DocumentEditor> view;
};

TEST_F(TrackedSurface, KeysBecomeMarksInThePenNameAndAcceptingSavesThem)
{
    openView();
    richtext::RichRawEditor &raw = view->sceneEditor(scenes[1])->rawEditor();
    QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(raw.viewport()->width() - 30, 30));
    ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(focus, u"Cold "_s);
    QTest::keyClick(focus, Qt::Key_Delete);   // "W" struck, the caret after it
    QTest::keyClick(focus, Qt::Key_Delete);   // then "i"
    QTest::keyClick(focus, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Backspace);   // the full stop struck, the caret before it
    QTest::keyClick(focus, Qt::Key_Backspace);

    EXPECT_EQ(textOf(view->state(), scenes[1]), u"Cold Wind came at noon.\n"_s);
    const QList<TrackedChange> changes = view->state().changeTracking().getTrackedChanges(scenes[1].toQUuid());
    const QList<TrackedChange> expected{{0, 5, true, u"Mira"_s, u"Cold "_s},
                                        {5, 2, false, u"Mira"_s, u"Wi"_s},
                                        {21, 2, false, u"Mira"_s, u"n."_s}};
    EXPECT_EQ(changes, expected);

    QApplication::processEvents();
    const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    folder.mkpath(QStringLiteral("."));
    EXPECT_TRUE(view->grab().save(folder.filePath(u"document_editor_tracked.png"_s)));

    view->state().changeTracking().acceptAllChanges(scenes[1].toQUuid());
    ASSERT_TRUE(spinUntil([&] { return serverText(scenes[1]) == deltaOf(u"Cold nd came at noo"_s); }));   // no pause
    EXPECT_TRUE(spinUntil([&] { return !view->state().hasUnsavedChanges(); }));
}

} // namespace
} // namespace brevadine::app::testing
