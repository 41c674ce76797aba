// tests/manuscript/writing_panel_host.cpp
#include "tests/manuscript/writing_panel_host.h"

namespace brevadine::app::testing {

// Builds a fresh window for each call. `adjust` runs after the defaults are filled in and before
// they are moved into the editor, so a test can replace any of them.
void WritingPanelHost::openHost(std::optional<Uuid> scene,
                                const std::function<void(DocumentEditorServices &, DocumentEditorInputs &)> &adjust)
{
    host = std::make_unique<QWidget>();
    QPalette dark = host->palette();
    dark.setColor(QPalette::Window, QColor(0xFF10111B));
    host->setPalette(dark);
    auto *row = new QHBoxLayout(host.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    DocumentEditorServices services{.container = container.get(), .clipboard = clipboard, .clock = &editorClock};
    DocumentEditorInputs inputs{.sceneId = scene, .chapter = chapter, .tabId = QStringLiteral("chapter-tab")};
    if (adjust)
        adjust(services, inputs);
    // The window owns the editor and the toolbar as their parent; the members only point at them.
    editor = new DocumentEditor(std::move(services), std::move(inputs), host.get());
    // The toolbar reaches the editor through `ref`, which is built on this key, so the state is
    // attached before the toolbar is made.
    key->attach(&editor->state());
    row->addWidget(editor, 1);
    WritingToolbarInputs toolbarInputs;
    // The toolbar always gets a scene: with none given it works on the first one.
    toolbarInputs.sceneId = scene ? scene : std::optional<Uuid>(scenes[0]);
    toolbarInputs.chapter = chapter;
    toolbarInputs.editorRef = ref;
    toolbarInputs.openWorldNodeRequest = &worldNodeRequest;
    toolbar = new WritingRightToolbar(*container, std::move(toolbarInputs), false, host.get());
    row->addWidget(toolbar);
    host->resize(1280, 820);
    host->show();
    // Keyboard focus goes to widgets of the active window, and `press` and `typeInto` rely on it.
    QApplication::setActiveWindow(host.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    ASSERT_TRUE(allLoaded(editor->state()));
}

// Changes only the scene in a copy of the toolbar's inputs; the editor stays as it is.
void WritingPanelHost::showScene(const Uuid &scene)
{
    WritingToolbarInputs inputs = toolbar->inputs();
    inputs.sceneId = scene;
    toolbar->setInputs(std::move(inputs));
}

void WritingPanelHost::press(QWidget *target, Qt::Key key)
{
    ASSERT_NE(target, nullptr);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, key);
}

void WritingPanelHost::typeInto(QWidget *field, const QString &text)
{
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, text);
}

void WritingPanelHost::screenshot(const QString &name)
{
    protocol::testing::settle();
    ASSERT_TRUE(spinUntil([&] { return !toolbar->panelBox()->isAnimating(); })) << "the panel never stopped moving";
    // This is real time, not `editorClock`, because these animations are not covered by the panel
    // check above.
    QTest::qWait(320);   // the card and fade animations end
    const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    dir.mkpath(QStringLiteral("."));
    EXPECT_TRUE(host->grab().save(dir.filePath(name + QStringLiteral(".png"))));
}

} // namespace brevadine::app::testing
