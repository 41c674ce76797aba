// tests/mindmap/mind_map_editor_run_test.cpp: the mind-map tab driven as an author would,
// offscreen, against the local server: the map is opened from the project tree; through the real
// canvas nodes are added, typed, linked, coloured, collapsed, undone and redone and found; the
// server holds the map after the auto-save delay, and with auto-save off only "Save" writes; an
// outline note is made and opens; a node linked to a scene opens it; the Mermaid and PNG exports
// pass their checkers; at 1280 by 800 and 800 by 600 a new node is edited in sight. Pictures of
// each step go to build/screenshots/.
#include "app/dialogs/entity_link_picker.h"
#include "app/export/export_services.h"
#include "app/mind_map/mind_map_layout.h"
#include "app/mind_map/mind_map_patterns.h"
#include "app/state/canvas_auto_save.h"
#include "app/state/preference_store.h"
#include "app/state/project_state.h"
#include "app/workspace/docking_area.h"
#include "app/mind_map/mind_map_canvas.h"
#include "app/mind_map/mind_map_editor.h"
#include "app/mind_map/mind_map_widget.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/workspace/planning_tab_fixture.h"
#include "tests/support/file_checks.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

class MindMapEditorRun : public PlanningTabFixture
{
protected:
    MindMapEditorRun()
    {
        container->overrideWithValue(saveFileAskerProvider, SaveFileAsker([this](QWidget *, SaveFileQuestion question) -> QCoro::Task<std::optional<QString>> {
            asked.push_back(question);
            co_return exportFolder.filePath(question.suggestedName);
        }));
        const Project project = *serverTree();
        const Chapter &chapter = listOf(listOf(project.books).front().drafts).front().chapters->front();
        scene = *finish(author->client->projects.createScene(NewSceneRequest{.chapterId = chapter.id, .name = u"The Thaw"_s}));
        MindMap map{.projectId = projectId, .name = u"Winter: Plot?"_s,
                    .content = MindMapPatternTemplate::all[0].build(u"Winter"_s).serialize()};
        mapId = finish(author->client->mindMap.createMindMap(map)).id;
    }
    // As an author: the "Mind Maps" row opened, the map's row selected, Enter.
    void openMapFromTree()
    {
        ASSERT_NO_FATAL_FAILURE(openFromTree(WSSection::planning, {u"Mind Maps"_s, u"Winter: Plot?"_s}));
        ASSERT_TRUE(spinUntil([&] { return editor() && editor()->canvas() && editor()->canvas()->isVisible(); })) << "no mind-map editor";
    }
    QString tabId() const { return WorkspaceTab(WorkspaceTabKind::mindMap, mapId.toString(), QString()).id(); }
    MindMapEditor *editor()
    {
        WorkspaceTabContent *content = area ? area->content(tabId()) : nullptr;
        return content ? content->findChild<MindMapEditor *>() : nullptr;
    }
    MindMapWidget *canvas() { return editor()->canvas(); }
    template<typename W = QToolButton>
    W *named(const QString &name)
    {
        W *found = editor()->findChild<W *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    const MindMapNode *nodeTexted(const QString &text)
    {
        for (const MindMapNode &node : canvas()->content().nodes)
            if (node.text == text)
                return &node;
        return nullptr;
    }
    QPoint onScreen(const QString &text)
    {
        const MindMapNode *node = nodeTexted(text);
        EXPECT_NE(node, nullptr) << text.toStdString();
        return canvas()->canvas()->toWidget(canvas()->canvas()->boxRect(*node).center()).toPoint();
    }
    void clickNode(const QString &text) { QTest::mouseClick(canvas()->canvas(), Qt::LeftButton, {}, onScreen(text)); }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : canvas()->canvas(), Qt::Key(key), modifiers);
    }
    void typeNodeText(const QString &text)
    {
        ASSERT_TRUE(spinUntil([&] { return canvas()->editField()->hasFocus(); }));
        QTest::keyClicks(canvas()->editField(), text);
        press(Qt::Key_Return);
    }
    std::optional<MindMapContent> serverMap()
    {
        for (const MindMap &map : finish(author->client->mindMap.getMindMapsForProject(projectId)))
            if (map.id == mapId)
                return MindMapContent::deserialize(map.content.value_or(QString()));
        return std::nullopt;
    }
    bool serverHolds(const QString &text)
    {
        const std::optional<MindMapContent> map = serverMap();
        return map && std::any_of(map->nodes.begin(), map->nodes.end(), [&](const MindMapNode &node) { return node.text == text; });
    }
    void screenshotWindow(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(u"."_s);
        EXPECT_TRUE(window.grab().save(folder.filePath(name + u".png"_s)));
    }

    QTemporaryDir exportFolder;
    std::vector<SaveFileQuestion> asked;
    Uuid mapId;
    Scene scene;
};

TEST_F(MindMapEditorRun, AMapIsBuiltThroughTheCanvasAndTheServerHoldsIt)
{
    showWorkspace();
    openMapFromTree();
    EXPECT_EQ(named<QLabel>(u"mindMapName"_s)->toolTip(), u"Winter: Plot?"_s);
    // The whole name where the header has room for it, though it was first shown before the layout.
    EXPECT_TRUE(spinUntil([&] { return named<QLabel>(u"mindMapName"_s)->text() == u"Winter: Plot?"_s; }))
        << named<QLabel>(u"mindMapName"_s)->text().toStdString();
    EXPECT_FALSE(named(u"saveButton"_s)->isEnabled());
    EXPECT_EQ(named(u"saveButton"_s)->toolTip(), u"Auto Save is on"_s);

    // Two children of the centre, typed in place; Tab during the edit stays in the text.
    clickNode(u"Winter"_s);
    press(Qt::Key_Tab);
    typeNodeText(u"Thaw"_s);
    clickNode(u"Winter"_s);
    press(Qt::Key_Tab);
    ASSERT_TRUE(spinUntil([&] { return canvas()->editField()->hasFocus(); }));
    press(Qt::Key_Tab);
    typeNodeText(u"Flood"_s);
    ASSERT_EQ(canvas()->content().nodes.size(), 3u);
    // A third, then linked to the first child and coloured red from the swatches.
    clickNode(u"Flood"_s);
    press(Qt::Key_Tab);
    typeNodeText(u"Storm"_s);
    clickNode(u"Storm"_s);
    press(Qt::Key_L, Qt::ControlModifier);
    clickNode(u"Thaw"_s);
    EXPECT_EQ(canvas()->content().links.size(), 4u);
    clickNode(u"Storm"_s);
    QTest::mouseClick(named(u"swatch_red"_s), Qt::LeftButton);
    EXPECT_EQ(nodeTexted(u"Storm"_s)->colorKey, MindMapNodeColor::red);
    screenshotWindow(u"mindmap_menu"_s);

    // Collapse the centre with Space; undo opens it, redo folds it again.
    clickNode(u"Winter"_s);
    press(Qt::Key_Space);
    EXPECT_EQ(canvas()->hiddenIds().size(), 3);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(canvas()->hiddenIds().isEmpty());
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(canvas()->hiddenIds().size(), 3);

    // The search finds a node under the folded centre and opens the way to it.
    press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return canvas()->searchField()->hasFocus(); }));
    QTest::keyClicks(canvas()->searchField(), u"STORM"_s);
    EXPECT_TRUE(canvas()->hiddenIds().isEmpty());
    EXPECT_EQ(canvas()->selectedId(), nodeTexted(u"Storm"_s)->id);
    screenshotWindow(u"mindmap_search"_s);
    press(Qt::Key_Escape);
    EXPECT_FALSE(canvas()->isSearchOpen());

    // After the delay the server holds the map as it stands, in its stored form.
    ASSERT_TRUE(spinUntil([&] { return !editor()->hasUnsavedChanges() && serverHolds(u"Storm"_s); }));
    const MindMapContent stored = *serverMap();
    EXPECT_EQ(stored.serialize(), canvas()->content().serialize());
    screenshotWindow(u"mindmap_canvas"_s);

    // Auto-save off: a change waits for "Save".
    QTest::mouseClick(named<QCheckBox>(u"autoSaveBox"_s), Qt::LeftButton);
    EXPECT_FALSE(container->read(mindMapAutoSaveProvider));
    clickNode(u"Thaw"_s);
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(editor()->isDirty());
    EXPECT_FALSE(editor()->isAutoSavePending());
    EXPECT_EQ(named(u"saveButton"_s)->toolTip(), u"Save"_s);
    ASSERT_TRUE(named(u"saveButton"_s)->isEnabled());
    EXPECT_NE(serverMap()->serialize(), canvas()->content().serialize());
    QTest::mouseClick(named(u"saveButton"_s), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !editor()->hasUnsavedChanges(); }));
    EXPECT_EQ(serverMap()->serialize(), canvas()->content().serialize());
    EXPECT_EQ(notice(), u"Mind map saved"_s);
    EXPECT_EQ(named(u"saveButton"_s)->toolTip(), u"No unsaved changes"_s);
}

// At both laptop sizes, a child made with Tab is edited in place with its "New Node" selected,
// its field whole inside the canvas.
class MindMapAtLaptopSize : public MindMapEditorRun, public ::testing::WithParamInterface<QSize> {};

TEST_P(MindMapAtLaptopSize, ANewNodeIsEditedInSightWithItsTitleSelected)
{
    window.resize(GetParam());
    showWorkspace();
    openMapFromTree();
    clickNode(u"Winter"_s);
    press(Qt::Key_Tab);
    QLineEdit *field = canvas()->editField();
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    EXPECT_EQ(field->selectedText(), u"New Node"_s);
    QWidget *view = canvas()->canvas();
    EXPECT_TRUE(QRect(view->mapToGlobal(QPoint(0, 0)), view->size()).contains(QRect(field->mapToGlobal(QPoint(0, 0)), field->size())))
        << "the field stands outside the canvas of " << view->width() << "x" << view->height();
    // Within its node's outline, as the node is drawn around it.
    const QRectF box = canvas()->canvas()->boxRect(*nodeTexted(u"New Node"_s));
    const QRect node = QRectF(canvas()->canvas()->toWidget(box.topLeft()), canvas()->canvas()->toWidget(box.bottomRight())).toAlignedRect();
    EXPECT_TRUE(node.contains(QRect(field->mapTo(view, QPoint(0, 0)), field->size())))
        << "the field at " << field->x() << "+" << field->width() << " stands out of its node at " << node.x() << "+" << node.width();
    screenshotWindow(u"mindmap_new_node_%1x%2"_s.arg(GetParam().width()).arg(GetParam().height()));
    QTest::keyClick(field, Qt::Key_Return);
    // Its thumbnail too, whose quiet save would otherwise land after the test.
    const auto thumbnailSaved = [&] {
        for (const MindMap &map : finish(author->client->mindMap.getMindMapsForProject(projectId)))
            if (map.id == mapId)
                return map.thumbnailPath.has_value();
        return false;
    };
    EXPECT_TRUE(spinUntil([&] { return !editor()->hasUnsavedChanges() && serverHolds(u"New Node"_s) && thumbnailSaved(); }));
}

INSTANTIATE_TEST_SUITE_P(Laptops, MindMapAtLaptopSize, ::testing::Values(QSize(1280, 800), QSize(800, 600)),
                         [](const auto &info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });

TEST_F(MindMapEditorRun, OutlinesLinksAndExportsReachTheirTabsAndFiles)
{
    showWorkspace();
    openMapFromTree();
    clickNode(u"Winter"_s);
    press(Qt::Key_Tab);
    typeNodeText(u"Thaw"_s);

    // The centre's branch as a note: made on the server and opened in its tab.
    clickNode(u"Winter"_s);
    QTest::mouseClick(named(u"branchToNoteButton"_s), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] {
        for (const Note &note : finish(author->client->note.getNotesForProject(projectId)))
            if (note.name == u"Winter Outline"_s)
                return note.content && note.content->contains(u"Thaw"_s);
        return false;
    }));
    ASSERT_TRUE(spinUntil([&] {
        for (const Note &note : finish(author->client->note.getNotesForProject(projectId)))
            if (note.name == u"Winter Outline"_s)
                return area->content(WorkspaceTab(WorkspaceTabKind::note, note.id.toString(), QString()).id()) != nullptr;
        return false;
    }));
    controller->openTab(WorkspaceTab(WorkspaceTabKind::mindMap, mapId.toString(), u"Winter: Plot?"_s));

    // "Thaw" linked to the scene through the picker, with the keyboard; its badge opens the scene.
    clickNode(u"Thaw"_s);
    QTest::mouseClick(named(u"entityLinkButton"_s), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"entityLinkPicker"_s; }));
    auto *picker = static_cast<EntityLinkPicker *>(dialog());
    ASSERT_TRUE(spinUntil([&] { return picker->searchField()->hasFocus(); }));
    QTest::keyClicks(picker->searchField(), u"nothing like it"_s);
    EXPECT_EQ(picker->findChild<QLabel *>(u"entityListEmpty"_s)->text(), u"No results for \"nothing like it\"."_s);
    picker->searchField()->clear();
    QTest::keyClicks(picker->searchField(), u"THAW"_s);
    ASSERT_TRUE(spinUntil([&] { return picker->list()->count() == 2; }));   // the section's header, then the scene
    EXPECT_EQ(picker->list()->item(0)->text(), u"MANUSCRIPT"_s);
    screenshot(u"mindmap_entity_picker"_s);
    QTest::keyClick(picker->searchField(), Qt::Key_Tab);
    picker->list()->setCurrentRow(1);
    QTest::keyClick(picker->list(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    ASSERT_TRUE(spinUntil([&] { return nodeTexted(u"Thaw"_s)->isLinkedToEntity(); }));
    const MindMapNode *thaw = nodeTexted(u"Thaw"_s);
    EXPECT_EQ(thaw->entityKind, u"scene"_s);
    EXPECT_EQ(thaw->entityId, scene.id.toString());
    const QPoint badge = canvas()->canvas()->toWidget(MindMapCanvas::entityBadgeRect(*thaw).center()).toPoint();
    QTest::mouseClick(canvas()->canvas(), Qt::LeftButton, {}, badge);
    const QString sceneTab = WorkspaceTab(WorkspaceTabKind::scene, scene.id.toString(), QString()).id();
    ASSERT_TRUE(spinUntil([&] { return area->content(sceneTab) != nullptr; }));
    controller->openTab(WorkspaceTab(WorkspaceTabKind::mindMap, mapId.toString(), u"Winter: Plot?"_s));
    ASSERT_TRUE(spinUntil([&] { return canvas()->isVisible(); }));

    // The exports, under the name without its forbidden characters.
    QTest::mouseClick(named(u"exportMermaidButton"_s), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(exportFolder.filePath(u"Winter Plot.mmd"_s)); }));
    EXPECT_EQ(asked.back().title, u"Export as Mermaid"_s);
    EXPECT_EQ(notice(), u"Exported \"Winter Plot.mmd\" successfully."_s);
    QFile mermaid(exportFolder.filePath(u"Winter Plot.mmd"_s));
    ASSERT_TRUE(mermaid.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(mermaid.readAll()), u"mindmap\n   root((Winter))\n     Thaw\n"_s);
    if (file_checks::toolFails(u"mmdc"_s, {u"--version"_s}).has_value()) {
        // Debian's chromium, without the sandbox a test run as root cannot have.
        QFile puppeteer(exportFolder.filePath(u"puppeteer.json"_s));
        ASSERT_TRUE(puppeteer.open(QIODevice::WriteOnly));
        puppeteer.write(R"({"executablePath":"/usr/bin/chromium","args":["--no-sandbox"]})");
        puppeteer.close();
        const QString out = exportFolder.filePath(u"map.svg"_s);
        const std::optional<QString> refused
            = file_checks::toolFails(u"mmdc"_s, {u"-i"_s, mermaid.fileName(), u"-o"_s, out, u"-p"_s, puppeteer.fileName()});
        EXPECT_TRUE(!refused || refused->isEmpty()) << refused->toStdString();
    }

    QTest::mouseClick(named(u"exportPngButton"_s), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(exportFolder.filePath(u"Winter Plot.png"_s)); }));
    const QImage picture(exportFolder.filePath(u"Winter Plot.png"_s));
    EXPECT_EQ(picture.width(), canvas()->repaintBoundary()->width() * 2);
    const std::optional<QString> pngcheck = file_checks::toolFails(u"pngcheck"_s, {exportFolder.filePath(u"Winter Plot.png"_s)});
    EXPECT_TRUE(!pngcheck || pngcheck->isEmpty()) << pngcheck->toStdString();
}

TEST_F(MindMapEditorRun, AStoredTextThatCannotBeReadIsShownAndNeverSavedOver)
{
    MindMap broken = finish(author->client->mindMap.getMindMapsForProject(projectId)).front();
    broken.content = u"{\"nodes\":[{\"id\":1}],\"links\":[]}"_s;
    finish(author->client->mindMap.updateMindMap(broken));
    showWorkspace();
    controller->openTab(WorkspaceTab(WorkspaceTabKind::mindMap, mapId.toString(), u"Winter: Plot?"_s));
    ASSERT_TRUE(spinUntil([&] { return editor() != nullptr; }));
    EXPECT_TRUE(editor()->isUnreadable());
    EXPECT_NE(editor()->findChild<QLabel *>(u"mindMapUnreadable"_s), nullptr);
    editor()->flushPendingSaves();
    controller->closeTab(tabId());
    QApplication::processEvents();
    EXPECT_EQ(finish(author->client->mindMap.getMindMapsForProject(projectId)).front().content, broken.content);
}

} // namespace
} // namespace brevadine::app::testing
