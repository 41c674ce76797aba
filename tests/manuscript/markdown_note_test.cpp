// tests/manuscript/markdown_note_test.cpp: the Markdown note views: what the format buttons insert
// for a table of texts and selections, which lines pair with the rendered check boxes, and the
// labelled field driven offscreen as an author would: click to edit, type, format, Tab away to the
// rendered note, tick a box there. It leaves its picture in build/screenshots/.
#include "app/components/markdown/markdown_note_body.h"
#include "app/components/markdown/markdown_text_field.h"
#include "tests/manuscript/shown_dialogs.h"
#include "tests/support/qt_printers.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

using protocol::testing::spinUntil;

// One press of a format button: the note and selection before it, the note and caret after it. The
// caret is an offset into the expected text, so it already counts the inserted marks.
struct FormatCase
{
    const char *name;
    QString text;
    int start;   // below 0: no valid selection
    int end;
    const char *button;   // "bold", "italic" wrap; the others put a prefix at the line's start
    QString expected;
    int caret;
};

class FormatButtons : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatButtons, InsertTheirMarkdown)
{
    const FormatCase &c = GetParam();
    const QString button = QString::fromLatin1(c.button);
    // The name picks the function and its marks. A name other than the four compared here falls
    // through to the check list prefix, so a misspelt one would be tested as "check".
    const MarkdownEdit edit = button == u"bold"     ? wrapSelection(c.text, c.start, c.end, QStringLiteral("**"), QStringLiteral("**"))
                              : button == u"italic" ? wrapSelection(c.text, c.start, c.end, QStringLiteral("_"), QStringLiteral("_"))
                              : button == u"heading" ? prefixLine(c.text, c.start, QStringLiteral("## "))
                              : button == u"bullet"  ? prefixLine(c.text, c.start, QStringLiteral("- "))
                                                     : prefixLine(c.text, c.start, QStringLiteral("- [ ] "));
    EXPECT_EQ(edit, (MarkdownEdit{c.expected, c.caret}));
}

// Bold on 2 to 6 of "a word b" puts the caret behind the closing marks: 2 + 2 + 4 + 2 = 10, and a
// backward selection gives the same. With nothing selected the caret stays between the marks, at 2
// in "****". A prefix goes to the start of the caret's line and moves the caret by its own length:
// 6 becomes 8 for the bullet. Without a valid selection the end of the text counts as the caret,
// so "a\nb" goes from 3 to 6.
INSTANTIATE_TEST_SUITE_P(Texts, FormatButtons, ::testing::Values(
    FormatCase{"bold_in_an_empty_note", QString(), 0, 0, "bold", QStringLiteral("****"), 2},
    FormatCase{"bold_on_a_word", QStringLiteral("a word b"), 2, 6, "bold", QStringLiteral("a **word** b"), 10},
    FormatCase{"bold_on_a_backward_selection", QStringLiteral("a word b"), 6, 2, "bold", QStringLiteral("a **word** b"), 10},
    FormatCase{"italic_without_a_selection", QStringLiteral("ab"), -1, -1, "italic", QStringLiteral("ab__"), 3},
    FormatCase{"heading_at_the_very_start", QString(), 0, 0, "heading", QStringLiteral("## "), 3},
    FormatCase{"bullet_on_the_second_line", QStringLiteral("one\ntwo"), 6, 6, "bullet", QStringLiteral("one\n- two"), 8},
    FormatCase{"check_list_right_after_a_break", QStringLiteral("one\n"), 4, 4, "check", QStringLiteral("one\n- [ ] "), 10},
    FormatCase{"a_prefix_given_twice", QStringLiteral("- a"), 3, 3, "bullet", QStringLiteral("- - a"), 5},
    FormatCase{"no_valid_selection_prefixes_the_last_line", QStringLiteral("a\nb"), -1, -1, "heading", QStringLiteral("a\n## b"), 6}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TaskLinePairs, AreTheTaskLinesInOrder)
{
    EXPECT_EQ(taskLineIndices(QStringLiteral("- [ ] a\ntext\n  * [X] b\n+ [ ] c\n- [x] d\r\n- [] e")), (QList<int>{0, 2}));
    EXPECT_EQ(taskLineIndices(QString()), QList<int>{});
}

// Shows the field in a real window above a plain line edit, which gives Tab somewhere to move the
// focus. A test calls open() first; until then the pointers are null.
class MarkdownField : public ::testing::Test
{
protected:
    // Returns void because the ASSERT macros leave the function with a plain return.
    void open(const QString &initial)
    {
        host = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(host.get());
        MarkdownNoteLook look{.textColor = QColor(0x26, 0x2A, 0x3C), .fontSize = 12, .placeholder = QStringLiteral("Click to add notes…"),
                              .minLines = 6};
        field = new MarkdownTextField(QStringLiteral("Notes"), initial, look, host.get());
        column->addWidget(field);
        other = new QLineEdit(host.get());
        column->addWidget(other);
        column->addStretch();
        host->resize(520, 420);
        host->setStyleSheet(QStringLiteral("background: white;"));
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        // The spy is made last, so it counts only what the field reports after it is shown with
        // its initial text.
        reported = std::make_unique<QSignalSpy>(field, &MarkdownTextField::changed);
    }
    // An empty string means either that nothing was reported yet or that the last report was an
    // empty note.
    QString lastReported() const { return reported->isEmpty() ? QString() : reported->last().at(0).toString(); }
    // Clicks the middle of a box as the preview draws it. Boxes count from 0 in drawing order, and
    // an empty rectangle fails the test before a click could land elsewhere.
    void tickBox(int box)
    {
        MarkdownPreview *preview = field->body()->preview();
        const QRect rect = preview->checkBoxRect(box);
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(preview, Qt::LeftButton, {}, rect.center());
    }

    // The host owns the field and the line edit as their ancestor widget, so the two raw pointers
    // are good only while it lives. The spy is declared after the host and is therefore destroyed
    // first.
    std::unique_ptr<QWidget> host;
    MarkdownTextField *field = nullptr;
    QLineEdit *other = nullptr;
    std::unique_ptr<QSignalSpy> reported;
};

TEST_F(MarkdownField, IsEditedAfterAClickAndShownRenderedAfterTheFocusLeaves)
{
    open(QString());
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(field->body()->findChild<QWidget *>(QStringLiteral("markdownPlaceholder"))->isVisible());
    QTest::mouseClick(field->body(), Qt::LeftButton);
    ASSERT_TRUE(field->isEditing());
    // The focus may arrive after the click has been handled, and keys typed before that would test
    // something else, so the test waits for it.
    ASSERT_TRUE(spinUntil([&] { return field->editor()->hasFocus(); }));

    QTest::keyClicks(field->editor(), QStringLiteral("Shopping"));
    EXPECT_EQ(lastReported(), QStringLiteral("Shopping"));
    // Return leaves the caret at 9, the start of an empty second line. The button puts its six
    // characters there and moves the caret to 15, so "milk" follows the box.
    QTest::keyClick(field->editor(), Qt::Key_Return);
    // The format buttons take no focus: the caret and editing mode stay.
    QTest::mouseClick(field->body()->formatBar()->findChild<QToolButton *>(QStringLiteral("checkList")), Qt::LeftButton);
    EXPECT_TRUE(field->editor()->hasFocus());
    EXPECT_TRUE(field->isEditing());
    QTest::keyClicks(field->editor(), QStringLiteral("milk"));
    QTest::keyClick(field->editor(), Qt::Key_Return);
    QTest::mouseClick(field->body()->formatBar()->findChild<QToolButton *>(QStringLiteral("checkList")), Qt::LeftButton);
    QTest::keyClicks(field->editor(), QStringLiteral("bread"));
    EXPECT_EQ(lastReported(), QStringLiteral("Shopping\n- [ ] milk\n- [ ] bread"));
    EXPECT_EQ(field->markdown(), lastReported());

    QTest::keyClick(field->editor(), Qt::Key_Tab);   // the focus moves on to the next field
    ASSERT_TRUE(spinUntil([&] { return other->hasFocus(); }));
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(field->body()->preview()->isVisible());
    EXPECT_EQ(field->body()->preview()->checkBoxCount(), 2);

    // Ticking the second box in the preview changes its line, reports it and stays in preview.
    tickBox(1);
    EXPECT_EQ(lastReported(), QStringLiteral("Shopping\n- [ ] milk\n- [x] bread"));
    // The hidden editor must get the change too, or the next edit would start from the old text.
    EXPECT_EQ(field->editor()->toPlainText(), lastReported());
    EXPECT_FALSE(field->isEditing());
    tickBox(1);
    EXPECT_EQ(lastReported(), QStringLiteral("Shopping\n- [ ] milk\n- [ ] bread"));
    tickBox(0);
    EXPECT_EQ(lastReported(), QStringLiteral("Shopping\n- [x] milk\n- [ ] bread"));
    saveScreenshot(host.get(), QStringLiteral("markdown_note_field"));
}

TEST_F(MarkdownField, ABoxBeyondTheTaskLinesChangesNothing)
{
    // The renderer draws a box for the "+" item too; only the "-" lines are task lines.
    open(QStringLiteral("- [ ] one\n- [ ] two\n\n+ [ ] three"));
    MarkdownPreview *preview = field->body()->preview();
    ASSERT_EQ(preview->checkBoxCount(), 3);
    const qsizetype before = reported->size();
    tickBox(2);
    EXPECT_EQ(reported->size(), before);
    EXPECT_EQ(field->markdown(), QStringLiteral("- [ ] one\n- [ ] two\n\n+ [ ] three"));
    EXPECT_FALSE(field->isEditing());
}

TEST_F(MarkdownField, ANoteOfBlanksShowsThePlaceholder)
{
    // The note is not empty, but it has only spaces and line breaks, which would render as nothing
    // to click on.
    open(QStringLiteral("  \n \n"));
    EXPECT_TRUE(field->body()->findChild<QWidget *>(QStringLiteral("markdownPlaceholder"))->isVisible());
    EXPECT_FALSE(field->body()->preview()->isVisible());
    // The box keeps a minimum height although there is no text to fill it. Only a lower bound is
    // checked.
    EXPECT_GE(field->findChild<QFrame *>(QStringLiteral("markdownFieldBox"))->minimumHeight(), 115);
}

} // namespace
} // namespace brevadine::app::testing
