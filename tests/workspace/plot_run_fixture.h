// tests/workspace/plot_run_fixture.h: the plot tab as an author opens it, offscreen, against the
// local server: the workspace shown, the plot opened from the project tree, its widgets found by
// name, menus walked with the keyboard, prompts answered and pictures of each step saved.
#pragma once

#include "app/components/thumbnail_service.h"
#include "app/state/plot_state.h"
#include "app/state/preference_store.h"
#include "app/workspace/docking_area.h"
#include "app/plot/plot_corkboard.h"
#include "app/plot/plot_dialogs.h"
#include "app/plot/plotting_editor.h"
#include "app/workspace/tree/section_tree_view.h"
#include "app/workspace/tree/workspace_tree.h"
#include "app/workspace/workspace_content_factory.h"
#include "app/workspace/workspace_controller.h"
#include "app/workspace/workspace_section.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/workspace/planning_tab_fixture.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

namespace brevadine::app::testing {

using namespace Qt::StringLiterals;

class PlotEditorRun : public PlanningTabFixture
{
protected:
    PlotEditorRun()
    {
        plotId = finish(author->client->plot.createPlotFromRequest(NewPlotRequest{.projectId = projectId, .name = u"Revenge"_s})).id;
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

    // Opens the plot as an author does: the "Plots" row opened, the plot's row selected, Enter.
    void openPlotFromTree(const QString &name = u"Revenge"_s)
    {
        ASSERT_NO_FATAL_FAILURE(openFromTree(WSSection::planning, {u"Plots"_s, name}));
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

    Uuid plotId;
};

} // namespace brevadine::app::testing
