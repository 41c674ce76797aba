// tests/tools/tools_section_test.cpp: the Tools section's landing page online and offline, the
// connection returning with no action of the author's, a tap just after the connection went,
// the way into a tool and back, and the tools not built yet saying so.
#include "tests/tools/tools_fixture.h"

#include "app/components/help_icon_button.h"

#include <QToolButton>

namespace brevadine::app::testing {
namespace {

const QStringList kTitles{QStringLiteral("Name Generator"), QStringLiteral("Cover Art Generator"), QStringLiteral("AI Editor"),
                          QStringLiteral("Manuscript Analysis")};

class ToolsSectionTest : public ToolsFixture
{
protected:
    QStringList titles() const
    {
        QStringList shown;
        for (ToolCard *card : tools->landing()->cards())
            shown << card->title();
        return shown;
    }
    bool allOffline(bool offline) const
    {
        return std::ranges::all_of(tools->landing()->cards(), [&](ToolCard *card) {
            return card->isDisabled() == offline && card->findChild<QWidget *>(QStringLiteral("offlineBadge"))->isVisible() == offline
                && card->findChild<QLabel *>(QStringLiteral("offlineFooter"))->isVisible() == offline;
        });
    }
};

TEST_F(ToolsSectionTest, TheLandingPageFollowsTheConnection)
{
    showTools();
    EXPECT_EQ(titles(), kTitles);
    EXPECT_EQ(tools->findChild<QLabel *>(QStringLiteral("toolsTitle"))->text(), QStringLiteral("Tools"));
    EXPECT_EQ(tools->findChild<HelpIconButton *>()->topicId(), QStringLiteral("tools"));
    EXPECT_TRUE(allOffline(false));
    shootWindow(QStringLiteral("tools-01-landing"));

    setOnline(false);
    ASSERT_TRUE(spinUntil([&] { return allOffline(true); }));
    EXPECT_EQ(tools->landing()->cards().front()->findChild<QLabel *>(QStringLiteral("offlineFooter"))->text(),
              QStringLiteral("Requires internet connection"));
    ToolCard *editor = tools->landing()->card(QStringLiteral("AI Editor"));
    EXPECT_EQ(editor->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(editor, Qt::LeftButton);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(tools->openTool().isEmpty()) << "offline cards take no taps";
    shootWindow(QStringLiteral("tools-02-offline"));

    // Back online: tappable at once, nothing for the author to do.
    setOnline(true);
    ASSERT_TRUE(spinUntil([&] { return allOffline(false); }));
    QTest::mouseClick(editor, Qt::LeftButton);
    EXPECT_EQ(tools->openTool(), QStringLiteral("AI Editor"));
    EXPECT_NE(qobject_cast<AiEditorScreen *>(tools->toolScreen()), nullptr);

    // An open tool stays open when the connection drops.
    setOnline(false);
    QApplication::processEvents();
    EXPECT_EQ(tools->openTool(), QStringLiteral("AI Editor"));
}

TEST_F(ToolsSectionTest, ATapJustAfterTheConnectionDroppedOpensNothing)
{
    showTools();
    ASSERT_TRUE(allOffline(false));
    setOnline(false);
    tools->handleToolTap(QStringLiteral("AI Editor"));   // from a card still drawn online
    EXPECT_TRUE(tools->openTool().isEmpty());
    EXPECT_EQ(tools->toolScreen(), nullptr);
}

TEST_F(ToolsSectionTest, GoingBackShowsTheLandingPageAndReopeningStartsAfresh)
{
    AiEditorScreen *screen = openEditor();
    typeExcerpt(screen, QStringLiteral("Words the author typed."));
    pressKey(screen->backButton());
    EXPECT_TRUE(tools->openTool().isEmpty());
    EXPECT_TRUE(tools->landing()->isVisible());
    EXPECT_TRUE(tools->landing()->card(QStringLiteral("AI Editor"))->hasFocus()) << "the keyboard is back on the card";
    AiEditorScreen *again = openEditor();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->excerptField()->toPlainText().isEmpty());

    pressKey(again->backButton());
    // Every other card opens its own screen, not a page saying it is not there yet.
    for (const QString &title : {QStringLiteral("Name Generator"), QStringLiteral("Manuscript Analysis"), QStringLiteral("Cover Art Generator")}) {
        ToolCard *card = tools->landing()->card(title);
        card->setFocus();
        QTest::keyClick(card, Qt::Key_Space);
        ASSERT_EQ(tools->openTool(), title);
        ASSERT_NE(tools->toolScreen(), nullptr);
        EXPECT_EQ(tools->toolScreen()->findChild<QLabel *>(QStringLiteral("toolPendingText")), nullptr);
        pressKey(tools->toolScreen()->findChild<QToolButton *>(QStringLiteral("toolBack")));
        EXPECT_TRUE(tools->openTool().isEmpty());
    }
    tools->handleToolTap(QStringLiteral("Plot Doctor"));   // no such tool
    EXPECT_TRUE(tools->openTool().isEmpty());
    EXPECT_EQ(tools->toolScreen(), nullptr);
}

} // namespace
} // namespace brevadine::app::testing
