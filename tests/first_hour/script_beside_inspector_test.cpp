// tests/first_hour/script_beside_inspector_test.cpp: a script written in the application as main()
// starts it, at the window sizes authors use, with the inspector open beside it as every script
// opens: each block is drawn whole and reads, the script's toolbar keeps its commands, and the
// rail beside the script leaves the keyboard in it. Pictures of each step go to build/screenshots/.
#include "app/screenplay/screenplay_right_toolbar.h"
#include "app/screenplay/screenplay_workspace.h"
#include "app/screenplay/script_block_widget.h"
#include "app/screenplay/script_editor.h"
#include "export/screenplay/script_editor_controller.h"
#include "tests/first_hour/first_hour_fixture.h"

#include <QTest>
#include <QTextBlock>
#include <QToolButton>

namespace brevadine::app {
namespace {

using namespace first_hour;
using screenplay::ScriptElementType;

struct WindowCase
{
    const char *name;
    QSize size;
    QStringList commands;   // the toolbar's buttons that show beside the page count
};

class ScriptBesideTheInspector : public FirstHourRun, public ::testing::WithParamInterface<WindowCase>
{
protected:
    // The field of the focused block, once it holds the keyboard.
    static ScriptTextField *focusedField(ScreenplayWorkspace &view)
    {
        ScriptTextField *field = nullptr;
        EXPECT_TRUE(spinUntil([&] {
            const std::optional<QString> id = view.controller()->focusedBlockId();
            ScriptBlockWidget *shown = id ? view.editor()->blockWidget(*id) : nullptr;
            field = shown ? shown->field() : nullptr;
            return field && field->hasFocus();
        }));
        return field;
    }
    static ScriptElementType focusedType(ScreenplayWorkspace &view)
    {
        return view.controller()->document().blocks[view.controller()->focusedIndex()].type;
    }
    static QToolButton *toolButtonNamed(QWidget &parent, const QString &tip)
    {
        for (QToolButton *button : parent.findChildren<QToolButton *>())
            if (button->toolTip() == tip)
                return button;
        return nullptr;
    }
    static QRect placeIn(QWidget *widget, QWidget *ancestor) { return {widget->mapTo(ancestor, QPoint(0, 0)), widget->size()}; }
};

// Every block of the script a new author writes, a transition among them, drawn whole on the
// sheet the inspector leaves, its label uncut; the toolbar's buttons inside it, apart, and undo,
// redo, find and the page count among them, each one working.
TEST_P(ScriptBesideTheInspector, DrawsEveryBlockWholeAndKeepsTheCommandsAtHand)
{
    const WindowCase &row = GetParam();
    std::unique_ptr<MainApp> app = start();
    enter(*app);
    openProjectWithScenes(*app, 2);
    ShellWindow &window = app->window();
    window.resize(row.size);
    ASSERT_TRUE(spinUntil([&] { return window.size() == row.size; }));
    ScreenplayWorkspace *view = openScript(*app, QStringLiteral("Pilot"), {{"sceneHeading", QStringLiteral("INT. KITCHEN - NIGHT")},
                                                                        {"action", QStringLiteral("Rain on the glass.")}});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->toolbar()->activePanel(), ScreenplayToolbarPanel::inspector);
    ASSERT_TRUE(spinUntil([&] { return view->toolbar()->panelArea()->isVisible(); }));
    ScriptEditor *editor = view->editor();
    QWidget *sheet = editor->findChild<QWidget *>(QStringLiteral("scriptSheet"));
    ASSERT_NE(sheet, nullptr);

    // After the action, a block of each kind the screen profile lists, typed from the keyboard,
    // the transition last.
    QTest::keyClick(focusedField(*view), Qt::Key_Down);
    const std::vector<std::pair<ScriptElementType, QString>> typed{
        {ScriptElementType::character, QStringLiteral("mara")},
        {ScriptElementType::parenthetical, QStringLiteral("(quietly)")},
        {ScriptElementType::dialogue, QStringLiteral("Is anyone there?")},
        {ScriptElementType::shot, QStringLiteral("CLOSE ON the door")},
        {ScriptElementType::centeredText, QStringLiteral("THE END")},
        {ScriptElementType::transition, QStringLiteral("cut to:")},
    };
    for (const auto &[type, text] : typed) {
        QTest::keyClick(focusedField(*view), Qt::Key_Return, Qt::ControlModifier);
        ScriptTextField *field = focusedField(*view);
        for (int tries = 0; focusedType(*view) != type && tries < screenplay::kScriptElementTypeCount; ++tries)
            QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_EQ(focusedType(*view), type);
        QTest::keyClicks(field, text);
    }
    ScriptTextField *transitionField = focusedField(*view);
    EXPECT_EQ(transitionField->toPlainText(), QStringLiteral("CUT TO:"));
    QApplication::processEvents();
    screenshot(window, shotName(QStringLiteral("script-beside-inspector-%1").arg(QLatin1String(row.name))));

    // Each block's text lies on the sheet, below the one before, and its longest word fits the
    // field's line.
    ScriptBlockWidget *previous = nullptr;
    for (const screenplay::ScriptBlock &block : view->controller()->document().blocks) {
        SCOPED_TRACE(block.text.toStdString());
        ScriptBlockWidget *shown = editor->blockWidget(block.id);
        ASSERT_NE(shown, nullptr);
        ScriptTextField *field = shown->field();
        ASSERT_TRUE(spinUntil([&] { return field->isVisible() && field->width() > 0; }));
        EXPECT_TRUE(sheet->rect().contains(placeIn(field, sheet))) << "the field leaves the sheet";
        EXPECT_GE(field->height(), int(field->document()->size().height())) << "a line is hidden";
        if (previous) {
            EXPECT_GE(placeIn(shown, sheet).y(), placeIn(previous, sheet).bottom()) << "over the block before";
        }
        previous = shown;
        int longest = 0;
        for (const QString &word : field->toPlainText().split(u' '))
            longest = std::max(longest, field->fontMetrics().horizontalAdvance(word));
        EXPECT_GE(field->viewport()->width() - 2 * int(field->document()->documentMargin()), longest)
            << "a word is wider than the field of " << field->width() << " px on a sheet of " << sheet->width();
    }
    EXPECT_EQ(transitionField->document()->lineCount(), 1);
    ScriptBlockWidget *transition = editor->blockWidget(*view->controller()->focusedBlockId());
    ASSERT_TRUE(transition->labelShown());
    auto *label = transition->findChild<QLabel *>(QStringLiteral("scriptElementLabel"));
    ASSERT_TRUE(label && label->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Transition"));
    EXPECT_GE(label->width(), label->sizeHint().width()) << "the label is cut";
    EXPECT_TRUE(sheet->rect().contains(placeIn(label, sheet)));
    auto *typeMenu = transition->findChild<QToolButton *>(QStringLiteral("scriptElementTypeMenu"));
    ASSERT_TRUE(typeMenu && typeMenu->isVisible());
    EXPECT_TRUE(sheet->rect().contains(placeIn(typeMenu, sheet)));

    // What the toolbar shows lies inside it, uncut and apart; undo, redo, find and the page count
    // among it.
    QWidget *toolbar = editor->findChild<QWidget *>(QStringLiteral("scriptToolbar"));
    ASSERT_NE(toolbar, nullptr);
    QList<QWidget *> shown;
    for (QWidget *child : toolbar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            shown << child;
    for (qsizetype a = 0; a < shown.size(); ++a) {
        EXPECT_TRUE(toolbar->rect().contains(shown[a]->geometry())) << shown[a]->toolTip().toStdString();
        EXPECT_GE(shown[a]->width(), shown[a]->sizeHint().width()) << shown[a]->toolTip().toStdString();
        for (qsizetype b = a + 1; b < shown.size(); ++b)
            EXPECT_FALSE(shown[a]->geometry().intersects(shown[b]->geometry()))
                << shown[a]->toolTip().toStdString() << " over " << shown[b]->toolTip().toStdString();
    }
    auto *pages = toolbar->findChild<QLabel *>(QStringLiteral("scriptPageEstimate"));
    ASSERT_TRUE(pages && pages->isVisible());
    EXPECT_EQ(pages->text(), QStringLiteral("1 page"));
    for (const QString &tip : row.commands) {
        QToolButton *button = toolButtonNamed(*toolbar, tip);
        ASSERT_TRUE(button && button->isVisible()) << tip.toStdString();
    }

    // They work, and the keyboard stays in the script: undo takes the last typing back, redo
    // brings it again, and the next key lands in the transition.
    const screenplay::ScriptDocument written = view->controller()->document();
    QTest::mouseClick(toolButtonNamed(*toolbar, QStringLiteral("Undo")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return view->controller()->document() != written; }));
    QTest::mouseClick(toolButtonNamed(*toolbar, QStringLiteral("Redo")), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return view->controller()->document() == written; }));
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Space);
    const auto typedInto = [&](const QString &text) {
        return spinUntil([&] { return view->controller()->document().blocks.back().text == text; });
    };
    const auto focusName = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing"; };
    ASSERT_TRUE(typedInto(QStringLiteral("CUT TO: "))) << "typed into " << focusName();

    // A panel chosen on the rail, the panel closed, the toolbar collapsed and expanded: each
    // click leaves the keyboard in the script.
    ScreenplayRightToolbar *rail = view->toolbar();
    QString expected = QStringLiteral("CUT TO: ");
    const std::vector<std::pair<const char *, QAbstractButton *>> clicks{
        {"outline", rail->railButton(ScreenplayToolbarPanel::outline)},
        {"beats", rail->railButton(ScreenplayToolbarPanel::beats)},
        {"inspector", rail->railButton(ScreenplayToolbarPanel::inspector)},
        {"close", toolButtonNamed(*rail->panelFrame(), QStringLiteral("Close"))},
        {"collapse", rail->toggle()},
        {"expand", rail->toggle()},
        {"inspector again", rail->railButton(ScreenplayToolbarPanel::inspector)},
    };
    for (const auto &[name, button] : clicks) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(spinUntil([&] { return button->isVisible(); }));
        QTest::mouseClick(button, Qt::LeftButton);
        press(Qt::Key_Period);
        expected += u'.';
        ASSERT_TRUE(typedInto(expected)) << "typed into " << focusName();
    }
    ASSERT_TRUE(spinUntil([&] { return rail->activePanel() == ScreenplayToolbarPanel::inspector && rail->panelArea()->isVisible(); }));
    ASSERT_TRUE(spinUntil([&] { return view->status() == SaveStatus::saved && view->controller()->document().blocks.back().text == expected; }));

    // The first block clicked: its label, the longest a block has, reads whole beside the panel.
    const screenplay::ScriptBlock heading = view->controller()->document().blocks.front();
    ScriptBlockWidget *first = editor->blockWidget(heading.id);
    QTest::mouseClick(first->field()->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(spinUntil([&] { return view->controller()->focusedBlockId() == heading.id && first->labelShown(); }));
    auto *headingLabel = first->findChild<QLabel *>(QStringLiteral("scriptElementLabel"));
    ASSERT_TRUE(headingLabel && headingLabel->isVisible());
    EXPECT_EQ(headingLabel->text(), QStringLiteral("Scene heading"));
    EXPECT_GE(headingLabel->width(), headingLabel->sizeHint().width()) << "the label is cut on a sheet of " << sheet->width() << " px";
    EXPECT_TRUE(sheet->rect().contains(placeIn(first->findChild<QToolButton *>(QStringLiteral("scriptElementTypeMenu")), sheet)));
    screenshot(window, shotName(QStringLiteral("script-beside-inspector-%1-after-rail").arg(QLatin1String(row.name))));
}

INSTANTIATE_TEST_SUITE_P(Windows, ScriptBesideTheInspector,
                         ::testing::Values(WindowCase{"1280x800", {1280, 800}, {QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("Find in script"), QStringLiteral("Check script")}},
                                           WindowCase{"800x600", {800, 600}, {QStringLiteral("Undo"), QStringLiteral("Redo")}}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brevadine::app
