// tests/richtext/editor/input_method_test.cpp: the editor widget as the input method's client:
// composition drawn inside the paragraph and committed once, replacements of surrounding text,
// what the input method is told, and paste from the keyboard.
#include "editor_test_support.h"

#include "richtext/editor/raw_editor/raw_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextCharFormat>

namespace editor_test {
namespace {

struct ImeEditor
{
    explicit ImeEditor(const char *deltaJson, bool readOnly = false, RichRawEditorConfig config = {})
        : controller(std::make_shared<Document>(documentOf(deltaJson)), std::make_shared<SharedClipboard>(), readOnly),
          editor(controller, std::move(config))
    {
        subscription = controller.changes().listenInStep([this](const DocChange &) { ++changes; });
        editor.resize(420, 160);
        editor.show();
        editor.setFocus();
        QApplication::processEvents();
    }
    void send(QInputMethodEvent &event)
    {
        QApplication::sendEvent(&editor, &event);
        QApplication::processEvents();
        editor.viewport()->repaint();   // lays out what shows, as a frame would
    }
    void compose(const QString &text, int cursor)
    {
        QInputMethodEvent event(text, {{QInputMethodEvent::Cursor, cursor, 1, QVariant()}});
        send(event);
    }
    void commit(const QString &text, int replacementStart = 0, int replacementLength = 0)
    {
        QInputMethodEvent event;
        event.setCommitString(text, replacementStart, replacementLength);
        send(event);
    }
    // What the first line shows, preedit included.
    [[nodiscard]] QString shownLine()
    {
        return dynamic_cast<const RenderEditableTextLine &>(editor.renderEditor().childAt(0)).body().text();
    }
    [[nodiscard]] QString text() const { return controller.document().toPlainText(); }
    // As the input method asks it: through QWidget, where the query is public.
    [[nodiscard]] QVariant query(Qt::InputMethodQuery query) const { return static_cast<const QWidget &>(editor).inputMethodQuery(query); }
    [[nodiscard]] QRectF caret() const { return query(Qt::ImCursorRectangle).toRectF(); }

    RichController controller;
    RichRawEditor editor;
    ChangeStream::Subscription subscription;
    int changes = 0;
};

TEST(InputMethodComposition, PreeditShowsInTheLineAndOnlyTheCommitReachesTheDocument)
{
    ImeEditor ime(R"([{"insert":"ab\n"}])");
    ime.controller.updateSelection(TextSelection::collapsed(1));
    const QRectF before = ime.caret();

    ime.compose(QStringLiteral("ka"), 2);
    EXPECT_EQ(ime.shownLine(), QStringLiteral("akab"));
    EXPECT_EQ(ime.text(), QStringLiteral("ab\n"));
    EXPECT_EQ(ime.changes, 0);
    // The caret, and with it the input method's candidate window, stands inside the preedit.
    EXPECT_GT(ime.caret().left(), before.left() + 5);
    EXPECT_EQ(ime.controller.selection(), TextSelection::collapsed(1));
    // Surrounding text is the document's: the preedit is not part of it.
    EXPECT_EQ(ime.query(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));

    ime.compose(QStringLiteral("かな"), 1);   // converted, the caret between the two
    EXPECT_EQ(ime.shownLine(), QStringLiteral("aかなb"));
    EXPECT_EQ(ime.changes, 0);

    ime.commit(QStringLiteral("かな"));
    EXPECT_EQ(ime.text(), QStringLiteral("aかなb\n"));
    EXPECT_EQ(ime.changes, 1);   // one change: one undo step, one autosave, one spell check
    EXPECT_EQ(ime.shownLine(), QStringLiteral("aかなb"));
    EXPECT_TRUE(ime.editor.preeditText().isEmpty());
    EXPECT_EQ(ime.controller.selection(), TextSelection::collapsed(3));

    // A composition given up leaves nothing behind.
    ime.compose(QStringLiteral("zz"), 2);
    EXPECT_EQ(ime.shownLine(), QStringLiteral("aかなzzb"));
    QInputMethodEvent cancel;
    ime.send(cancel);
    EXPECT_EQ(ime.shownLine(), QStringLiteral("aかなb"));
    EXPECT_EQ(ime.text(), QStringLiteral("aかなb\n"));
    EXPECT_EQ(ime.changes, 1);
    EXPECT_NEAR(ime.caret().left(), ime.editor.renderEditor().getLocalRectForCaret({3}).left(), 0.5);
}

TEST(InputMethodComposition, PreeditInALaterLineAndTheCaretFollowingIt)
{
    ImeEditor ime(R"([{"insert":"one\ntwo\n"}])");
    ime.controller.updateSelection(TextSelection::collapsed(7));   // the end of "two"
    ime.compose(QStringLiteral("ni"), 2);
    const auto &second = dynamic_cast<const RenderEditableTextLine &>(ime.editor.renderEditor().childAt(1));
    EXPECT_EQ(second.body().text(), QStringLiteral("twoni"));
    EXPECT_EQ(ime.shownLine(), QStringLiteral("one"));
    // The caret moves (a click, a key the input method let through): the preedit goes with it.
    ime.controller.updateSelection(TextSelection::collapsed(1));
    ime.editor.viewport()->repaint();
    EXPECT_EQ(ime.shownLine(), QStringLiteral("onine"));
    EXPECT_EQ(second.body().text(), QStringLiteral("two"));
    EXPECT_EQ(ime.changes, 0);
}

TEST(InputMethodComposition, ComposingOverASelectionReplacesItOnceAndTheInputMethodsMarksAreKept)
{
    ImeEditor ime(R"([{"insert":"hello world\n"}])");
    ime.controller.updateSelection(TextSelection(6, 11));
    QTextCharFormat clause;
    clause.setBackground(QColor(0xffd54f));
    QInputMethodEvent event(QStringLiteral("wa"), {{QInputMethodEvent::TextFormat, 0, 2, clause},
                                                   {QInputMethodEvent::Cursor, 2, 1, QVariant()}});
    ime.send(event);
    EXPECT_EQ(ime.text(), QStringLiteral("hello \n"));   // the selection went, as a typed key takes it
    EXPECT_EQ(ime.shownLine(), QStringLiteral("hello wa"));
    EXPECT_EQ(ime.changes, 1);
    EXPECT_EQ(ime.editor.preedit().formats.size(), 1);
    // Updating the preedit changes nothing more in the document.
    ime.compose(QStringLiteral("wai"), 3);
    EXPECT_EQ(ime.changes, 1);
    ime.commit(QStringLiteral("わい"));
    EXPECT_EQ(ime.text(), QStringLiteral("hello わい\n"));
    EXPECT_EQ(ime.changes, 2);
}

TEST(InputMethodComposition, ReplacementsCountFromTheCaretAndStayInTheCaretsLine)
{
    struct Case
    {
        const char *name;
        qsizetype caret;
        int start;
        int length;
        const char *commit;
        const char *expected;
        qsizetype caretAfter;
    };
    const Case cases[] = {
        {"corrects_the_word_before", 7, -3, 3, "two", "one\ntwo two\n", 7},   // "twx" -> "two"
        {"deletes_around_the_caret", 8, -1, 2, "", "one\ntwxwo\n", 7},
        {"reaches_no_further_than_the_line_start", 5, -4, 4, "T", "one\nTtwo\n", 5},
        {"stops_at_the_line_break", 10, 0, 9, "!", "one\ntwx tw!\n", 11},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        ImeEditor ime(R"([{"insert":"one\ntwx two\n"}])");
        ime.controller.updateSelection(TextSelection::collapsed(row.caret));
        ime.commit(QString::fromUtf8(row.commit), row.start, row.length);
        EXPECT_EQ(ime.text(), QString::fromUtf8(row.expected));
        EXPECT_EQ(ime.controller.selection(), TextSelection::collapsed(row.caretAfter));
    }
}

TEST(InputMethodComposition, APlaceholderStepsAsideWhileSomethingIsComposed)
{
    RichRawEditorConfig config;
    config.placeholder = QStringLiteral("Write here");
    ImeEditor ime(R"([{"insert":"\n"}])", false, config);
    ASSERT_TRUE(ime.editor.showsPlaceholder());
    ime.compose(QStringLiteral("ni"), 2);
    EXPECT_FALSE(ime.editor.showsPlaceholder());
    EXPECT_EQ(ime.shownLine(), QStringLiteral("ni"));
    QInputMethodEvent cancel;
    ime.send(cancel);
    EXPECT_TRUE(ime.editor.showsPlaceholder());
    EXPECT_EQ(ime.changes, 0);
}

TEST(InputMethodComposition, AReadOnlyEditorTakesNoInput)
{
    ImeEditor ime(R"([{"insert":"ab\n"}])", true);
    EXPECT_FALSE(ime.query(Qt::ImEnabled).toBool());
    ime.compose(QStringLiteral("ka"), 2);
    ime.commit(QStringLiteral("x"));
    EXPECT_EQ(ime.text(), QStringLiteral("ab\n"));
    EXPECT_EQ(ime.shownLine(), QStringLiteral("ab"));
    EXPECT_EQ(ime.changes, 0);
}

TEST(InputMethodQueries, TellTheCaretsLineAndPositionsInsideIt)
{
    ImeEditor ime(R"([{"insert":"first\nsecond line\n"}])");
    struct Case
    {
        Qt::InputMethodQuery query;
        QVariant expected;
    };
    ime.controller.updateSelection(TextSelection(8, 12));   // "cond" selected, the caret after it
    const Case cases[] = {
        {Qt::ImSurroundingText, QStringLiteral("second line")},
        {Qt::ImCursorPosition, 6},
        {Qt::ImAnchorPosition, 2},
        {Qt::ImAbsolutePosition, 12},
        {Qt::ImCurrentSelection, QStringLiteral("cond")},
        {Qt::ImTextBeforeCursor, QStringLiteral("second")},
        {Qt::ImTextAfterCursor, QStringLiteral(" line")},
        {Qt::ImHints, int(Qt::ImhMultiLine)},
        {Qt::ImReadOnly, false},
    };
    for (const Case &row : cases)
        EXPECT_EQ(ime.query(row.query), row.expected) << int(row.query);
    // A selection running back into the line above is told as reaching the line's start.
    ime.controller.updateSelection(TextSelection(2, 12));
    EXPECT_EQ(ime.query(Qt::ImAnchorPosition), QVariant(0));
    // The rectangle is the caret's as painted, in the widget, and moves with scrolling.
    const QRectF caret = ime.caret();
    EXPECT_GT(caret.top(), 5);
    EXPECT_GT(caret.height(), 5);
    EXPECT_TRUE(QRectF(ime.editor.rect()).contains(caret.center()));
}

TEST(InputMethodComposition, PreeditIsDrawnUnderlinedInPlace)
{
    ImeEditor ime(R"([{"insert":"Tea and "},{"insert":"cake","attributes":{"bold":true}},{"insert":"\n"}])");
    ime.controller.updateSelection(TextSelection::collapsed(4));
    const QImage plain = ime.editor.viewport()->grab().toImage();
    ime.compose(QStringLiteral("green "), 6);
    const QImage composed = ime.editor.viewport()->grab().toImage();
    EXPECT_NE(plain, composed);
    QDir().mkpath(QStringLiteral(BREVADINE_SCREENSHOT_DIR));
    ime.editor.grab().save(QStringLiteral(BREVADINE_SCREENSHOT_DIR "/editor_preedit.png"));
    ime.commit(QStringLiteral("green "));
    // Committed, the same text shows without the underline.
    EXPECT_NE(ime.editor.viewport()->grab().toImage(), composed);
    EXPECT_EQ(ime.text(), QStringLiteral("Tea green and cake\n"));
}

TEST(KeyboardPaste, CtrlVPastesTheClipboardAtTheSelection)
{
    ImeEditor ime(R"([{"insert":"Dear reader\n"}])");
    QGuiApplication::clipboard()->setText(QStringLiteral("kind "));
    ime.controller.updateSelection(TextSelection::collapsed(5));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(&ime.editor, &press);
    EXPECT_TRUE(press.isAccepted());
    ASSERT_TRUE(waitFor([&] { return ime.text() == QStringLiteral("Dear kind reader\n"); })) << ime.text().toStdString();
    EXPECT_EQ(ime.controller.selection(), TextSelection::collapsed(10));
    // Over a selection the paste takes its place.
    ime.controller.updateSelection(TextSelection(5, 10));
    QGuiApplication::clipboard()->setText(QStringLiteral("dear "));
    QKeyEvent again(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    QApplication::sendEvent(&ime.editor, &again);
    ASSERT_TRUE(waitFor([&] { return ime.text() == QStringLiteral("Dear dear reader\n"); })) << ime.text().toStdString();
}

} // namespace
} // namespace editor_test
