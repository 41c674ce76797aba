// tests/workspace/plot_editor_run_test.cpp: the plot tab driven as an author would, offscreen,
// against the local server: opened from the project tree, the outline is built, renamed, moved,
// labelled and pruned through the header, the corkboard's menus and the editor's dialogs, and the
// server holds each change; the same offline is queued and replays; the view and the template
// outlive a restart; the outline is copied into a draft; a thumbnail follows an edit. Pictures of
// each step go to build/screenshots/.
#include "app/components/thumbnail_service.h"
#include "app/state/plot_state.h"
#include "app/state/preference_store.h"
#include "app/workspace/docking_area.h"
#include "app/workspace/plot/plot_corkboard.h"
#include "app/workspace/plot/plot_dialogs.h"
#include "app/workspace/plot/plotting_editor.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "tests/dialogs/dialog_fixture.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace brevadine::app::testing {
namespace {

using namespace Qt::StringLiterals;

class PlotEditorRun : public DialogFixture
{
protected:
    PlotEditorRun()
    {
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(u"prefs.ini"_s)));
        projectId = serverTree()->id;
        plotId = finish(author->client->plot.createPlotFromRequest(NewPlotRequest{.projectId = projectId, .name = u"Revenge"_s})).id;
    }
    ~PlotEditorRun() override { closeViews(); }

    void closeViews()
    {
        delete section.data();
        if (controller)
            controller->stopFollowing();
        controller.reset();
    }

    // The workspace section as the window shows it: the tree beside the tabs.
    void showWorkspace()
    {
        container->invalidate(initialLoadProvider);
        controller = container->read(workspaceControllerProvider);
        ASSERT_TRUE(spinUntil([&] { return controller->projectId() && !controller->isRestoring(); }));
        section = new WorkspaceSection(*container, &window);
        section->setGeometry(0, 0, window.width(), window.height());
        section->show();
        tree = section->findChild<WorkspaceTree *>();
        area = section->dockingArea();
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(spinUntil([&] { return tree->isReady(); }));
    }

    // A restart: the views and the container go, a new one starts on the same cache and preferences.
    void restart()
    {
        closeViews();
        startApp();
        container->overrideWithValue(preferenceStoreProvider, PreferenceStore::settingsFile(prefsFolder.filePath(u"prefs.ini"_s)));
        appContext(*container).authorProfile = author->profile;
        showWorkspace();
    }

    QModelIndex rowOf(const QString &label, const QModelIndex &parent = {})
    {
        ProjectTreeModel &m = *tree->sectionView(WSSection::planning)->projectModel();
        for (int row = 0; row < m.rowCount(parent); ++row) {
            const QModelIndex index = m.index(row, 0, parent);
            if (m.nodeAt(index) && m.nodeAt(index)->label == label)
                return index;
            if (const QModelIndex below = rowOf(label, index); below.isValid())
                return below;
        }
        return {};
    }
    // Opens the plot as an author does: the "Plots" row opened, the plot's row selected, Enter.
    void openPlotFromTree(const QString &name = u"Revenge"_s)
    {
        SectionTreeView *view = tree->sectionView(WSSection::planning);
        ASSERT_TRUE(spinUntil([&] { return rowOf(u"Plots"_s).isValid(); }));
        const QModelIndex plots = rowOf(u"Plots"_s);
        if (!view->isExpanded(plots))
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->chevronRect(plots).center());
        ASSERT_TRUE(spinUntil([&] { return rowOf(name).isValid(); }));
        const QModelIndex row = rowOf(name);
        view->scrollTo(row);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(row).center() + QPoint(40, 0));
        QTest::keyClick(tree, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return editor() != nullptr; })) << "no plot editor";
    }

    QString tabId() const { return WorkspaceTab(WorkspaceTabKind::plot, plotId.toString(), u"Revenge"_s).id(); }
    PlottingEditor *editor()
    {
        WorkspaceTabContent *content = area ? area->content(tabId()) : nullptr;
        auto *found = content ? content->findChild<PlottingEditor *>() : nullptr;
        return found && found->isVisible() ? found : nullptr;
    }
    template<typename W = QAbstractButton>
    W *named(const QString &name)
    {
        for (W *each : editor()->findChildren<W *>(name))
            if (each->isVisible())
                return each;
        ADD_FAILURE() << "nothing named " << name.toStdString();
        return nullptr;
    }
    // The column of the chapter titled so on the corkboard, by what its cards and head show.
    QWidget *column(const QString &chapterTitle)
    {
        const std::optional<Plot> plot = shownPlot();
        if (!plot)
            return nullptr;
        for (const PlotChapter &chapter : PlotOutline(*plot).allChapters())
            if (chapter.title == chapterTitle)
                for (QWidget *each : editor()->corkboard()->findChildren<QWidget *>(u"chapterColumn"_s))
                    if (each->property("chapterId").toString() == chapter.id.toString())
                        return each;
        return nullptr;
    }
    std::optional<Plot> shownPlot() { return editor() ? std::optional(editor()->plot()) : std::nullopt; }

    // Presses the menu button with Enter, walks down to the entry with the arrow keys and takes it.
    void choose(MenuButton *button, const QString &entry)
    {
        ASSERT_NE(button, nullptr);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return button->shownMenu() && button->shownMenu()->isVisible(); }));
        QMenu *menu = button->shownMenu();
        bool found = false;
        for (int step = 0; step < 12 && !found; ++step) {
            QTest::keyClick(menu, Qt::Key_Down);
            found = menu->activeAction() && menu->activeAction()->text() == entry;
        }
        ASSERT_TRUE(found) << entry.toStdString();
        QTest::keyClick(menu, Qt::Key_Return);
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; })) << "no dialog after " << entry.toStdString();
    }
    MenuButton *chapterMenu(const QString &chapterTitle)
    {
        QWidget *shown = column(chapterTitle);
        return shown ? shown->findChild<MenuButton *>(u"chapterMenuButton"_s) : nullptr;
    }
    MenuButton *dividerMenu(const char *name)
    {
        return editor()->corkboard()->findChild<MenuButton *>(QString::fromLatin1(name));
    }
    // Answers the prompt shown now: its label is checked, the text typed, Enter pressed.
    void answerPrompt(const QString &label, const QString &text, const char *picture = nullptr)
    {
        ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"promptDialog"; }));
        auto *field = dialog()->findChild<DialogTextField *>();
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(dialog()->findChild<QLabel *>() != nullptr);
        QStringList labels;
        for (QLabel *each : dialog()->findChildren<QLabel *>())
            labels << each->text();
        EXPECT_TRUE(labels.contains(label)) << labels.join(u'|').toStdString();
        typeInto(field->edit(), text);
        if (picture)
            screenshot(QString::fromLatin1(picture));
        pressEnter(field->edit());
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    }
    void confirmDelete()
    {
        ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
        click(button(u"Delete"_s));
    }
    Plot serverPlot() { return *finish(author->client->plot.getPlot(plotId)); }
    // The chapter of that title on the server, anywhere in the outline.
    std::optional<PlotChapter> serverChapter(const QString &title)
    {
        for (const PlotChapter &chapter : PlotOutline(serverPlot()).allChapters())
            if (chapter.title == title)
                return chapter;
        return std::nullopt;
    }
    QStringList thumbnails() { return QDir(server->thumbnailFolder()).entryList(QDir::Files); }
    void screenshotWindow(const QString &name)
    {
        QApplication::processEvents();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(u"."_s);
        EXPECT_TRUE(window.grab().save(folder.filePath(name + u".png"_s)));
    }

    // A menu is a window of its own: it is drawn over the window's picture where it opened.
    void screenshotWithPopup(QWidget &popup, const QString &name)
    {
        QApplication::processEvents();
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(popup.pos()), popup.grab());
        painter.end();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        folder.mkpath(u"."_s);
        EXPECT_TRUE(picture.save(folder.filePath(name + u".png"_s)));
    }

    QTemporaryDir prefsFolder;
    Uuid projectId;
    Uuid plotId;
    std::shared_ptr<WorkspaceController> controller;
    QPointer<WorkspaceSection> section;
    QPointer<WorkspaceTree> tree;
    QPointer<DockingArea> area;
};

TEST_F(PlotEditorRun, AnOutlineIsBuiltAndPrunedThroughTheEditorAndTheServerHoldsEachStep)
{
    showWorkspace();
    openPlotFromTree();
    EXPECT_TRUE(named<QWidget>(u"plotEmptyState"_s) != nullptr);
    EXPECT_FALSE(named(u"newSceneButton"_s)->isEnabled());
    EXPECT_FALSE(named(u"copyToBookButton"_s)->isEnabled());
    screenshotWindow(u"plot_empty"_s);

    click(named(u"newBookButton"_s));
    answerPrompt(u"Book 1"_s, u"  Saga  "_s);
    EXPECT_TRUE(spinUntil([&] { return serverPlot().books && serverPlot().books->size() == 1; }));
    EXPECT_EQ(serverPlot().books->front().title, u"Saga"_s);

    click(named(u"newPartButton"_s));
    answerPrompt(u"Part 1"_s, u"Rise"_s);
    EXPECT_TRUE(spinUntil([&] { return serverPlot().parts && serverPlot().parts->size() == 1; }));
    const PlotPart rise = serverPlot().parts->front();

    // A chapter with an act label: Enter in the title moves on to the label, chosen by keys.
    click(named(u"newChapterButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"newChapterDialog"; }));
    click(button(u"Create"_s));
    EXPECT_EQ(messages(), QStringList{u"Please enter a title"_s});
    typeInto(field("chapterTitleField"), u"Thaw"_s);
    pressEnter(field("chapterTitleField"));
    ASSERT_TRUE(spinUntil([&] { return dialog() && field<QComboBox>("actLabelField")->hasFocus(); }));
    auto *act = field<QComboBox>("actLabelField");
    EXPECT_EQ(act->currentText(), u"None"_s);
    act->setCurrentIndex(act->findText(u"Act II"_s));
    screenshot(u"plot_dialog_new_chapter"_s);
    click(button(u"Create"_s));
    EXPECT_TRUE(spinUntil([&] { return serverChapter(u"Thaw"_s) && serverChapter(u"Thaw"_s)->actLabel == u"Act II"_s; }));

    // Scenes from the column's tile, and the header's "New Scene" into the first chapter.
    ASSERT_TRUE(spinUntil([&] { return column(u"Thaw"_s) != nullptr; }));
    click(column(u"Thaw"_s)->findChild<QAbstractButton *>(u"addSceneTile"_s));
    answerPrompt(u"Scene title"_s, u"Ice"_s, "plot_dialog_prompt");
    click(named(u"newSceneButton"_s));
    answerPrompt(u"Scene title"_s, u"Flood"_s);
    EXPECT_TRUE(spinUntil([&] {
        const auto chapter = serverChapter(u"Thaw"_s);
        return chapter && chapter->scenes && chapter->scenes->size() == 2;
    }));
    ASSERT_TRUE(spinUntil([&] { return editor()->corkboard()->cards().size() == 2; }));
    click(editor()->corkboard()->cards().front());
    EXPECT_TRUE(editor()->selectedSceneId().has_value());
    EXPECT_TRUE(editor()->corkboard()->cards().front()->isSelected());
    screenshotWindow(u"plot_corkboard"_s);
    click(editor()->corkboard()->cards().front());   // a second tap deselects
    EXPECT_FALSE(editor()->selectedSceneId().has_value());

    choose(chapterMenu(u"Thaw"_s), u"Rename"_s);
    answerPrompt(u"Chapter title"_s, u"Melt"_s);
    EXPECT_TRUE(spinUntil([&] { return serverChapter(u"Melt"_s).has_value(); }));

    // "Create new part…" and then no part: the chapter stays where it was.
    ASSERT_TRUE(spinUntil([&] { return chapterMenu(u"Melt"_s) != nullptr; }));
    choose(chapterMenu(u"Melt"_s), u"Move to part…"_s);
    ASSERT_EQ(dialog()->objectName(), u"movePartDialog"_s);
    screenshot(u"plot_dialog_move_part"_s);
    QList<LabelOption *> options = dialog()->findChildren<LabelOption *>(u"partOption"_s);
    ASSERT_EQ(options.size(), 3);
    EXPECT_TRUE(options.front()->isSelected());   // no part yet
    click(options.back());
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"promptDialog"; }));
    QTest::keyClick(dialog(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
    EXPECT_EQ(serverChapter(u"Melt"_s)->plotPartId, std::nullopt);
    EXPECT_EQ(serverPlot().parts->size(), 1u);

    choose(chapterMenu(u"Melt"_s), u"Move to part…"_s);
    options = dialog()->findChildren<LabelOption *>(u"partOption"_s);
    options[1]->setFocus();
    QTest::keyClick(options[1], Qt::Key_Space);
    EXPECT_TRUE(spinUntil([&] { return serverChapter(u"Melt"_s)->plotPartId == rise.id; }));

    // The picker: "Change act label" now, and "None" clears it.
    ASSERT_TRUE(spinUntil([&] { return column(u"Melt"_s) && chapterMenu(u"Melt"_s); }));
    choose(chapterMenu(u"Melt"_s), u"Change act label"_s);
    ASSERT_EQ(dialog()->objectName(), u"actLabelPickerDialog"_s);
    QList<LabelOption *> labels = dialog()->findChildren<LabelOption *>(u"labelOption"_s);
    ASSERT_EQ(labels.size(), 4);
    EXPECT_TRUE(labels[1]->isSelected());   // "Act II"
    screenshot(u"plot_dialog_act_label"_s);
    click(labels.back());
    EXPECT_TRUE(labels.back()->isSelected());
    click(button(u"Save"_s));
    EXPECT_TRUE(spinUntil([&] { return !serverChapter(u"Melt"_s)->actLabel.has_value(); }));

    // Deletions, each after its question.
    ASSERT_TRUE(spinUntil([&] { return chapterMenu(u"Melt"_s) != nullptr; }));
    choose(chapterMenu(u"Melt"_s), u"Delete"_s);
    screenshot(u"plot_dialog_delete_chapter"_s);
    confirmDelete();
    EXPECT_TRUE(spinUntil([&] { return !serverChapter(u"Melt"_s).has_value(); }));
    ASSERT_TRUE(spinUntil([&] { return dividerMenu("partDividerLabel") != nullptr; }));
    choose(dividerMenu("partDividerLabel"), u"Delete"_s);
    confirmDelete();
    EXPECT_TRUE(spinUntil([&] { return serverPlot().parts->empty(); }));
    ASSERT_TRUE(spinUntil([&] { return dividerMenu("bookDividerLabel") != nullptr && !dividerMenu("partDividerLabel"); }));
    choose(dividerMenu("bookDividerLabel"), u"Delete"_s);
    EXPECT_TRUE(dialog()->findChild<QLabel *>(u"confirmMessage"_s)->text() == u"Delete \"Saga\"?"_s);
    confirmDelete();
    EXPECT_TRUE(spinUntil([&] { return serverPlot().books->empty(); }));
    EXPECT_TRUE(spinUntil([&] { return named<QWidget>(u"plotEmptyState"_s) != nullptr; }));
}

TEST_F(PlotEditorRun, AfterAnEditTheServerHoldsOneThumbnailAndTheTreeReadsIt)
{
    showWorkspace();
    openPlotFromTree();
    click(named(u"newChapterButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("chapterTitleField"), u"Thaw"_s);
    click(button(u"Create"_s));
    ASSERT_TRUE(spinUntil([&] { return serverPlot().thumbnailPath.has_value(); }));
    ASSERT_EQ(thumbnails().size(), 1);
    const QString stored = QDir(server->thumbnailFolder()).filePath(thumbnails().front());
    EXPECT_TRUE(serverPlot().thumbnailPath->endsWith(thumbnails().front()));
    QProcess check;
    check.start(u"pngcheck"_s, {stored});
    ASSERT_TRUE(check.waitForFinished(30'000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
    const QImage picture(stored);
    EXPECT_NEAR(std::max(picture.width(), picture.height()), 400, 4);

    // A second edit within the 45 seconds uploads nothing.
    click(column(u"Thaw"_s)->findChild<QAbstractButton *>(u"addSceneTile"_s));
    answerPrompt(u"Scene title"_s, u"Ice"_s);
    ASSERT_TRUE(spinUntil([&] { return serverChapter(u"Thaw"_s)->scenes->size() == 1; }));
    QApplication::processEvents();
    EXPECT_EQ(thumbnails().size(), 1);
    // The tree shows the picture the path names.
    const CoverImageSources sources = container->read(coverImageSourcesProvider);
    EXPECT_EQ(thumbnailImageUrl(serverPlot().thumbnailPath, sources),
              server->baseUrl() + u"images/uploads/thumbnails/"_s + thumbnails().front());
}

TEST_F(PlotEditorRun, TheSameWorkOfflineIsQueuedAndReplays)
{
    showWorkspace();
    openPlotFromTree();
    setOnline(false);
    stopServer();
    ASSERT_TRUE(spinUntil([&] { return !readIsOnline(*container); }));
    click(named(u"newChapterButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
    typeInto(field("chapterTitleField"), u"Offline"_s);
    click(button(u"Create"_s));
    ASSERT_TRUE(spinUntil([&] { return column(u"Offline"_s) != nullptr; }));
    click(column(u"Offline"_s)->findChild<QAbstractButton *>(u"addSceneTile"_s));
    answerPrompt(u"Scene title"_s, u"Snowed in"_s);
    ASSERT_TRUE(spinUntil([&] { return editor()->corkboard()->cards().size() == 1; }));
    choose(chapterMenu(u"Offline"_s), u"Rename"_s);
    answerPrompt(u"Chapter title"_s, u"Cut off"_s);
    ASSERT_TRUE(spinUntil([&] { return column(u"Cut off"_s) != nullptr; }));
    EXPECT_FALSE(queue().pending.empty());
    // The copy has no offline form: refused before anything is written.
    click(named(u"copyToBookButton"_s));
    EXPECT_TRUE(notice().startsWith(u"Error copying plot: "_s)) << notice().toStdString();
    EXPECT_EQ(dialog(), nullptr);
    screenshotWindow(u"plot_offline"_s);

    restartServer();
    setOnline(true);
    ASSERT_TRUE(replayEnded());
    EXPECT_TRUE(queue().pending.empty());
    const std::optional<PlotChapter> replayed = serverChapter(u"Cut off"_s);
    ASSERT_TRUE(replayed);
    ASSERT_TRUE(replayed->scenes);
    ASSERT_EQ(replayed->scenes->size(), 1u);
    EXPECT_EQ(replayed->scenes->front().title, u"Snowed in"_s);
}

TEST_F(PlotEditorRun, TheChosenViewAndTemplateOutliveARestart)
{
    showWorkspace();
    openPlotFromTree();
    auto *templates = named<QToolButton>(u"templateSelector"_s);
    EXPECT_TRUE(templates->text().startsWith(u"Three-Act Structure"_s));
    click(templates);
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    for (int step = 0; step < 8 && !(menu->activeAction() && menu->activeAction()->text() == u"Save the Cat"); ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    screenshotWithPopup(*menu, u"plot_template_menu"_s);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_TRUE(spinUntil([&] { return serverPlot().structureTemplate == u"saveTheCat"_s; }));
    named(u"viewTab_grid"_s)->setFocus();
    QTest::keyClick(named(u"viewTab_grid"_s), Qt::Key_Space);
    EXPECT_EQ(editor()->view(), PlottingView::grid);

    restart();
    openPlotFromTree();
    EXPECT_TRUE(spinUntil([&] { return editor()->view() == PlottingView::grid; }));
    EXPECT_EQ(editor()->structureTemplate(), StructureTemplate::saveTheCat);
    EXPECT_TRUE(named<QToolButton>(u"templateSelector"_s)->text().startsWith(u"Save the Cat"_s));
}

TEST_F(PlotEditorRun, AFailedTemplateSaveShowsTheStoredTemplateAgain)
{
    showWorkspace();
    openPlotFromTree();
    server->failNextCall(u"plot"_s, u"updatePlot"_s);
    click(named<QToolButton>(u"templateSelector"_s));
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    for (int step = 0; step < 8 && !(menu->activeAction() && menu->activeAction()->text() == u"Custom"); ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Could not save template: "_s); })) << notice().toStdString();
    EXPECT_EQ(editor()->structureTemplate(), StructureTemplate::threeAct);
    EXPECT_TRUE(named<QToolButton>(u"templateSelector"_s)->text().startsWith(u"Three-Act Structure"_s));
    EXPECT_FALSE(serverPlot().structureTemplate.has_value());
}

TEST_F(PlotEditorRun, ACommandThatEndsAfterItsTabClosedStillWrites)
{
    showWorkspace();
    openPlotFromTree();
    click(named(u"newBookButton"_s));
    ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"promptDialog"; }));
    auto *field = dialog()->findChild<DialogTextField *>();
    typeInto(field->edit(), u"Saga"_s);
    pressEnter(field->edit());
    QCoreApplication::processEvents();   // the command resumes from the closed dialog: its write is on its way
    controller->closeTab(tabId());
    EXPECT_TRUE(spinUntil([&] { return serverPlot().books && serverPlot().books->size() == 1; }));
    EXPECT_TRUE(spinUntil([&] { return !area->content(tabId()); }));
    EXPECT_TRUE(notice().isEmpty()) << notice().toStdString();
}

TEST_F(PlotEditorRun, NothingToWriteLeavesTheServerAlone)
{
    const PlotChapter chapter = finish(author->client->plot.createPlotChapterFromRequest(
        NewPlotChapterRequest{.plotId = plotId, .title = u"Thaw"_s}));
    showWorkspace();
    openPlotFromTree();
    ASSERT_TRUE(spinUntil([&] { return column(u"Thaw"_s) != nullptr; }));
    const auto stamp = [&] { return serverChapter(u"Thaw"_s)->updatedAt; };
    const auto before = stamp();
    const Plot plotBefore = serverPlot();
    struct Case
    {
        const char *name;
        std::function<void()> run;
    };
    const std::vector<Case> cases{
        {"rename to the same title", [&] { choose(chapterMenu(u"Thaw"_s), u"Rename"_s); answerPrompt(u"Chapter title"_s, u"Thaw"_s); }},
        {"rename to blanks", [&] { choose(chapterMenu(u"Thaw"_s), u"Rename"_s); answerPrompt(u"Chapter title"_s, u"   "_s); }},
        {"an empty new book", [&] { click(named(u"newBookButton"_s)); answerPrompt(u"Book 1"_s, QString()); }},
        {"a cancelled new part", [&] {
             click(named(u"newPartButton"_s));
             ASSERT_TRUE(spinUntil([&] { return dialog() != nullptr; }));
             click(button(u"Cancel"_s));
         }},
        {"the same part again", [&] {
             choose(chapterMenu(u"Thaw"_s), u"Move to part…"_s);
             click(dialog()->findChildren<LabelOption *>(u"partOption"_s).front());
         }},
        {"a declined deletion", [&] {
             choose(chapterMenu(u"Thaw"_s), u"Delete"_s);
             click(button(u"Cancel"_s));
         }},
        {"the same act label", [&] {
             choose(chapterMenu(u"Thaw"_s), u"Set act label"_s);
             click(button(u"Save"_s));   // "None" chosen, none stored
         }},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        each.run();
        ASSERT_TRUE(spinUntil([&] { return dialog() == nullptr; }));
        QApplication::processEvents();
        EXPECT_EQ(stamp(), before);
        const Plot now = serverPlot();
        EXPECT_EQ(now.books.value_or(RecordList<PlotBook>()).size(), plotBefore.books.value_or(RecordList<PlotBook>()).size());
        EXPECT_EQ(now.parts.value_or(RecordList<PlotPart>()).size(), plotBefore.parts.value_or(RecordList<PlotPart>()).size());
    }
    EXPECT_TRUE(serverChapter(u"Thaw"_s).has_value());
    EXPECT_EQ(chapter.id, serverChapter(u"Thaw"_s)->id);
}

// The copy's draft as the server holds it: chapter titles, each with its scene names.
QStringList draftShape(Client &client, const Uuid &draftId)
{
    QStringList shape;
    for (const Chapter &chapter : finish(client.projects.getChaptersAndScenesForDraft(draftId))) {
        QStringList scenes;
        for (const Scene &scene : chapter.scenes.value_or(RecordList<Scene>()))
            scenes << scene.title;
        shape << chapter.title + u':' + scenes.join(u',');
    }
    return shape;
}

TEST_F(PlotEditorRun, CopyToBookAppendsReplacesAndKeepsTheDraftOnAFailure)
{
    Client &client = *author->client;
    const PlotChapter one = finish(client.plot.createPlotChapterFromRequest(NewPlotChapterRequest{.plotId = plotId, .title = u"Thaw"_s}));
    const PlotChapter two = finish(client.plot.createPlotChapterFromRequest(NewPlotChapterRequest{.plotId = plotId, .title = u"Flood"_s}));
    for (const char *title : {"Ice", "Crack"})
        finish(client.plot.createPlotSceneFromRequest(NewPlotSceneRequest{.plotChapterId = one.id, .title = QString::fromLatin1(title)}));
    const Draft draft = serverDraft();
    const QStringList before = draftShape(client, draft.id);
    ASSERT_EQ(before.size(), 1);   // the book's first chapter

    showWorkspace();
    openPlotFromTree();
    ASSERT_TRUE(spinUntil([&] { return column(u"Flood"_s) != nullptr; }));
    const auto pickDraft = [&] {
        delete SnackBar::current(&window);   // the notice of the copy before
        click(named(u"copyToBookButton"_s));
        ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->findChild<QAbstractButton *>(u"bookRow"_s); }));
        click(dialog()->findChild<QAbstractButton *>(u"bookRow"_s));
        click(button(u"Next"_s));
        ASSERT_TRUE(spinUntil([&] {
            for (QAbstractButton *row : dialog()->findChildren<QAbstractButton *>(u"draftRow"_s))
                if (row->isVisible())
                    return true;
            return false;
        }));
        for (QAbstractButton *row : dialog()->findChildren<QAbstractButton *>(u"draftRow"_s))
            if (row->isVisible())
                click(row);
        click(button(u"Copy"_s));
    };
    const auto copyWith = [&](const QString &answer) {
        pickDraft();
        ASSERT_TRUE(spinUntil([&] { return dialog() && dialog()->objectName() == u"existingChaptersDialog"; }));
        if (answer == u"Append")
            screenshot(u"plot_dialog_existing_chapters"_s);
        click(button(answer));
        ASSERT_TRUE(spinUntil([&] { return !notice().isEmpty() && !editor()->isCopying() && dialog() == nullptr; }));
    };

    copyWith(u"Append"_s);
    EXPECT_TRUE(notice().contains(u"Copied 2 chapter(s) to \""_s)) << notice().toStdString();
    EXPECT_EQ(draftShape(client, draft.id), QStringList({before.front(), u"Thaw:Ice,Crack"_s, u"Flood:"_s}));

    copyWith(u"Replace"_s);
    EXPECT_EQ(draftShape(client, draft.id), QStringList({u"Thaw:Ice,Crack"_s, u"Flood:"_s}));

    // A failure in the middle: what the draft held stays, next to what was made before it.
    server->failNextCall(u"projects"_s, u"createScene"_s);
    copyWith(u"Replace"_s);
    EXPECT_TRUE(notice().startsWith(u"Error copying plot: "_s)) << notice().toStdString();
    const QStringList after = draftShape(client, draft.id);
    ASSERT_GE(after.size(), 2);
    EXPECT_EQ(after.mid(0, 2), QStringList({u"Thaw:Ice,Crack"_s, u"Flood:"_s}));
    EXPECT_FALSE(editor()->isCopying());
    EXPECT_TRUE(named(u"copyToBookButton"_s)->isEnabled());

    // A draft whose chapters cannot be read is no empty draft: nothing is asked, nothing written.
    server->failNextCall(u"projects"_s, u"getChaptersAndScenesForDraft"_s);
    pickDraft();
    ASSERT_TRUE(spinUntil([&] { return notice().startsWith(u"Error copying plot: "_s); })) << notice().toStdString();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(draftShape(client, draft.id), after);
}

} // namespace
} // namespace brevadine::app::testing
