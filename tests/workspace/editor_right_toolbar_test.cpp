// tests/workspace/editor_right_toolbar_test.cpp: the studios' generic right toolbar offscreen,
// driven from the keyboard: the first panel open at the start, choosing, closing and collapsing,
// and a studio's rebuild with a new list.
#include "app/writing_panels/editor_right_toolbar.h"
#include "app/writing_panels/width_box.h"
#include "tests/workspace/controller_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace brevadine::app {
namespace {

using namespace testing;

// The window has no layout, so nothing sizes the toolbar by itself: show() builds both, and
// place() must run again after a part opens, closes or collapses. press() does that on its own. A
// test that calls choose() or setPanels() directly reads only ids and texts, which need no
// geometry.
class EditorToolbar : public ::testing::Test
{
protected:
    // The comic studio's six panels, each with a field whose text shows whether it was kept.
    std::vector<EditorRightToolbarPanel> comicPanels()
    {
        const std::vector<std::pair<QString, QString>> entries{
            {QStringLiteral("goals"), QStringLiteral("Goals & Insights")}, {QStringLiteral("panels"), QStringLiteral("Panels")},
            {QStringLiteral("art"), QStringLiteral("Art")}, {QStringLiteral("lettering"), QStringLiteral("Lettering")},
            {QStringLiteral("order"), QStringLiteral("Order")}, {QStringLiteral("selection"), QStringLiteral("Selection")}};
        std::vector<EditorRightToolbarPanel> panels;
        for (const auto &[id, label] : entries) {
            // The content is made anew on every call, so a second comicPanels() gives the same ids
            // with different widgets.
            auto *content = new QWidget;
            auto *column = new QVBoxLayout(content);
            column->addWidget(new QLabel(label + QStringLiteral(" inspector"), content));
            auto *field = new QLineEdit(content);
            // The panel's id is also the field's object name, which is how a test finds the field
            // again inside the window.
            field->setObjectName(id);
            field->setPlaceholderText(QStringLiteral("Name"));
            column->addWidget(field);
            column->addStretch(1);
            panels.push_back({.id = id, .label = label, .icon = QStringLiteral("dashboard"), .child = content});
        }
        return panels;
    }
    EditorRightToolbar &show()
    {
        window = std::make_unique<QWidget>();
        window->resize(560, 480);
        toolbar = new EditorRightToolbar(container, comicPanels(), window.get());
        window->show();
        QApplication::setActiveWindow(window.get());
        place();
        return *toolbar;
    }
    void place()
    {
        // Both boxes must be at rest before the size hint is read, so that the geometry and the
        // widths a test checks are the final ones. A failed ASSERT_TRUE leaves place() alone, not
        // the test that called it.
        ASSERT_TRUE(spinUntil([&] { return !toolbar->panelBox()->isAnimating() && !toolbar->railBox()->isAnimating(); }))
            << "the toolbar never stopped moving";
        // Holds the toolbar against the window's right edge: a hint of 380 in the 560 wide window
        // would put it at x = 180.
        toolbar->setGeometry(window->width() - toolbar->sizeHint().width(), 0, toolbar->sizeHint().width(), window->height());
    }
    void press(QWidget *target, Qt::Key key)
    {
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, key);
        place();
    }

    // Declared before the window so that it is destroyed after it: the toolbar is built on this
    // container and goes with its parent window.
    ProviderContainer container;
    std::unique_ptr<QWidget> window;
    QPointer<EditorRightToolbar> toolbar;
};

TEST_F(EditorToolbar, OpensOnTheFirstPanelAndAnsweringTheRailFromTheKeyboard)
{
    EditorRightToolbar &bar = show();
    EXPECT_EQ(bar.activePanelId(), QStringLiteral("goals"));
    EXPECT_TRUE(bar.isPanelOpen());
    EXPECT_FALSE(bar.isRailCollapsed());
    EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("Goals & Insights"));
    EXPECT_EQ(bar.panelBox()->width(), 320);
    ASSERT_TRUE(bar.railButton(QStringLiteral("art")));
    EXPECT_EQ(bar.railButton(QStringLiteral("art"))->objectName(), QStringLiteral("editor-toolbar-art"));
    EXPECT_EQ(bar.closeButton()->toolTip(), QStringLiteral("Close panel"));

    // Close: no button marked active, then any button opens its panel.
    press(bar.closeButton(), Qt::Key_Space);
    EXPECT_FALSE(bar.isPanelOpen());
    // Closing takes the panel's whole width away but leaves the rail, whose buttons are needed to
    // open a panel again.
    EXPECT_EQ(bar.panelBox()->width(), 0);
    press(bar.railButton(QStringLiteral("lettering")), Qt::Key_Return);
    EXPECT_TRUE(bar.isPanelOpen());
    EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("Lettering"));

    // Collapsing and expanding brings back the same panel with its content's state.
    auto *field = window->findChild<QLineEdit *>(QStringLiteral("lettering"));
    ASSERT_TRUE(field);
    QTest::keyClicks(field, QStringLiteral("Balloon"));
    press(bar.collapseToggle(), Qt::Key_Space);
    EXPECT_TRUE(bar.isRailCollapsed());
    EXPECT_EQ(bar.railBox()->width(), 0);
    press(bar.collapseToggle(), Qt::Key_Return);
    EXPECT_EQ(bar.activePanelId(), QStringLiteral("lettering"));
    // This is the pointer found before the collapse, so the typed text is read from the very same
    // widget and not from a rebuilt one.
    EXPECT_EQ(field->text(), QStringLiteral("Balloon"));

    // The button of the panel already shown changes nothing.
    press(bar.railButton(QStringLiteral("lettering")), Qt::Key_Space);
    EXPECT_TRUE(bar.isPanelOpen());
    EXPECT_EQ(bar.activePanelId(), QStringLiteral("lettering"));
    const QDir dir(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    // Saving does not create folders, so the directory is made first; mkpath() also succeeds when
    // it is there already.
    dir.mkpath(QStringLiteral("."));
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(dir.filePath(QStringLiteral("editor-right-toolbar.png"))));
}

TEST_F(EditorToolbar, ARebuiltListKeepsTheChoiceAndFallsBackToTheFirstEntry)
{
    EditorRightToolbar &bar = show();
    bar.choose(QStringLiteral("order"));
    bar.setPanels(comicPanels());
    EXPECT_EQ(bar.activePanelId(), QStringLiteral("order"));
    EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("Order"));

    // A list without the chosen id shows its first entry, with no button marked active.
    std::vector<EditorRightToolbarPanel> fewer = comicPanels();
    // Index 4 is "order", counted from "goals" at 0, which is the panel chosen above.
    fewer.erase(fewer.begin() + 4);
    bar.setPanels(std::move(fewer));
    // The fallback is read through shownPanel(), the panel on view, and not through
    // activePanelId(), the choice.
    EXPECT_EQ(bar.shownPanel().id, QStringLiteral("goals"));
    EXPECT_EQ(bar.titleLabel()->text(), QStringLiteral("Goals & Insights"));
    EXPECT_EQ(bar.railButton(QStringLiteral("order")), nullptr);
    bar.choose(QStringLiteral("art"));
    EXPECT_EQ(bar.shownPanel().id, QStringLiteral("art"));
}

} // namespace
} // namespace brevadine::app
