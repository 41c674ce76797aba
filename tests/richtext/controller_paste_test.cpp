// tests/richtext/controller_paste_test.cpp: paste into a controller in the clipboard's order (HTML,
// a copied Markdown file, plain text), the internal copy between editors, embed placeholders from
// the text-input path, and refused input.
#include "controller_test_support.h"

#include "richtext/paste/paste_limits.h"

#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace richtext_test {
namespace {

// Drives pastes through a controller and checks the resulting document and, in many cases, the
// caret. A test either fills the in-memory clipboard directly or copies from a source controller,
// then pastes into a target that shares the same clipboard and paste cache; that sharing is what
// carries embeds and styles across. The copy must come before the paste, and text put on the
// clipboard afterwards makes the earlier copy stale. Expected carets follow from the insertion
// offset plus the pasted length, with an embed counting as one.
class ControllerPaste : public ControllerTest
{
protected:
    // The file is closed when the local QFile is destroyed on return, so its content is on disk
    // before the caller uses the path. EXPECT_TRUE is used because ASSERT_TRUE cannot return from
    // a function that has a result.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

private:
    // Belongs to the test object, so the written files last until the test ends and are then
    // removed with the folder.
    QTemporaryDir m_folder;
};

TEST_F(ControllerPaste, InternalCopyKeepsEmbedsAndStylesInAnotherEditor)
{
    auto source = controller(R"([{"insert":"ab"},{"insert":{"image":"p.png"}},{"insert":"cd","attributes":{"bold":true}},{"insert":"\n"}])");
    // The five units are a, b, the image, c and d; the source's final newline is left out.
    source->updateSelection(TextSelection(0, 5));
    // Without a successful copy the paste below would prove nothing, so the test stops here.
    ASSERT_TRUE(source->clipboardSelection(true));

    auto target = controller(R"([{"insert":"xy\n"}])");
    target->updateSelection(TextSelection::collapsed(1));
    // Five units go in at offset 1, which puts the caret at 1 + 5 = 6, between the copy and the y.
    EXPECT_TRUE(paste(*target));
    EXPECT_EQ(json(target->document().toDelta()),
              R"([{"insert":"xab"},{"insert":{"image":"p.png"}},{"insert":"cd","attributes":{"bold":true}},{"insert":"y\n"}])");
    EXPECT_EQ(target->selection(), TextSelection::collapsed(6));   // after the pasted content

    // Over a selection the copy takes the selected text's place, caret after it.
    target->updateSelection(TextSelection(6, 7));
    // The selection from 6 to 7 is the single y. It is replaced by the same five units, so the
    // caret moves to 6 + 5 = 11 and only the final newline follows.
    EXPECT_TRUE(paste(*target));
    EXPECT_EQ(json(target->document().toDelta()),
              R"([{"insert":"xab"},{"insert":{"image":"p.png"}},{"insert":"cd","attributes":{"bold":true}},{"insert":"ab"},)"
              R"({"insert":{"image":"p.png"}},{"insert":"cd","attributes":{"bold":true}},{"insert":"\n"}])");
    EXPECT_EQ(target->selection(), TextSelection::collapsed(11));
}

TEST_F(ControllerPaste, CaretEndsAfterACopyThatStartsWithAnImage)
{
    auto source = controller(R"([{"insert":{"image":"p.png"}},{"insert":"ab\n"}])");
    // The image counts one unit and ab two, so the caret should end at 1 + 3 = 4. Miscounting the
    // leading image would leave it inside the pasted text.
    source->updateSelection(TextSelection(0, 3));
    ASSERT_TRUE(source->clipboardSelection(true));

    auto target = controller(R"([{"insert":"xy\n"}])");
    target->updateSelection(TextSelection::collapsed(1));
    EXPECT_TRUE(paste(*target));
    EXPECT_EQ(json(target->document().toDelta()), R"([{"insert":"x"},{"insert":{"image":"p.png"}},{"insert":"aby\n"}])");
    EXPECT_EQ(target->selection(), TextSelection::collapsed(4));
}

TEST_F(ControllerPaste, InternalCopyKeepsLineStyles)
{
    auto source = controller(R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"- a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"end\n"}])");
    // Title and its newline take six units, "- a" and its newline four, which makes ten. Both
    // newlines are inside the selection, and they are what carries the header and list styles.
    source->updateSelection(TextSelection(0, 10));
    ASSERT_TRUE(source->clipboardSelection(true));

    auto target = controller(R"([{"insert":"\n"}])");
    EXPECT_TRUE(paste(*target));
    // The last plain newline is the target's own, left behind the pasted lines.
    EXPECT_EQ(json(target->document().toDelta()),
              R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"- a"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"\n"}])");
}

TEST_F(ControllerPaste, AClosedEditorTakesNoLateHtml)
{
    // The worker pool is held busy until the editor has closed: otherwise a quick conversion can
    // finish before the paste awaits it, and the paste then lands while the editor is still open.
    QThreadPool *pool = QThreadPool::globalInstance();
    // The global pool is shared by the whole process, so its limit is remembered here and put back
    // at the end of the test.
    const int threads = pool->maxThreadCount();
    // With a single thread, the blocked task below keeps the conversion waiting in the queue.
    pool->setMaxThreadCount(1);
    QSemaphore held;
    // The task refers to the local semaphore, so it has to be released before the test returns.
    pool->start([&held] { held.acquire(); });

    clipboard().htmlText = QStringLiteral("<p>late</p>");
    auto c = controller(R"([{"insert":"\n"}])");
    // The paste runs up to its first wait before this call returns, and the task is kept so that
    // its result can be read after the controller is gone.
    QCoro::Task<bool> pasting = c->clipboardPaste();
    c.reset();   // the editor closes while the worker converts
    // Releasing only after the reset fixes the order: the editor closes first, then the conversion
    // finishes. The paste must then report false without touching the destroyed controller.
    held.release();
    EXPECT_FALSE(QCoro::waitFor(pasting));
    pool->setMaxThreadCount(threads);
}

TEST_F(ControllerPaste, OutsideTextAfterAnInternalCopyIsPlainText)
{
    auto source = controller(R"([{"insert":"ab","attributes":{"bold":true}},{"insert":"\n"}])");
    source->updateSelection(TextSelection(0, 2));
    ASSERT_TRUE(source->clipboardSelection(true));
    // The paste cache still holds the bold ab at this point. Since the clipboard text no longer
    // matches that copy, the cache must be ignored, giving plain zz.
    clipboard().text = QStringLiteral("zz");   // another program copied since

    auto target = controller(R"([{"insert":"\n"}])");
    EXPECT_TRUE(paste(*target));
    EXPECT_EQ(json(target->document().toDelta()), R"([{"insert":"zz\n"}])");
    EXPECT_EQ(target->selection(), TextSelection::collapsed(2));
}

struct OverSelectionCase
{
    const char *name;
    const char *html;    // on the clipboard as HTML; none for the plain text
    const char *text;
    const char *expected;
    qsizetype caret;     // just after the pasted content
};

// ControllerTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PasteOverASelection : public ControllerTest, public ::testing::WithParamInterface<OverSelectionCase> {};

TEST_P(PasteOverASelection, LeavesTheCaretAfterThePastedContent)
{
    const OverSelectionCase &row = GetParam();
    // A null pointer leaves the clipboard's HTML unset, which sends the row down the plain-text
    // path.
    if (row.html)
        clipboard().htmlText = QString::fromUtf8(row.html);
    clipboard().text = QString::fromUtf8(row.text);
    auto c = controller(R"([{"insert":"abcdefg\n"}])");
    // The base lies after the extent, so the paste has to order the two ends before it replaces
    // offsets 1 to 5.
    c->updateSelection(TextSelection(5, 1));   // backwards: "bcde"
    EXPECT_TRUE(paste(*c));
    EXPECT_EQ(json(c->document().toDelta()), row.expected);
    EXPECT_EQ(c->selection(), TextSelection::collapsed(row.caret));
}

// The caret is counted from the start of the old selection at 1: zz gives 1 + 2 = 3 and six
// letters give 1 + 6 = 7. The HTML rows insert one unit and the newline that ends their paragraph,
// so they also end at 3, at the start of the line with fg.
INSTANTIATE_TEST_SUITE_P(Contents, PasteOverASelection, ::testing::Values(
    OverSelectionCase{"shorter_text", nullptr, "zz", R"([{"insert":"azzfg\n"}])", 3},
    OverSelectionCase{"longer_text", nullptr, "uvwxyz", R"([{"insert":"auvwxyzfg\n"}])", 7},
    OverSelectionCase{"one_letter_of_html", "<b>z</b>", "z", R"([{"insert":"a"},{"insert":"z","attributes":{"bold":true}},{"insert":"\nfg\n"}])", 3},
    OverSelectionCase{"an_image_of_html", "<img src='p.png'>", "", R"([{"insert":"a"},{"insert":{"image":"p.png"}},{"insert":"\nfg\n"}])", 3}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ControllerPaste, PlainTextWithBlankLinesKeepsItsLines)
{
    clipboard().text = QStringLiteral("one\n\ntwo");
    auto c = controller(R"([{"insert":"\n"}])");
    EXPECT_TRUE(paste(*c));
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"one\n\ntwo\n"}])");
    // Three letters, two newlines and three letters make 8, just before the document's own final
    // newline.
    EXPECT_EQ(c->selection(), TextSelection::collapsed(8));
}

TEST_F(ControllerPaste, HtmlGoesBeforeMarkdownAndPlainText)
{
    // The three sources hold different content, so the result shows which one was used.
    clipboard().htmlText = QStringLiteral("<p><b>rich</b></p>");
    clipboard().files = {writeFile(QStringLiteral("notes.md"), "# md")};
    clipboard().text = QStringLiteral("plain");
    auto c = controller(R"([{"insert":"\n"}])");
    EXPECT_TRUE(paste(*c));
    // One newline ends the pasted paragraph and the other is the document's own.
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"rich","attributes":{"bold":true}},{"insert":"\n\n"}])");
}

TEST_F(ControllerPaste, CopiedHtmlFileWhenTheClipboardHasNoHtml)
{
    // The text file comes first in the list and must be passed over, so taking the first path
    // whatever its type would fail.
    clipboard().files = {writeFile(QStringLiteral("a.txt"), "no"), writeFile(QStringLiteral("page.html"), "<h2>Page</h2>")};
    auto c = controller(R"([{"insert":"\n"}])");
    EXPECT_TRUE(paste(*c));
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"Page"},{"insert":"\n","attributes":{"header":2}},{"insert":"\n"}])");
}

TEST_F(ControllerPaste, MarkdownFileGoesBeforePlainText)
{
    clipboard().files = {writeFile(QStringLiteral("notes.md"), "*it*")};
    // The text repeats the file's name. Were plain text taken first, the document would hold
    // notes.md and not the file's italic content.
    clipboard().text = QStringLiteral("notes.md");
    auto c = controller(R"([{"insert":"\n"}])");
    EXPECT_TRUE(paste(*c));
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"it","attributes":{"italic":true}},{"insert":"\n\n"}])");
}

TEST_F(ControllerPaste, NothingOnTheClipboardPastesNothing)
{
    auto c = controller(R"([{"insert":"ab\n"}])");
    EXPECT_FALSE(paste(*c));
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"ab\n"}])");
}

TEST_F(ControllerPaste, ReadOnlyReportsTrueAndChangesNothing)
{
    clipboard().text = QStringLiteral("x");
    auto c = controller(R"([{"insert":"ab\n"}])", true);
    // True does not mean that text was inserted: a read-only controller reports it too, and the
    // next check shows the document unchanged.
    EXPECT_TRUE(paste(*c));
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"ab\n"}])");
}

TEST_F(ControllerPaste, OversizedContentIsRefusedWithItsMessage)
{
    // At two bytes per UTF-16 unit, half the limit in characters fills it, and one more goes over.
    clipboard().text = QString(kMaxPasteBytes / 2 + 1, u'x');
    auto c = controller(R"([{"insert":"\n"}])");
    EXPECT_EQ(pasteRefusal(*c), QStringLiteral("The clipboard content is too large to paste (more than 8 MB)."));
    // Only the final newline is there, so the refusal came before any part of the text was
    // inserted.
    EXPECT_EQ(c->document().length(), 1);
}

TEST_F(ControllerPaste, PlaceholdersWithAnEmptyCacheAreRemoved)
{
    auto c = controller(R"([{"insert":"ab\n"}])");
    // U+FFFC is the character that stands for an embedded object in plain text. Nothing was copied
    // in this test, so neither placeholder has an embed to become and both are dropped, leaving a,
    // x and b.
    c->replaceTextWithEmbeds(1, 0, QString::fromUtf16(u"\uFFFCx\uFFFC"), TextSelection::collapsed(2));
    EXPECT_EQ(json(c->document().toDelta()), R"([{"insert":"axb\n"}])");
}

TEST_F(ControllerPaste, PlaceholdersOfTheLastCopyBringBackItsEmbedsAndStyles)
{
    auto source = controller(R"([{"insert":"ab"},{"insert":{"image":"p.png"}},{"insert":"cd","attributes":{"bold":true}},{"insert":"\n"}])");
    source->updateSelection(TextSelection(0, 5));
    ASSERT_TRUE(source->clipboardSelection(true));

    auto target = controller(R"([{"insert":"\n"}])");
    // The text equals the copied one with the image shown as U+FFFC, so the placeholder at offset
    // 2 finds its image and cd becomes bold again.
    target->replaceTextWithEmbeds(0, 0, QString::fromUtf16(u"ab\uFFFCcd"), TextSelection::collapsed(5));
    EXPECT_EQ(json(target->document().toDelta()),
              R"([{"insert":"ab"},{"insert":{"image":"p.png"}},{"insert":"cd","attributes":{"bold":true}},{"insert":"\n"}])");
}

TEST_F(ControllerPaste, TextOfTheLastCopyFromTheInputPathGetsItsLineStylesBack)
{
    // A line style goes back only onto a line as long as the one it was copied with.
    auto source = controller(R"([{"insert":"ab"},{"insert":"\n","attributes":{"header":2}},{"insert":"cde"},{"insert":"\n","attributes":{"list":"bullet"}}])");
    // Covers ab, its newline and cd. The second line is cut short of its e and its newline, yet
    // its list style is still part of the copy.
    source->updateSelection(TextSelection(0, 5));
    ASSERT_TRUE(source->clipboardSelection(true));

    auto target = controller(R"([{"insert":"\n"}])");
    target->replaceTextWithEmbeds(0, 0, QStringLiteral("ab\ncd"), TextSelection::collapsed(5));
    EXPECT_EQ(json(target->document().toDelta()),
              R"([{"insert":"ab"},{"insert":"\n","attributes":{"header":2}},{"insert":"cd"},{"insert":"\n","attributes":{"list":"bullet"}}])");

    auto longer = controller(R"([{"insert":"xy\n"}])");   // the first line is now "xyab"
    // Inserting at 2 makes the first line four units long against the two it was copied with, so
    // it gets no header. The second line is still cd, two units, and becomes a list item. The
    // caret is 2 + 5 = 7.
    longer->replaceTextWithEmbeds(2, 0, QStringLiteral("ab\ncd"), TextSelection::collapsed(7));
    EXPECT_EQ(json(longer->document().toDelta()), R"([{"insert":"xyab\ncd"},{"insert":"\n","attributes":{"list":"bullet"}}])");
}

} // namespace
} // namespace richtext_test
