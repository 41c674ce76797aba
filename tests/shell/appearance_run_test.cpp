// tests/shell/appearance_run_test.cpp: the running application's look on the embedded server. At
// the Larger display scale the Tasks board's headings keep to the scale of its cards, the profile
// card cuts a long pen name with an ellipsis, the blog's description field holds its two lines
// whole on its card, the rail keeps its chosen entry in view and the AI keys' buttons get the
// room their labels need, as do the AI tools' controls; a custom scheme's base colour is the
// window's own, maximised too.
#include "app/profile/profile_card.h"
#include "app/settings/api_keys_settings_card.h"
#include "app/settings/settings_section.h"
#include "app/shell/my_app.h"
#include "app/shell/navigation_rail.h"
#include "app/theme/text_scaler.h"
#include "app/social/blog_tab.h"
#include "app/state/author_profile_state.h"
#include "app/state/navigation_state.h"
#include "app/state/project_state.h"
#include "app/state/task_state.h"
#include "app/tasks/task_board_pieces.h"
#include "app/tasks/task_manager_screen.h"
#include "app/theme/appearance_state.h"
#include "app/theme/brevadine_colors.h"
#include "app/tools/tool_cards.h"
#include "app/tools/tools_section.h"
#include "protocol/client/client.h"
#include "tests/shell/shell_run_fixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace brevadine::app {
namespace {

using namespace shell_run;
using protocol::testing::finish;

class AppearanceRun : public ShellRun
{
protected:
    static MyHomePage *home(MainApp &app) { return app.window().findChild<MyHomePage *>(); }

    // Each widget between `widget` and `outer` holds all of it: a parent cuts what runs past it.
    static void expectInside(const QWidget *widget, const QWidget *outer, const char *what)
    {
        ASSERT_NE(widget, nullptr) << what;
        for (const QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            const QRect shown(widget->mapTo(parent, QPoint(0, 0)), widget->size());
            EXPECT_TRUE(parent->rect().contains(shown)) << what << " runs past " << qPrintable(parent->objectName()) << " "
                                                        << qPrintable(parent->metaObject()->className());
            if (parent == outer)
                break;
        }
    }

    // Given less than it asks for, a widget cuts its own text.
    static void expectWhole(const QWidget *widget, const char *what)
    {
        ASSERT_NE(widget, nullptr) << what;
        EXPECT_GE(widget->width(), widget->sizeHint().width()) << what;
        EXPECT_GE(widget->height(), widget->sizeHint().height()) << what;
    }
};

TEST_F(AppearanceRun, TheTasksBoardProfileCardBlogAndKeysShowWhole)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    ShellWindow &window = app->window();
    ProviderContainer &container = app->container();
    protocol::Client &client = *app->bootstrap().client();
    const protocol::AuthorProfile profile = *currentProfile(container.read(authorProfileProvider));
    finish(uiScaleProvider.notifier(container).setScale(UiScale::larger));
    ASSERT_TRUE(spinUntil([&] { return window.findChild<MyApp *>()->textScaler()->factor() == 1.15; }));

    // The profile card: a pen name longer than the card ends in an ellipsis, within the label.
    finish(client.author.updateProfile(profile.id, QStringLiteral("Cleo Vance-Whitmore of the Northern Shore"), std::nullopt,
                                       std::nullopt, std::nullopt, false));
    finish(client.author.setAiEnabled(profile.id, true));
    container.invalidate(authorProfileProvider);
    ProfileCard *card = home(*app)->rail()->profileCard();
    auto *name = card->findChild<QLabel *>(QStringLiteral("profileCardName"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(spinUntil([&] { return name->text().startsWith(QStringLiteral("Cleo")); }));
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width()) << name->text().toStdString();
    screenshot(window, QStringLiteral("larger-scale-01-profile-card"));

    // The Tasks board of the current project: its column headings at the scale of its cards.
    const protocol::Project project =
        finish(client.projects.createProject(protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Winter Book")}));
    finish(client.projects.setAuthorCurrentProject(profile, project.id));
    finish(client.task.createTask(protocol::Task{.title = QStringLiteral("Map the harbour"), .status = QStringLiteral("todo"),
                                                 .priority = QStringLiteral("high"), .authorProfileId = profile.id},
                                  profile.id));
    container.invalidate(initialLoadProvider);
    container.invalidate(tasksProvider);
    requestedSectionProvider.notifier(container).set(BrevadineSection::tasks);
    TaskManagerScreen *board = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        board = find<TaskManagerScreen>(window, QString());
        return board && board->column(QStringLiteral("todo")) && !board->column(QStringLiteral("todo"))->cards().empty();
    }));
    const TaskCard *task = board->column(QStringLiteral("todo"))->cards().front();
    EXPECT_EQ(QFontInfo(task->titleFont()).pixelSize(), qRound(13 * 1.15));
    QLabel *heading = nullptr;
    for (QLabel *label : board->column(QStringLiteral("todo"))->findChildren<QLabel *>())
        if (label->text() == u"To Do")
            heading = label;
    ASSERT_NE(heading, nullptr);
    EXPECT_LE(QFontInfo(heading->font()).pixelSize(), QFontInfo(task->titleFont()).pixelSize() + 2);
    EXPECT_GE(QFontInfo(heading->font()).pixelSize(), QFontInfo(task->titleFont()).pixelSize() - 2);
    screenshot(window, QStringLiteral("larger-scale-02-tasks"));

    // The blog's first page: the description field shows two whole lines.
    socialSubSectionProvider.notifier(container).set(SocialSubSection::myBlog);
    requestedSectionProvider.notifier(container).set(BrevadineSection::social);
    QPlainTextEdit *description = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (description = find<QPlainTextEdit>(window, QStringLiteral("blogDescriptionField"))) != nullptr; }));
    description->setFocus();
    QTest::keyClicks(description, QStringLiteral("Tides and drafts"));
    QTest::keyClick(description, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(description, QStringLiteral("from the harbour"));
    QApplication::processEvents();
    // The caret after the second line's last word lies inside what the field shows.
    EXPECT_LE(description->cursorRect().bottom(), description->viewport()->height());
    EXPECT_GE(description->viewport()->height(), 2 * description->fontMetrics().lineSpacing());
    // And the field itself, its bottom border with it, lies whole on the card.
    expectInside(description, find<QWidget>(window, QStringLiteral("createBlogCard")), "the description field");
    // The blog made, its settings page writes in the fields at the same scale.
    auto *createTitle = find<QLineEdit>(window, QStringLiteral("blogTitleField"));
    ASSERT_NE(createTitle, nullptr);
    const int titlePixels = QFontInfo(createTitle->font()).pixelSize();
    EXPECT_EQ(titlePixels, QFontInfo(description->font()).pixelSize());
    createTitle->setFocus();
    QTest::keyClicks(createTitle, QStringLiteral("Harbour Notes"));
    QTest::keyClick(createTitle, Qt::Key_Return);
    QLineEdit *settingsTitle = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        return find<QWidget>(window, QStringLiteral("blogManagementView"))
               && (settingsTitle = find<QLineEdit>(window, QStringLiteral("blogTitleField"))) && settingsTitle->isVisible();
    }));
    QApplication::processEvents();
    EXPECT_EQ(QFontInfo(settingsTitle->font()).pixelSize(), titlePixels) << "the settings page's title field";
    auto *settingsDescription = find<QPlainTextEdit>(window, QStringLiteral("blogDescriptionField"));
    ASSERT_NE(settingsDescription, nullptr);
    EXPECT_EQ(QFontInfo(settingsDescription->font()).pixelSize(), titlePixels) << "the settings page's description field";
    expectInside(settingsDescription, find<QWidget>(window, QStringLiteral("blogSettingsCard")), "the settings page's description field");
    screenshot(window, QStringLiteral("larger-scale-03b-blog-settings"));

    // The rail, Social's entries open below Social: the one chosen is in view whole, and so are
    // the profile card and the version below the entries.
    BrevadineNavigationRail *rail = home(*app)->rail();
    SubRailItem *myBlog = nullptr;
    for (SubRailItem *item : rail->socialSubMenu()->items())
        if (item->isSelected())
            myBlog = item;
    ASSERT_TRUE(spinUntil([&] {
        QApplication::processEvents();
        return myBlog && rail->rect().contains(QRect(myBlog->mapTo(rail, QPoint(0, 0)), myBlog->size()));
    }));
    expectInside(myBlog, rail, "the chosen Social entry");
    expectInside(rail->profileCard(), rail, "the profile card");
    expectInside(rail->findChild<QLabel *>(QStringLiteral("versionLabel")), rail, "the version");
    screenshot(window, QStringLiteral("larger-scale-03-blog"));

    // A saved key's buttons.
    requestedSectionProvider.notifier(container).set(BrevadineSection::settings);
    ApiKeyRow *row = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        auto *keys = find<ApiKeysSettingsCard>(window, QString());
        return keys && (row = keys->keyRow(protocol::AiPlatform::openAi)) && row->isVisible();
    }));
    QLineEdit *field = row->findChild<QLineEdit *>(QStringLiteral("keyField"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("sk-test-0123456789abcdef"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return row->verifyButton()->isVisible(); }));
    auto *settings = find<SettingsSection>(window, QString());
    settings->scrollArea()->ensureWidgetVisible(row, 0, 120);
    QApplication::processEvents();
    expectWhole(row->verifyButton(), "Verify");
    expectWhole(row->updateButton(), "Update key");
    screenshot(window, QStringLiteral("larger-scale-04-ai-keys"));

    // The AI tools whose controls stand in a pane of their own: its words grow and so does the
    // pane, so nothing runs past its right edge.
    requestedSectionProvider.notifier(container).set(BrevadineSection::tools);
    struct Tool
    {
        const char *title;
        const char *controls;
        const char *picture;
    };
    for (const Tool &tool : {Tool{"Name Generator", "nameGeneratorControls", "larger-scale-05-name-generator"},
                             Tool{"Cover Art Generator", "coverArtControls", "larger-scale-06-cover-art"}}) {
        ToolsSection *tools = nullptr;
        ASSERT_TRUE(spinUntil([&] { return (tools = find<ToolsSection>(window, QString())) && tools->isVisible() && !tools->toolScreen(); }));
        ToolCard *card = tools->landing()->card(QString::fromLatin1(tool.title));
        ASSERT_NE(card, nullptr) << tool.title;
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Return);
        QScrollArea *pane = nullptr;
        ASSERT_TRUE(spinUntil([&] {
            pane = find<QScrollArea>(window, QString::fromLatin1(tool.controls));
            return pane && pane->isVisible() && pane->widget();
        })) << tool.title;
        QApplication::processEvents();
        EXPECT_LE(pane->widget()->minimumSizeHint().width(), pane->viewport()->width()) << tool.title << ": the controls ask for more than the pane";
        EXPECT_LE(pane->widget()->width(), pane->viewport()->width()) << tool.title << ": the controls run past the pane";
        screenshot(window, QString::fromLatin1(tool.picture));
        auto *back = tools->toolScreen()->findChild<QToolButton *>(QStringLiteral("toolBack"));
        ASSERT_NE(back, nullptr);
        QTest::mouseClick(back, Qt::LeftButton);
    }
}

TEST_F(AppearanceRun, ACustomSchemesBaseShowsAroundTheContentAndInAMaximisedWindowsHeadings)
{
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    ShellWindow &window = app->window();
    BrevadinePalette custom = BrevadinePalette::classic();
    custom.id = protocol::Uuid::random().toString();
    custom.name = QStringLiteral("Harbour Night");
    custom.inkBlack = 0xFF7A2E3B;
    finish(themePaletteProvider.notifier(app->container()).setPalette(custom));
    ASSERT_TRUE(spinUntil([&] { return app->container().read(brevadineColorsProvider).inkBlack == custom.inkBlack; }));
    // The margin the window keeps around its content for resizing, on each side.
    ASSERT_TRUE(spinUntil([&] {
        const QImage picture = window.grab().toImage();
        return picture.pixelColor(1, picture.height() / 2) == QColor::fromRgba(custom.inkBlack)
               && picture.pixelColor(picture.width() - 2, picture.height() / 2) == QColor::fromRgba(custom.inkBlack);
    }));
    screenshot(window, QStringLiteral("appearance-custom-base"));

    // Maximised, the window keeps no margin: the base is the ink of the screens' headings, the
    // Tasks board's among them.
    window.showMaximized();
    ASSERT_TRUE(spinUntil([&] { return window.isMaximized(); }));
    ProviderContainer &container = app->container();
    protocol::Client &client = *app->bootstrap().client();
    const protocol::AuthorProfile profile = *currentProfile(container.read(authorProfileProvider));
    const protocol::Project project =
        finish(client.projects.createProject(protocol::NewProjectRequest{.authorProfile = profile, .name = QStringLiteral("Winter Book")}));
    finish(client.projects.setAuthorCurrentProject(profile, project.id));
    container.invalidate(initialLoadProvider);
    container.invalidate(tasksProvider);
    requestedSectionProvider.notifier(app->container()).set(BrevadineSection::tasks);
    const auto showsBase = [&] {
        const QImage picture = window.grab().toImage();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == custom.inkBlack)
                    return true;
        return false;
    };
    ASSERT_TRUE(spinUntil([&] { return find<TaskManagerScreen>(window, QString()) != nullptr; }));
    EXPECT_TRUE(spinUntil(showsBase)) << "the base appears nowhere in the maximised window";
    screenshot(window, QStringLiteral("appearance-custom-base-maximised"));
}

} // namespace
} // namespace brevadine::app
