// tests/manuscript/writing_panel_host.h: the chapter on the local server shown in a document editor
// with the writing toolbar beside it, in one window offscreen, as the workspace places them; the
// tools are opened from the rail with the keyboard, and the window leaves pictures.
#pragma once

#include "app/components/manuscript/document_editor.h"
#include "app/writing_panels/rail_button.h"
#include "app/writing_panels/tool_panel.h"
#include "app/writing_panels/toolbar_requests.h"
#include "app/writing_panels/width_box.h"
#include "app/writing_panels/writing_right_toolbar.h"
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
    void openHost(std::optional<Uuid> scene, const std::function<void(DocumentEditorServices &, DocumentEditorInputs &)> &adjust = {});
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
        EXPECT_TRUE(spinUntil([&] {
            panel = toolbar->toolPanel() ? qobject_cast<Panel *>(toolbar->toolPanel()->panel()) : nullptr;
            return panel && !toolbar->panelBox()->isAnimating();
        })) << "the tool's panel never opened and settled";
        return panel;
    }
    // Moves the scene the toolbar works on, as the placing view does when another scene is shown.
    void showScene(const Uuid &scene);
    static void press(QWidget *target, Qt::Key key = Qt::Key_Space);
    // Text typed into a field from the keyboard, after what it holds.
    static void typeInto(QWidget *field, const QString &text);
    void screenshot(const QString &name);

    std::shared_ptr<DocumentEditorKey> key = std::make_shared<DocumentEditorKey>();
    std::shared_ptr<const DocumentEditorRef> ref = std::make_shared<GlobalKeyEditorRef>(key);
    WorldNodeRequest worldNodeRequest;
    std::unique_ptr<QWidget> host;   // before the container goes
    DocumentEditor *editor = nullptr;
    QPointer<WritingRightToolbar> toolbar;
};

} // namespace brevadine::app::testing
