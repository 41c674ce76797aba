// tests/manuscript/tool_panel_host.h: a writing tool's panel in its frame beside the chapter's
// document editor, over the local server, as the writing toolbar shows it; the author's keys go
// to whatever has the focus.
#pragma once

#include "app/components/manuscript/document_editor.h"
#include "app/components/snack_bar.h"
#include "app/state/app_context.h"
#include "app/writing_panels/tool_panel.h"
#include "richtext/editor/rich_editor.h"
#include "tests/manuscript/chapter_on_server.h"
#include "tests/manuscript/shown_dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QTest>

namespace brevadine::app::testing {

class ToolPanelHost : public ChapterOnServer
{
protected:
    ~ToolPanelHost() override;

    // The editor of the chapter (tracking the author's edits when asked) and the tool's frame.
    void openHost(bool trackChanges = false);
    template<typename P>
    P *showTool(WritingTool tool, std::optional<Uuid> sceneId)
    {
        frame->showTool(tool, ToolPanelInputs{.sceneId = sceneId, .chapter = chapter, .editorRef = ref});
        QApplication::processEvents();
        return dynamic_cast<P *>(frame->panel());
    }
    void setPenName(const QString &name);
    // Into a scene's text with the mouse, as an author starts typing there.
    QWidget *clickIntoScene(const Uuid &sceneId);
    // The author's way to a button: focus it, then the key.
    static void press(QWidget *button, Qt::Key key = Qt::Key_Space);
    static QString snack(QWidget *within);
    // The selection's two ends, first the smaller.
    std::pair<qsizetype, qsizetype> selectionIn(const Uuid &sceneId);

    std::shared_ptr<DocumentEditorKey> key = std::make_shared<DocumentEditorKey>();
    std::shared_ptr<const DocumentEditorRef> ref = std::make_shared<GlobalKeyEditorRef>(key);
    std::unique_ptr<QWidget> host;
    DocumentEditor *view = nullptr;
    ToolPanel *frame = nullptr;
};

} // namespace brevadine::app::testing
