// tests/commands/help_test.cpp: the help table with AI on and off, its screenshots (shipped, and
// shown in every topic), the topic dialog from a screen's help button, and the documentation
// browser from each of its entries (the top bar's help menu, the narrow bar's menu, the command
// bar), wide and narrow.
#include "app/commands/power_bar.h"
#include "app/help/documentation_dialog.h"
#include "app/help/help_topic_dialog.h"
#include "app/help/help_views.h"
#include "app/shell/help_button.h"
#include "app/components/help_icon_button.h"
#include "app/shell/mobile_top_bar.h"
#include "app/state/feature_flags.h"
#include "tests/commands/command_fixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <map>

namespace brevadine::app::testing {
namespace {

// The AI switch as the test sets it; an invalidation makes the views hear the change.
bool aiSwitch = true;
// Stands in for aiEnabledProvider in the Help fixture. The lambda reads a plain global that the
// container cannot watch, so assigning the bool alone reaches no one; setAi pairs it with an
// invalidation. The global also outlives a single test in the same process, so a test that depends
// on the switch sets it first.
const Provider<bool> testAiProvider(QStringLiteral("testAiProvider"), [](Ref &) { return aiSwitch; });

QStringList idsOf(const std::vector<HelpTopic> &topics)
{
    QStringList ids;
    for (const HelpTopic &topic : topics)
        ids << topic.id;
    return ids;
}

QStringList sectionTitles(const HelpTopic &topic)
{
    QStringList titles;
    for (const HelpSection &section : topic.sections)
        titles << section.title;
    return titles;
}

// The id must be in the list, since the result of the search is dereferenced directly. The
// returned reference points into the given vector, so callers keep that vector in a named variable
// for as long as they use the topic.
const HelpTopic &find(const std::vector<HelpTopic> &topics, const char *id)
{
    return *std::ranges::find(topics, QString::fromLatin1(id), &HelpTopic::id);
}

TEST(HelpTable, AiOffDropsTheToolsTopicAndTheAiSectionsButKeepsTheShortcuts)
{
    const std::vector<HelpTopic> all = visibleHelpTopics(true);
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ(idsOf(all), (QStringList{"dashboard", "projects", "storybook", "comic-book", "screenplay", "workspace", "tasks",
                                       "planning", "collaboration", "social", "quests", "tools", "import_export", "profile",
                                       "settings", "activity_log"}));
    EXPECT_TRUE(sectionTitles(find(all, "settings")).contains(u"AI API keys"));
    EXPECT_TRUE(sectionTitles(find(all, "workspace")).contains(u"AI panels"));

    const std::vector<HelpTopic> off = visibleHelpTopics(false);
    EXPECT_EQ(off.size(), 15u);
    EXPECT_FALSE(idsOf(off).contains(u"tools"));
    EXPECT_FALSE(sectionTitles(find(off, "settings")).contains(u"AI API keys"));
    EXPECT_FALSE(sectionTitles(find(off, "workspace")).contains(u"AI panels"));
    // Exactly one section fewer: the AI panels section goes and the rest of the topic stays.
    EXPECT_EQ(sectionTitles(find(off, "workspace")).size(), sectionTitles(find(all, "workspace")).size() - 1);
    // Shortcuts are not filtered along with the sections. The count stays at 32 with AI off, and
    // the two AI entries looked up below are still among them.
    const std::vector<HelpShortcut> &keys = find(off, "workspace").shortcuts;
    EXPECT_EQ(keys.size(), 32u);
    EXPECT_TRUE(std::ranges::any_of(keys, [](const HelpShortcut &key) { return key.description == u"Open AI Assist"; }));
    EXPECT_TRUE(std::ranges::any_of(keys, [](const HelpShortcut &key) { return key.description == u"Open AI Chat"; }));
    EXPECT_EQ(find(off, "planning").shortcuts.size(), 10u);
}

TEST(HelpTable, TopicByIdReadsTheWholeTableAndFallsBackToTheDashboard)
{
    // The last three rows take the fallback. "Quests" is one of them because ids are compared with
    // their case: "quests" finds the topic, the capital does not.
    const struct
    {
        const char *id;
        const char *title;
    } rows[] = {{"tools", "Tools"}, {"quests", "Quests"}, {"activity_log", "Activity Log"}, {"comic-book", "Comic Books"},
                {"nothing", "Dashboard"}, {"", "Dashboard"}, {"Quests", "Dashboard"}};
    for (const auto &row : rows)
        EXPECT_EQ(topicById(QString::fromLatin1(row.id)).title, QString::fromLatin1(row.title)) << row.id;
}

TEST(HelpTable, StepsAreCountedAsTheTopicsNeedThem)
{
    // A count of 0 is a valid expectation: that section exists but has no steps.
    const struct
    {
        const char *topic;
        const char *section;
        qsizetype steps;
    } rows[] = {{"projects", "Creating a project", 5}, {"dashboard", "Refreshing the numbers", 2},
                {"collaboration", "Sharing a book", 4}, {"settings", "Colour schemes", 3}, {"quests", "How quests work", 0}};
    for (const auto &row : rows) {
        const HelpTopic &topic = topicById(QString::fromLatin1(row.topic));
        const auto section = std::ranges::find(topic.sections, QString::fromLatin1(row.section), &HelpSection::title);
        // Must come before the iterator is used: a renamed section would give end(), and reading
        // steps through it would be undefined.
        ASSERT_NE(section, topic.sections.end()) << row.section;
        EXPECT_EQ(section->steps.size(), row.steps) << row.section;
    }
}

// Every named screenshot ships as a picture that decodes; a name with no file shows the placeholder naming it.
TEST(HelpTable, EveryScreenshotShipsAndDecodes)
{
    QStringList named;
    for (const HelpTopic &topic : helpTopics())
        for (const HelpSection &section : topic.sections)
            if (section.screenshot)
                named << *section.screenshot;
    // Keeps the loop below from passing on nothing, should the table lose its screenshot names.
    EXPECT_GT(named.size(), 40);
    for (const QString &name : named) {
        // QImage is null both when the file cannot be opened and when its format cannot be read,
        // so one check covers the two.
        const QImage image(helpScreenshotPath(name));
        EXPECT_FALSE(image.isNull()) << name.toStdString() << " is missing or does not decode";
        EXPECT_GE(image.width(), 800) << name.toStdString();
        const HelpScreenshot shot(name);
        EXPECT_FALSE(shot.isPlaceholder()) << name.toStdString();
        // 150 is the height the placeholder reports at this width, as the missing picture below
        // confirms. A real picture must report another height, which shows that its own
        // proportions are used.
        EXPECT_NE(shot.heightForWidth(560), 150) << name.toStdString();
    }
    const HelpScreenshot missing(QStringLiteral("no_such_picture.png"));
    EXPECT_TRUE(missing.isPlaceholder());
    EXPECT_EQ(missing.heightForWidth(560), 150);
}

// Drives the help dialogs through the fixture's window. The helpers look the open dialog up again
// on each call instead of keeping a pointer, so they follow a dialog that closes and another that
// opens. Apart from topicDialog and browser, which may return null, the browser helpers expect an
// open browser.
class Help : public CommandFixture
{
protected:
    // Overridden in the constructor, before a test body creates any widget that could read the
    // real switch.
    Help() { container->overrideWith(aiEnabledProvider, testAiProvider); }
    // The order matters: the global is set first, so that a rebuild caused by the invalidation
    // reads the new value. The events are then processed so that queued updates reach the widgets
    // before the caller checks them.
    void setAi(bool on)
    {
        aiSwitch = on;
        container->invalidate(aiEnabledProvider);
        QApplication::processEvents();
    }
    HelpTopicDialog *topicDialog() { return qobject_cast<HelpTopicDialog *>(dialog()); }
    // Hidden browsers are skipped because a closed dialog can remain a child of the window for a
    // while. Null means none is open, which is what the waiting loops test for.
    DocumentationDialog *browser()
    {
        for (DocumentationDialog *shown : window.findChildren<DocumentationDialog *>())
            if (shown->isVisible())
                return shown;
        return nullptr;
    }
    // Read from the list widget rather than from the help table, so it shows what the author sees
    // after a switch change.
    QStringList listed()
    {
        QStringList titles;
        auto *list = browser()->findChild<QListWidget *>(QStringLiteral("documentationTopics"));
        for (int row = 0; row < list->count(); ++row)
            titles << list->item(row)->text();
        return titles;
    }
    QString heading() { return browser()->findChild<QLabel *>(QStringLiteral("documentationHeading"))->text(); }
    // The id is a property of the widget inside the scroll area. That widget is asked for on each
    // call, so the answer stays right if a new topic brings a new widget.
    QString shownTopic()
    {
        return browser()->findChild<QScrollArea *>(QStringLiteral("documentationDetail"))->widget()->property("topicId").toString();
    }
    QStringList shownSections(QWidget *in)
    {
        QStringList titles;
        for (QLabel *label : in->findChildren<QLabel *>(QStringLiteral("helpSectionTitle")))
            titles << label->text();
        return titles;
    }
    // Grabbing the window does not include a separate top-level dialog, so the browser is grabbed
    // by itself and painted over the picture. Its pos() is in screen coordinates and has to be
    // mapped into the window first.
    void shootBrowser(const QString &name)
    {
        QApplication::processEvents();
        QPixmap picture = window.grab();
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(browser()->pos()), browser()->grab());
        // Painting has to end before the pixmap is saved.
        painter.end();
        const QDir folder(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
        // Creates the screenshot folder itself when it does not exist yet.
        folder.mkpath(QStringLiteral("."));
        EXPECT_TRUE(picture.save(folder.filePath(name + QStringLiteral(".png"))));
    }
    // Waits until no browser is visible, so that a later lookup cannot find the old one. A failed
    // ASSERT here leaves just this helper; the calling test goes on.
    void closeBrowser()
    {
        QTest::keyClick(browser(), Qt::Key_Escape);
        ASSERT_TRUE(spinUntil([&] { return !browser(); }));
    }
};

TEST_F(Help, ASectionsHelpButtonOpensItsTopicFromTheKeyboard)
{
    setAi(true);
    auto *button = new HelpIconButton(*container, QStringLiteral("workspace"), &window);
    button->move(20, 20);
    button->show();
    EXPECT_EQ(button->toolTip(), u"Help");
    // Space acts on the focused button, so this covers opening the help without a mouse.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([&] { return topicDialog(); }));
    EXPECT_EQ(topicDialog()->windowTitle(), u"Workspace");
    EXPECT_LE(topicDialog()->width(), 640 + 64);
    EXPECT_TRUE(shownSections(topicDialog()).contains(u"AI panels"));
    EXPECT_NE(topicDialog()->findChild<QLabel *>(QStringLiteral("shortcutsHeading")), nullptr);
    // One chip for each shortcut of the topic: the same 32 that the table test counts.
    EXPECT_EQ(topicDialog()->findChildren<QLabel *>(QStringLiteral("keyChip")).size(), 32);
    screenshot(QStringLiteral("help-01-topic-workspace"));
    // The switch is read live: AI off takes the AI section away while the dialog is open.
    setAi(false);
    // Reads the sections of the dialog that is already open, so the change has to arrive without
    // reopening it.
    ASSERT_TRUE(spinUntil([&] { return !shownSections(topicDialog()).contains(u"AI panels"); }));
    EXPECT_TRUE(shownSections(topicDialog()).contains(u"Tabs and splitting"));
    QTest::keyClick(topicDialog(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return !dialog(); }));

    // The Tools topic opens whole while AI is off: none of its sections is marked.
    auto tools = open(showHelpTopic(*container, &window, QStringLiteral("tools")));
    ASSERT_TRUE(spinUntil([&] { return topicDialog(); }));
    EXPECT_EQ(shownSections(topicDialog()), (QStringList{"AI Editor", "Name Generator", "Cover Art Generator"}));
    EXPECT_EQ(topicDialog()->findChild<QLabel *>(QStringLiteral("shortcutsHeading")), nullptr) << "a topic without shortcuts";
    EXPECT_FALSE(topicDialog()->findChildren<HelpScreenshot *>().isEmpty());
    screenshot(QStringLiteral("help-02-topic-tools-placeholders"));
    click(topicDialog()->findChild<QToolButton *>(QStringLiteral("dialogClose")));
    resultOf(tools);
}

TEST_F(Help, TheHelpMenuOpensTheBrowserOnTheFirstTopicAndTheArrowsWalkTheList)
{
    setAi(true);
    auto *help = new HelpButton(*container, &window);
    help->move(900, 0);
    help->show();
    QTest::mouseClick(help, Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return help->menu()->isVisible(); }));
    // Triggering the action from code does not close the menu as a click would, so it is hidden by
    // hand; an open popup would go on taking the input.
    help->menu()->actions()[0]->trigger();
    help->menu()->hide();
    ASSERT_TRUE(spinUntil([&] { return browser(); }));
    EXPECT_FALSE(browser()->isNarrow());
    // The dialog is larger than its content by 24 in both directions: 924 by 724 on screen for a
    // content of 900 by 700.
    EXPECT_EQ(browser()->size() - QSize(24, 24), QSize(900, 700));
    // The table has 16 topics with AI on; the browser leaves out the Activity Log, which gives 15.
    EXPECT_EQ(listed().size(), 15);
    EXPECT_FALSE(listed().contains(u"Activity Log"));
    EXPECT_EQ(browser()->selectedIndex(), 0);
    EXPECT_EQ(shownTopic(), u"dashboard");
    EXPECT_EQ(heading(), u"Documentation");
    shootBrowser(QStringLiteral("help-03-documentation-wide"));

    // A long topic scrolled down, then the next one from the keyboard: it shows from its top.
    auto *list = browser()->findChild<QListWidget *>(QStringLiteral("documentationTopics"));
    list->setFocus();
    // Five steps down from index 0 reach index 5, the workspace topic in the table's order.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(shownTopic(), u"workspace");
    auto *detail = browser()->findChild<QScrollArea *>(QStringLiteral("documentationDetail"));
    // The scroll range appears once the topic is laid out. Without this wait the maximum could
    // still be 0, and the check for a return to the top would prove nothing.
    ASSERT_TRUE(spinUntil([&] { return detail->verticalScrollBar()->maximum() > 0; }));
    detail->verticalScrollBar()->setValue(detail->verticalScrollBar()->maximum());
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(shownTopic(), u"tasks");
    EXPECT_EQ(detail->verticalScrollBar()->value(), 0);
    EXPECT_EQ(heading(), u"Documentation") << "the wide header keeps its heading";
    // The selected row is also marked by a bold font, so the mark has to move along with the
    // selection.
    EXPECT_TRUE(list->item(browser()->selectedIndex())->font().bold());
    shootBrowser(QStringLiteral("help-04-documentation-tasks"));

    // AI off while open: a topic that stays is still shown; Tools leaves the list, and its
    // selection goes back to the first topic.
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    // Eight steps down from tasks at index 6 lead to index 14, settings, while Tools is still
    // listed at 11.
    ASSERT_EQ(shownTopic(), u"settings");
    setAi(false);
    EXPECT_EQ(listed().size(), 14);
    EXPECT_EQ(shownTopic(), u"settings");
    // Tools stood above the selected topic, so settings moves from 14 to 13. The selection follows
    // the topic, not the row number.
    EXPECT_EQ(browser()->selectedIndex(), 13);
    setAi(true);
    // With AI on again settings is back at 14, and three steps up give 11, Tools. The list pointer
    // taken earlier is still used here, so the browser must refill the same list widget and not
    // replace it.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(list, Qt::Key_Up);
    ASSERT_EQ(shownTopic(), u"tools");
    setAi(false);
    EXPECT_FALSE(listed().contains(u"Tools"));
    // The selected topic itself has gone this time, so there is no row to follow and the selection
    // starts over.
    EXPECT_EQ(browser()->selectedIndex(), 0);
    EXPECT_EQ(shownTopic(), u"dashboard");
    closeBrowser();

    // Reopened, it starts again at the first topic.
    auto again = open(showDocumentation(*container, &window));
    ASSERT_TRUE(spinUntil([&] { return browser(); }));
    EXPECT_EQ(browser()->selectedIndex(), 0);
    closeBrowser();
    resultOf(again);
}

TEST_F(Help, TheNarrowBarsMenuOpensTheListAndAChosenTopicHasAWayBack)
{
    setAi(false);
    // Resized before the browser is opened, because the expected narrow layout and size belong to
    // a window of 500 by 750.
    window.resize(500, 750);
    auto *bar = new MobileTopBar(*container, {}, &window);
    bar->setGeometry(0, 0, 500, MobileTopBar::kHeight);
    bar->show();
    QStringList labels;
    for (QAction *action : bar->overflowMenu()->actions())
        labels << action->text();
    // Fixes the order of the menu too, since Documentation is triggered below by its index 0.
    EXPECT_EQ(labels, (QStringList{"Documentation", "Support", "Feedback", "Refresh"}));
    QTest::mouseClick(bar->findChild<QToolButton *>(QStringLiteral("overflowButton")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return bar->overflowMenu()->isVisible(); }));
    bar->overflowMenu()->actions()[0]->trigger();
    bar->overflowMenu()->hide();
    ASSERT_TRUE(spinUntil([&] { return browser(); }));
    EXPECT_TRUE(browser()->isNarrow());
    // Less the 24 in both directions the content is 476 by 670, so the dialog measures 500 by 694
    // and fills the window's width.
    EXPECT_EQ(browser()->size() - QSize(24, 24), QSize(476, 670));
    // The narrow browser shows either the list or a topic, and it begins with the list, although
    // the wide one opens with a topic beside it.
    EXPECT_FALSE(browser()->isDetailShown());
    EXPECT_EQ(heading(), u"Documentation");
    auto *list = browser()->findChild<QListWidget *>(QStringLiteral("documentationTopics"));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::NoSelection) << "no row is highlighted on the narrow list";
    shootBrowser(QStringLiteral("help-05-documentation-narrow-list"));

    const int planning = int(listed().indexOf(u"Planning"));
    // indexOf gives -1 for a title that is not listed; stopping here keeps that from being used as
    // a row.
    ASSERT_GE(planning, 0);
    // The click goes to the viewport, since the rows are drawn there and visualItemRect is given
    // in its coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(planning)).center());
    ASSERT_TRUE(spinUntil([&] { return browser()->isDetailShown(); }));
    EXPECT_EQ(heading(), u"Planning");
    EXPECT_FALSE(list->isVisible());
    auto *back = browser()->findChild<QToolButton *>(QStringLiteral("documentationBack"));
    EXPECT_TRUE(back->isVisible());
    // The header already carries the topic's name in the narrow layout, so the title label of the
    // topic stays hidden rather than show it twice.
    EXPECT_FALSE(browser()->findChild<QLabel *>(QStringLiteral("documentationTopicTitle"))->isVisible());
    shootBrowser(QStringLiteral("help-06-documentation-narrow-planning"));
    click(back);
    EXPECT_FALSE(browser()->isDetailShown());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(heading(), u"Documentation");
    closeBrowser();
}

TEST_F(Help, TheCommandBarsOpenHelpOpensTheBrowser)
{
    // QPointer turns null when the overlay is deleted, so waiting for it below waits for the bar
    // to be really gone. The AI switch is not set in this test, and nothing it checks depends on
    // it.
    QPointer<PowerBarOverlay> bar = PowerBarOverlay::show(*container, &window);
    QApplication::processEvents();
    // Typed in lower case, this still has to find the row titled Open Help, which Return then
    // runs.
    QTest::keyClicks(bar->field(), QStringLiteral("open help"));
    QTest::keyClick(bar->field(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return !bar; }));
    ASSERT_TRUE(spinUntil([&] { return browser(); }));
    EXPECT_EQ(heading(), u"Documentation");
    shootBrowser(QStringLiteral("help-07-documentation-from-command-bar"));
    click(browser()->findChild<QToolButton *>(QStringLiteral("documentationClose")));
    ASSERT_TRUE(spinUntil([&] { return !browser(); }));
}

// Each topic of the browser, walked from the keyboard, shows its real pictures: none is the
// placeholder, and each section that names one shows it. The one topic the browser leaves out
// shows its picture in its own dialog.
TEST_F(Help, EveryTopicShowsItsRealScreenshots)
{
    setAi(true);
    window.resize(1280, 860);
    auto browsing = open(showDocumentation(*container, &window));
    ASSERT_TRUE(spinUntil([&] { return browser(); }));
    auto *list = browser()->findChild<QListWidget *>(QStringLiteral("documentationTopics"));
    auto *detail = browser()->findChild<QScrollArea *>(QStringLiteral("documentationDetail"));
    list->setFocus();
    // Collects the names in the order of the child widgets, which has to equal the table's order.
    // The comparison with namedIn therefore also catches a missing, repeated or misplaced picture.
    const auto shownPictures = [&](QWidget *in) {
        QStringList names;
        for (HelpScreenshot *shot : in->findChildren<HelpScreenshot *>()) {
            EXPECT_FALSE(shot->isPlaceholder()) << shot->fileName().toStdString();
            names << shot->fileName();
        }
        return names;
    };
    const auto namedIn = [](const HelpTopic &topic) {
        QStringList names;
        for (const HelpSection &section : topic.sections)
            if (section.screenshot)
                names << *section.screenshot;
        return names;
    };
    // Walked in step with the browser's list: one Down key at the end of each round keeps the
    // selected row on the topic of the loop.
    const std::vector<HelpTopic> topics = visibleHelpTopics(true);
    int walked = 0;
    for (const HelpTopic &topic : topics) {
        // Skipped without a key press, because the browser has no row for this topic; a Down here
        // would put the two out of step.
        if (topic.id == u"activity_log")
            continue;
        ASSERT_EQ(shownTopic(), topic.id);
        EXPECT_EQ(shownPictures(detail->widget()), namedIn(topic)) << topic.id.toStdString();
        // Scrolled to the picture, as the author reads down to it: the topic's first, or the one
        // of a step the guide shows (the project read for its mapping, a generated cover, a chosen
        // author).
        static const std::map<QString, QString> shotAt{{QStringLiteral("workspace"), QString()},
                                                       {QStringLiteral("planning"), QString()},
                                                       {QStringLiteral("collaboration"), QString()},
                                                       {QStringLiteral("import_export"), QStringLiteral("import_export_scrivener.png")},
                                                       {QStringLiteral("tools"), QStringLiteral("tools_cover_generator.png")},
                                                       {QStringLiteral("social"), QStringLiteral("social_authors.png")}};
        // Topics that are not in the map are still compared above; they are just not photographed.
        if (const auto at = shotAt.find(topic.id); at != shotAt.end()) {
            HelpScreenshot *shown = nullptr;
            // The test for an unset pointer keeps the first match, as the loop runs on over the
            // remaining pictures.
            for (HelpScreenshot *shot : detail->widget()->findChildren<HelpScreenshot *>())
                if (!shown && (at->second.isEmpty() || shot->fileName() == at->second))
                    shown = shot;
            ASSERT_NE(shown, nullptr) << topic.id.toStdString();
            detail->ensureWidgetVisible(shown, 0, 40);
            // The number is padded to two digits and continues the earlier screenshots: workspace
            // is the first and gets 8 + 0, written 08, and import_export is the sixth and gets 8 +
            // 5 = 13.
            shootBrowser(QStringLiteral("help-%1-topic-%2-pictures").arg(8 + walked, 2, 10, QChar(u'0')).arg(topic.id));
            ++walked;
        }
        QTest::keyClick(list, Qt::Key_Down);
    }
    // One for each entry of the map. A key that no longer matches a topic id would otherwise just
    // leave its picture out unnoticed.
    EXPECT_EQ(walked, 6);
    closeBrowser();
    resultOf(browsing);

    auto log = open(showHelpTopic(*container, &window, QStringLiteral("activity_log")));
    ASSERT_TRUE(spinUntil([&] { return topicDialog(); }));
    // topicById reads the whole table, so it finds this topic although the browser does not list
    // it.
    EXPECT_EQ(shownPictures(topicDialog()), namedIn(topicById(QStringLiteral("activity_log"))));
    click(topicDialog()->findChild<QToolButton *>(QStringLiteral("dialogClose")));
    resultOf(log);
}

} // namespace
} // namespace brevadine::app::testing
