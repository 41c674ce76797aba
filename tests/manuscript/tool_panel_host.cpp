// tests/manuscript/tool_panel_host.cpp
#include "tests/manuscript/tool_panel_host.h"

namespace brevadine::app::testing {

// Saving comes first because `view` is a child of `host` and dies with it; a test that never
// called openHost has no view to save.
ToolPanelHost::~ToolPanelHost()
{
    if (view)
        finish(view->state().saveAll());
    host.reset();
    // Runs while the base fixture's members still exist, as they are destroyed only after this
    // body.
    protocol::testing::settle();
}

// A failed ASSERT in here ends this function alone, and the calling test runs on.
void ToolPanelHost::openHost(bool trackChanges)
{
    host = std::make_unique<QWidget>();
    auto *row = new QHBoxLayout(host.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    DocumentEditorServices services{.container = container.get(),
                                    .clipboard = clipboard,
                                    .clock = &editorClock,
                                    .checkSpelling = [](QString) -> QCoro::Task<SpellRanges> { co_return SpellRanges(); }};
    DocumentEditorInputs inputs{.chapter = chapter, .tabId = QStringLiteral("chapter-tab"), .trackChanges = trackChanges};
    view = new DocumentEditor(std::move(services), std::move(inputs), host.get());
    // Must precede showTool, whose panel finds the editor through `ref`, which wraps this key.
    key->attach(&view->state());
    row->addWidget(view, 1);
    frame = new ToolPanel(*container, ToolbarLook::read(*container), host.get());
    // Of the 1200 pixels set below, 320 go to the frame and the stretch gives the editor the other
    // 880.
    frame->setFixedWidth(320);
    row->addWidget(frame);
    host->resize(1200, 760);
    host->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    ASSERT_TRUE(allLoaded(view->state()));
}

void ToolPanelHost::setPenName(const QString &name)
{
    // Starts from the author's own profile each time, so a second call replaces the first name and
    // `author` stays unchanged.
    AuthorProfile profile = author->profile;
    profile.penName = name;
    appContext(*container).authorProfile = profile;
}

QWidget *ToolPanelHost::clickIntoScene(const Uuid &sceneId)
{
    host->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
    richtext::RichRawEditor &raw = view->sceneEditor(sceneId)->rawEditor();
    QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(raw.viewport()->width() - 30, 20));
    // Focus may arrive through the event loop; asking for the focus widget too early could return
    // another one.
    EXPECT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
    return QApplication::focusWidget();
}

void ToolPanelHost::press(QWidget *button, Qt::Key key)
{
    ASSERT_NE(button, nullptr);
    button->setFocus();
    QTest::keyClick(button, key);
}

QString ToolPanelHost::snack(QWidget *within)
{
    const SnackBar *shown = SnackBar::current(within);
    // An empty string also stands for no snack bar.
    return shown ? shown->text() : QString();
}

std::pair<qsizetype, qsizetype> ToolPanelHost::selectionIn(const Uuid &sceneId)
{
    const richtext::TextSelection selection = view->state().controllerFor(sceneId).selection();
    return {selection.start(), selection.end()};
}

} // namespace brevadine::app::testing
