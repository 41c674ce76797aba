// tests/manuscript/tool_panel_host.h: a writing tool's panel in its frame beside the chapter's
// document editor, over the local server, as the writing toolbar shows it; the author's keys go
// to whatever has the focus.
#pragma once

#include "app/components/manuscript/document_editor.h"
#include "app/components/snack_bar.h"
#include "app/state/app_context.h"
#include "app/workspace/toolbar/tool_panel.h"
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
    ~ToolPanelHost() override
    {
        if (view)
            finish(view->state().saveAll());
        host.reset();
        protocol::testing::settle();
    }

    // The editor of the chapter (tracking the author's edits when asked) and the tool's frame.
    void openHost(bool trackChanges = false)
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
        key->attach(&view->state());
        row->addWidget(view, 1);
        frame = new ToolPanel(*container, ToolbarLook::read(*container), host.get());
        frame->setFixedWidth(320);
        row->addWidget(frame);
        host->resize(1200, 760);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        ASSERT_TRUE(allLoaded(view->state()));
    }
    template<typename P>
    P *showTool(WritingTool tool, std::optional<Uuid> sceneId)
    {
        frame->showTool(tool, ToolPanelInputs{.sceneId = sceneId, .chapter = chapter, .editorRef = ref});
        QApplication::processEvents();
        return dynamic_cast<P *>(frame->panel());
    }
    void setPenName(const QString &name)
    {
        AuthorProfile profile = author->profile;
        profile.penName = name;
        appContext(*container).authorProfile = profile;
    }
    // Into a scene's text with the mouse, as an author starts typing there.
    QWidget *clickIntoScene(const Uuid &sceneId)
    {
        host->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        richtext::RichRawEditor &raw = view->sceneEditor(sceneId)->rawEditor();
        QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(raw.viewport()->width() - 30, 20));
        EXPECT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
        return QApplication::focusWidget();
    }
    // The author's way to a button: focus it, then the key.
    static void press(QWidget *button, Qt::Key key = Qt::Key_Space)
    {
        ASSERT_NE(button, nullptr);
        button->setFocus();
        QTest::keyClick(button, key);
    }
    static QString snack(QWidget *within)
    {
        const SnackBar *shown = SnackBar::current(within);
        return shown ? shown->text() : QString();
    }
    // The selection's two ends, first the smaller.
    std::pair<qsizetype, qsizetype> selectionIn(const Uuid &sceneId)
    {
        const richtext::TextSelection selection = view->state().controllerFor(sceneId).selection();
        return {selection.start(), selection.end()};
    }

    std::shared_ptr<DocumentEditorKey> key = std::make_shared<DocumentEditorKey>();
    std::shared_ptr<const DocumentEditorRef> ref = std::make_shared<GlobalKeyEditorRef>(key);
    std::unique_ptr<QWidget> host;
    DocumentEditor *view = nullptr;
    ToolPanel *frame = nullptr;
};

} // namespace brevadine::app::testing
