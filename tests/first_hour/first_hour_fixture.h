// tests/first_hour/first_hour_fixture.h: the first-hour runs' start: a newcomer signed up
// through the form, a project whose book holds the scenes asked for, opened in the workspace from
// its card; helpers to reach a scene's row and editor, type, press keys where the focus is, and
// name pictures by platform (the runs go offscreen and on X).
#pragma once

#include "app/home/project_grid_model.h"
#include "app/screenplay/screenplay_workspace.h"
#include "app/home/projects_section_new.h"
#include "app/shell/project_selector.h"
#include "app/shell/top_window_bar.h"
#include "app/workspace/tree/project_tree_model.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/workspace/tree/workspace_tree.h"
#include "richtext/editor/rich_editor.h"
#include "server/storage/record_store.h"
#include "tests/support/text_contrast_check.h"
#include "tests/workspace/workspace_run_fixture.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace brevadine::app::first_hour {

using namespace workspace_run;

// Pictures of the two platforms side by side, not over each other.
inline QString shotName(const QString &step)
{
    return QStringLiteral("first-hour-%1-%2").arg(QGuiApplication::platformName(), step);
}

class FirstHourRun : public WorkspaceRun
{
protected:
    // A project whose book holds `count` scenes (made through the client), opened in the
    // workspace from its card, as the author does.
    void openProjectWithScenes(MainApp &app, int count)
    {
        m_scenes = makeProject(app);
        for (int i = int(m_scenes.size()); i < count; ++i) {
            const QString title = i == 2 ? QStringLiteral("Salt & Iron") : QStringLiteral("The Long Winter, Part %1").arg(i + 1);
            const std::optional<protocol::Scene> scene = finish(ProjectActions::createScene(
                app.container(), protocol::NewSceneRequest{.chapterId = m_scenes.front().chapterId, .name = title}));
            m_scenes.push_back(*scene);
        }
        app.container().invalidate(projectFullListProvider);
        openProjectInTheWorkspace(app);
        ASSERT_TRUE(spinUntil([&] { return m_tree && !m_tree->visibleNodes().empty(); }));
    }

    // The author's one project, seen on its card, made current in the top bar's project selector,
    // and the Workspace opened, as the author does.
    void openProjectInTheWorkspace(MainApp &app)
    {
        auto *home = app.window().findChild<MyHomePage *>();
        requestedSectionProvider.notifier(app.container()).set(BrevadineSection::projects);
        ProjectSectionNew *projects = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            return (projects = app.window().findChild<ProjectSectionNew *>()) && projects->isVisible() && projects->filter()->rowCount() == 1;
        }));
        const protocol::Project project = projects->filter()->entry(projects->filter()->index(0, 0)).project;
        const protocol::Uuid id = project.id;
        ASSERT_NE(home->topWindowBar(), nullptr);
        // The selector lists the project once the list it reads has been read again.
        app.container().invalidate(projectListProvider);
        ASSERT_TRUE(spinUntil([&] { return home->topWindowBar()->projectSelector()->findText(project.name, Qt::MatchContains) >= 0; }));
        home->topWindowBar()->projectSelector()->choose(id);
        ASSERT_TRUE(spinUntil([&] { return home->topWindowBar()->projectSelector()->selectedId() == std::optional(id); }));
        requestedSectionProvider.notifier(app.container()).set(BrevadineSection::workspace);
        ASSERT_TRUE(spinUntil([&] { return home->currentSection() == BrevadineSection::workspace; }));
        ASSERT_TRUE(spinUntil([&] { return workspace(app).projectId() && !workspace(app).isRestoring(); }));
        // The project is current once the server has said so: the selector shows the choice at once.
        ASSERT_TRUE(spinUntil([&] {
            const AsyncValue<std::optional<protocol::Project>> loaded = app.container().read(initialLoadProvider);
            return loaded.hasData() && *loaded.valueOrNull() && (*loaded.valueOrNull())->id == id;
        }));
        // On X the keyboard reaches only the active window.
        app.window().activateWindow();
        ASSERT_TRUE(spinUntil([&] { return app.window().isActiveWindow(); }));
        m_tree = app.window().findChild<WorkspaceTree *>();
        ASSERT_NE(m_tree, nullptr);
        ASSERT_TRUE(spinUntil([&] { return m_tree->isReady(); }));
    }

    static QString tabIdOf(const protocol::Scene &scene)
    {
        return WorkspaceTab(WorkspaceTabKind::scene, scene.id.toString(), scene.title).id();
    }

    // The scene's row in the books section, its parents opened with clicks on their chevrons.
    QModelIndex sceneRow(const protocol::Scene &scene) { return bookRow(scene.id); }

    // The row of a book, draft, chapter or scene, shown as sceneRow shows it.
    QModelIndex bookRow(const protocol::Uuid &id)
    {
        SectionTreeView *view = m_tree->sectionView(WSSection::books);
        ProjectTreeModel &model = *view->projectModel();
        std::function<QModelIndex(const QModelIndex &)> search = [&](const QModelIndex &parent) -> QModelIndex {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex index = model.index(row, 0, parent);
                if (model.nodeAt(index) && model.nodeAt(index)->id == id)
                    return index;
                if (const QModelIndex below = search(index); below.isValid())
                    return below;
            }
            return {};
        };
        QModelIndex found;
        if (!spinUntil([&] { return (found = search({})).isValid(); }))
            return {};
        std::vector<QModelIndex> above;
        for (QModelIndex at = found.parent(); at.isValid(); at = at.parent())
            above.insert(above.begin(), at);
        for (const QModelIndex &index : above)
            if (!view->isExpanded(index))
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->chevronRect(index).center());
        found = search({});
        view->scrollTo(found);
        return found;
    }

    // Keys go where the keyboard sends them: to the widget that has the focus.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << "nothing has the focus";
        QTest::keyClick(target, Qt::Key(key), modifiers);
    }

    // Clicks into the scene and types, key by key.
    void typeInto(MainApp &app, const protocol::Scene &scene, const QString &text)
    {
        richtext::RichRawEditor &raw = editorOf(app, tabIdOf(scene))->sceneEditor(scene.id)->rawEditor();
        QApplication::setActiveWindow(&app.window());
        QTest::mouseClick(raw.viewport(), Qt::LeftButton, {}, QPoint(30, 20));
        ASSERT_TRUE(spinUntil([&] { return raw.hasFocus(); }));
        QTest::keyClicks(QApplication::focusWidget(), text);
    }

    static QWidget *powerBar(MainApp &app) { return find<QWidget>(app.window(), QStringLiteral("powerBar")); }

    // A script of these blocks (type and text) in the author's project, made through the client
    // and opened in its tab; its workspace once it shows the script.
    ScreenplayWorkspace *openScript(MainApp &app, const QString &title, const std::vector<std::pair<const char *, QString>> &content)
    {
        protocol::Client &client = *app.bootstrap().client();
        const protocol::Uuid projectId = protocol::Uuid::parse(*workspace(app).projectId());
        const protocol::ScreenplayDocument document = finish(client.screenplay.createDocument(projectId, title, protocol::Timestamp::now()));
        if (!content.empty()) {
            protocol::RecordList<protocol::ScreenplayBlock> blocks;
            for (const auto &[type, text] : content)
                blocks.push_back(protocol::ScreenplayBlock{.documentId = document.id, .sortOrder = qint64(blocks.size()),
                                                          .elementType = QString::fromLatin1(type), .text = text,
                                                          .createdAt = protocol::Timestamp::now()});
            finish(client.screenplay.saveBlocks(document.id, blocks, protocol::Timestamp::now(), std::nullopt));
        }
        workspace(app).openTab(WorkspaceTab(WorkspaceTabKind::screenplayDocument, document.id.toString(), title));
        ScreenplayWorkspace *view = nullptr;
        const qsizetype count = qsizetype(content.size());
        EXPECT_TRUE(spinUntil([&] {
            view = nullptr;
            for (ScreenplayWorkspace *each : app.window().findChildren<ScreenplayWorkspace *>())
                if (each->isVisible())
                    view = each;
            return view && view->editor() && view->controller() && view->controller()->document().blocks.size() == count;
        }));
        return view;
    }

    std::vector<protocol::Scene> m_scenes;
    QPointer<WorkspaceTree> m_tree;
};


} // namespace brevadine::app::first_hour
