// tests/manuscript/writing_panel_host.h: the chapter on the local server shown in a document editor
// with the writing toolbar beside it, in one window offscreen, as the workspace places them; the
// tools are opened from the rail with the keyboard, and the window leaves pictures.
#pragma once

#include "app/components/manuscript/document_editor.h"
#include "app/workspace/toolbar/rail_button.h"
#include "app/workspace/toolbar/tool_panel.h"
#include "app/workspace/toolbar/toolbar_requests.h"
#include "app/workspace/toolbar/width_box.h"
#include "app/workspace/toolbar/writing_right_toolbar.h"
#include "richtext/editor/rich_editor.h"
#include "tests/manuscript/chapter_on_server.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QTest>

namespace brevadine::app::testing {

class WritingPanelHost : public ChapterOnServer
{
protected:
    // The editor checks spelling with the application's own service unless told otherwise.
    void openHost(std::optional<Uuid> scene, const std::function<void(DocumentEditorServices &, DocumentEditorInputs &)> &adjust = {})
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
        editor = new DocumentEditor(std::move(services), std::move(inputs), host.get());
        key->attach(&editor->state());
        row->addWidget(editor, 1);
        WritingToolbarInputs toolbarInputs;
        toolbarInputs.sceneId = scene ? scene : std::optional<Uuid>(scenes[0]);
        toolbarInputs.chapter = chapter;
        toolbarInputs.editorRef = ref;
        toolbarInputs.openWorldNodeRequest = &worldNodeRequest;
        toolbar = new WritingRightToolbar(*container, std::move(toolbarInputs), false, host.get());
        row->addWidget(toolbar);
        host->resize(1280, 820);
        host->show();
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        ASSERT_TRUE(allLoaded(editor->state()));
    }
    // Picks the tool on the rail with Space; the panel that opens is returned once it stands.
    template<typename Panel>
    Panel *openTool(WritingTool tool)
    {
        RailButton *button = toolbar->railButton(tool);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        if (!toolbar->isPanelOpen() || toolbar->activeTool() != tool) {   // the store's first answer may have closed it
            QTest::keyClick(button, Qt::Key_Space);
        }
        Panel *panel = nullptr;
        spinUntil([&] {
            panel = toolbar->toolPanel() ? qobject_cast<Panel *>(toolbar->toolPanel()->panel()) : nullptr;
            return panel && !toolbar->panelBox()->isAnimating();
        });
        return panel;
    }
    // Moves the scene the toolbar works on, as the placing view does when another scene is shown.
    void showScene(const Uuid &scene)
    {
        WritingToolbarInputs inputs = toolbar->inputs();
        inputs.sceneId = scene;
        toolbar->setInputs(std::move(inputs));
    }
    static void press(QWidget *target, Qt::Key key = Qt::Key_Space)
    {
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, key);
    }
    // Text typed into a field from the keyboard, after what it holds.
    static void typeInto(QWidget *field, const QString &text)
    {
        field->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(field, text);
    }
    void screenshot(const QString &name)
    {
        protocol::testing::settle();
        spinUntil([&] { return !toolbar->panelBox()->isAnimating(); });
        QTest::qWait(320);   // the card and fade animations end
        const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        dir.mkpath(QStringLiteral("."));
        EXPECT_TRUE(host->grab().save(dir.filePath(name + QStringLiteral(".png"))));
    }

    std::shared_ptr<DocumentEditorKey> key = std::make_shared<DocumentEditorKey>();
    std::shared_ptr<const DocumentEditorRef> ref = std::make_shared<GlobalKeyEditorRef>(key);
    WorldNodeRequest worldNodeRequest;
    std::unique_ptr<QWidget> host;   // before the container goes
    DocumentEditor *editor = nullptr;
    QPointer<WritingRightToolbar> toolbar;
};

} // namespace brevadine::app::testing
