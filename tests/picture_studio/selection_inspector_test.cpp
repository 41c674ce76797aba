// tests/picture_studio/selection_inspector_test.cpp: the inspector's story field alone: its
// paragraphs keep the glyphs they were laid out with, and what it shows after each kind of edit
// is what a layout made afresh from the same words shows.
#include "app/picture_studio/selection_inspector.h"
#include "picture_books/picture_book_editing.h"

#include "tests/support/qt_printers.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace brevadine::app::testing {
namespace {

// The field as its paragraphs look when laid out from their words again, nothing kept.
QImage laidOutAfresh(QPlainTextEdit *story)
{
    QTextDocument *document = story->document();
    // With its cache off, a paragraph's layout no longer holds on to the shaped glyphs. This
    // changes the field itself and not a copy, so a caller must take its own picture of the field
    // before calling.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(false);
    // Turning the cache off redraws nothing by itself; reporting the whole text as changed is what
    // has every paragraph laid out again before the grab.
    document->markContentsDirty(0, document->characterCount());
    QApplication::processEvents();
    return story->viewport()->grab().toImage();
}

// The five edits run on one field and build on each other's words and cursor, so reordering them
// changes the final text checked at the end.
TEST(SelectionInspectorStory, ShowsEachEditAsAFreshLayoutWouldAndHandsOnTheWords)
{
    QString handed;
    SelectionInspector inspector({.changed = [](const protocol::PictureBookPageElement &) {},
                                  .textChanged = [&](const QString &text) { handed = text; },
                                  .forward = [] {},
                                  .backward = [] {},
                                  .remove = [] {}},
                                 Qt::black);
    inspector.resize(320, 640);
    inspector.setElement(picture_books::PictureBookEditing::newTextElement(protocol::Uuid::random(), protocol::Uuid::random(), 1,
                                                                          protocol::Timestamp::now()));
    inspector.show();
    QPlainTextEdit *story = inspector.storyText();
    ASSERT_NE(story, nullptr);
    const QString original = story->toPlainText();

    struct Edit
    {
        // Names the edit in a failure message.
        const char *name;
        // Moved from wherever the edit before left the cursor, which matters for a relative move
        // such as NextWord.
        QTextCursor::MoveOperation to;
        std::function<void()> keys;
    };
    // The first edit leaves the cursor after "Once ", so NextWord passes "Type " and the second
    // gives "Once Type upon a time your story here".
    const std::vector<Edit> edits{
        {"typed at the start", QTextCursor::Start, [&] { QTest::keyClicks(story, QStringLiteral("Once ")); }},
        {"typed in the middle", QTextCursor::NextWord, [&] { QTest::keyClicks(story, QStringLiteral("upon a time ")); }},
        {"a new paragraph", QTextCursor::End, [&] {
             QTest::keyClick(story, Qt::Key_Return);
             QTest::keyClicks(story, QStringLiteral("The fox slept."));
         }},
        {"a word rubbed out", QTextCursor::End, [&] {
             // Seven presses take " slept." with its space, leaving "The fox" as the last
             // paragraph.
             for (int i = 0; i < 7; ++i)
                 QTest::keyClick(story, Qt::Key_Backspace);
         }},
        {"a long line wrapped", QTextCursor::Start, [&] { QTest::keyClicks(story, QString(QStringLiteral("and the moon rose ")).repeated(8)); }},
    };
    story->setFocus();
    for (const Edit &edit : edits) {
        QTextCursor cursor = story->textCursor();
        cursor.movePosition(edit.to);
        story->setTextCursor(cursor);
        edit.keys();
        EXPECT_EQ(handed, story->toPlainText()) << edit.name;
        story->clearFocus();   // no caret, which blinks
        QApplication::processEvents();
        // Grabbed before laidOutAfresh lays the same field out again; taken afterwards, it would
        // compare one fresh layout with another.
        const QImage shown = story->viewport()->grab().toImage();
        EXPECT_TRUE(shown == laidOutAfresh(story)) << edit.name;
        story->setFocus();
    }
    EXPECT_TRUE(handed.startsWith(QStringLiteral("and the moon rose ")));
    // Looked for inside the text and not at its start, since the last edit put eight repeats, 144
    // characters, in front of it.
    EXPECT_TRUE(handed.contains(QStringLiteral("Once Type upon a time your story here"))) << handed.toStdString();
    EXPECT_TRUE(handed.endsWith(QStringLiteral("\nThe fox")));
    EXPECT_NE(handed, original);
}

} // namespace
} // namespace brevadine::app::testing
