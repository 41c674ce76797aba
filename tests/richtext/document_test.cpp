// tests/richtext/document_test.cpp: building documents, what they report (plain text, styles at a
// caret, search), compose and its change stream, and the changes a document refuses.
#include "richtext_test_support.h"

#include "richtext/document/errors.h"

#include <QCoreApplication>

#include <functional>

#include <gtest/gtest.h>

namespace richtext_test {
namespace {

// Changes are delivered from the event loop.
void deliverChanges()
{
    // Changes for listeners added with listen() wait as events, so a test that counts them has to
    // call this before it checks.
    QCoreApplication::processEvents();
}

TEST(DocumentBuild, NewDocumentIsOneEmptyLine)
{
    // The final newline is part of the content and counts in every length and index, which is why
    // a document without text has length 1 and not 0.
    const Document doc;
    EXPECT_EQ(doc.toDelta(), delta(R"([{"insert":"\n"}])"));
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_EQ(doc.length(), 1);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("\n"));
}

TEST(DocumentBuild, EmptyHeadingLineIsEmptyAndTextIsNot)
{
    // A line style on the only newline does not count as content. Two bare newlines do, because
    // they make a second line.
    EXPECT_TRUE(document(R"([{"insert":"\n","attributes":{"header":1}}])").isEmpty());
    EXPECT_FALSE(document(R"([{"insert":"\n\n"}])").isEmpty());
    const Document text = document(R"([{"insert":"abc\n"}])");
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(text.root().childCount(), 1);   // the final newline leaves no extra empty line
    EXPECT_EQ(text.length(), 4);
}

TEST(DocumentBuild, FromDeltaKeepsTheListAndRefusesChanges)
{
    const Delta loaded = delta(R"([{"insert":"a"},{"insert":{"video":"v"}},{"insert":"\n"}])");
    EXPECT_EQ(Document::fromDelta(loaded).toDelta(), loaded);   // no video rule here
    // Stored content is a list of inserts that ends its last line. A retain describes a change to
    // something else, and an empty delta lacks even the one newline of an empty document, so both
    // are refused.
    EXPECT_THROW(Document::fromDelta(delta(R"([{"retain":1}])")), ArgumentError);
    EXPECT_THROW(Document::fromDelta(Delta()), ArgumentError);
}

TEST(DocumentRead, FindsLinesLeavesAndTextInsideBlocks)
{
    // Positions: "ab" and its newline take 0 to 2, "cd" 3 and 4, the bullet's newline 5, "ef" and
    // its newline 6 to 8, so the length is 9.
    const Document doc = document(R"([{"insert":"ab\n"},{"insert":"cd"},{"insert":"\n","attributes":{"list":"bullet"}},{"insert":"ef\n"}])");
    // Index 4 is the "d". The line starts at 3, so the offset is 1, counted from the line's own
    // start even though the line sits inside a list block.
    const LineQuery inList = doc.queryChild(4);
    ASSERT_FALSE(inList.isEmpty());
    EXPECT_EQ(inList.offset, 1);
    EXPECT_EQ(inList.line->toPlainText(), QStringLiteral("cd\n"));
    // The position just past the last character still finds a line: 9 resolves to the last one,
    // which starts at 6, with an offset of 3, its full length.
    const LineQuery atEnd = doc.queryChild(doc.length());
    EXPECT_EQ(atEnd.line->toPlainText(), QStringLiteral("ef\n"));
    EXPECT_EQ(atEnd.offset, 3);
    EXPECT_EQ(doc.querySegmentLeafNode(4).leaf->toPlainText(), QStringLiteral("cd"));
    EXPECT_EQ(doc.querySegmentLeafNode(5).leaf, nullptr);   // the newline has no leaf
    // The second argument is a length, not an end: five characters from index 1 run through the
    // bullet's newline at 5.
    EXPECT_EQ(doc.getPlainText(1, 5), QStringLiteral("b\ncd\n"));
}

// One row: the caret at index in the document built from the JSON, and the style that text typed
// there should get.
struct CaretStyleCase
{
    const char *name;
    const char *document;
    qsizetype index;
    const char *expected;   // the style's attributes as JSON
};

class DocumentCaretStyle : public ::testing::TestWithParam<CaretStyleCase> {};

TEST_P(DocumentCaretStyle, IsWhatTypingThereTakes)
{
    // A length of 0 asks for the style at a caret. With a longer range, collectStyle gives what
    // the whole range has in common.
    const Style style = document(GetParam().document).collectStyle(GetParam().index, 0);
    EXPECT_EQ(style, Style::fromJson(AttributeMap::fromJson(brevadine::common::parseJson(GetParam().expected))));
}

// "a " takes 0 and 1, the linked word 2 to 5, and " b" starts at 6. Index 4 is therefore inside
// the link, and 6 is the caret right behind its last letter.
const char *const kLinkedWord = R"([{"insert":"a "},{"insert":"word","attributes":{"bold":true,"link":"https://x.org"}},{"insert":" b\n"}])";

// In the last row "Big " takes 0 to 3, "end" 4 to 6 and the heading's newline 7, so 8 is the empty
// line. Bold comes from the text before it and the alignment from the newline at 7, while the
// header level is not carried over.
INSTANTIATE_TEST_SUITE_P(Carets, DocumentCaretStyle, ::testing::Values(
    CaretStyleCase{"inside_a_link_keeps_the_link", kLinkedWord, 4, R"({"bold":true,"link":"https://x.org"})"},
    CaretStyleCase{"right_after_a_link_drops_it", kLinkedWord, 6, R"({"bold":true})"},
    CaretStyleCase{"empty_line_below_a_centred_heading_takes_its_text_and_alignment",
                   R"([{"insert":"Big "},{"insert":"end","attributes":{"bold":true}},{"insert":"\n","attributes":{"header":1,"align":"center"}},{"insert":"\n"}])",
                   8, R"({"bold":true,"align":"center"})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DocumentRead, CollectsTheStyleCommonToARange)
{
    // Bold covers all three letters, italic only the first two, so italic drops out. The range
    // stops before the newline.
    const Document doc = document(R"([{"insert":"ab","attributes":{"bold":true,"italic":true}},{"insert":"c","attributes":{"bold":true}},{"insert":"\n"}])");
    EXPECT_EQ(doc.collectStyle(0, 3), Style().put(Attribute::bold()));
}

struct SearchCase
{
    const char *name;
    const char *document;
    const char *text;
    bool caseSensitive;
    bool wholeWord;
    // Start positions counted from the beginning of the document, not of the line, in ascending
    // order.
    QList<qsizetype> found;
};

class DocumentSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(DocumentSearch, FindsEveryMatchInOrder)
{
    const SearchCase &row = GetParam();
    EXPECT_EQ(document(row.document).search(QString::fromUtf8(row.text), row.caseSensitive, row.wholeWord), row.found);
}

// Searching "aaa" for "aa" gives 0 and 1, since the next match may start inside the last one. In
// "cat concat cat" the match at 7 ends a longer word and is left out. In the last row the image
// takes position 0, so the first "x" is at 1, and the one behind "y" in the bullet is at 4.
INSTANTIATE_TEST_SUITE_P(Texts, DocumentSearch, ::testing::Values(
    SearchCase{"matches_overlap", R"([{"insert":"aaa\n"}])", "aa", false, false, {0, 1}},
    SearchCase{"whole_word_skips_longer_words", R"([{"insert":"cat concat cat\n"}])", "cat", false, true, {0, 11}},
    SearchCase{"case_insensitive_unless_asked", R"([{"insert":"Word word\n"}])", "WORD", false, false, {0, 5}},
    SearchCase{"case_sensitive", R"([{"insert":"Word word\n"}])", "word", true, false, {5}},
    SearchCase{"metacharacters_are_literal", R"([{"insert":"a.b axb\n"}])", "a.b", false, false, {0}},
    SearchCase{"lines_in_blocks_and_after_embeds",
               R"([{"insert":{"image":"p"}},{"insert":"x\n"},{"insert":"yx"},{"insert":"\n","attributes":{"list":"bullet"}}])", "x", false, false, {1, 4}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DocumentCompose, BroadcastsTheTrimmedChangeAfterComposeReturns)
{
    Document doc = document(R"([{"insert":"abc\n"}])");
    QList<DocChange> received;
    const ChangeStream::Subscription subscription = doc.changes().listen([&](const DocChange &change) { received.append(change); });
    // The closing retain of 2 changes nothing and is missing from the change the listener gets. A
    // Silent source is passed on as a label; it does not keep the change from listeners.
    doc.compose(delta(R"([{"retain":1},{"insert":"x"},{"retain":2}])"), ChangeSource::Silent);
    EXPECT_TRUE(received.isEmpty());   // not from inside compose
    deliverChanges();
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].change(), delta(R"([{"retain":1},{"insert":"x"}])"));
    EXPECT_EQ(received[0].before(), delta(R"([{"insert":"abc\n"}])"));
    EXPECT_EQ(received[0].source(), ChangeSource::Silent);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("axbc\n"));
}

// A scene out of view lets its plain text go; whatever changes the document meanwhile (an edit,
// an undo, a live reload's replace), the next read is the text as it is then.
TEST(DocumentRead, APlainTextLetGoIsReadAnewWithTheChangesSince)
{
    Document doc = document(R"([{"insert":"abc\n"}])");
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("abc\n"));
    doc.releasePlainText();
    doc.compose(delta(R"([{"retain":1},{"insert":"x"}])"), ChangeSource::Local);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("axbc\n"));
    doc.compose(delta(R"([{"retain":4},{"insert":"d"}])"), ChangeSource::Local);   // the text read is kept and follows
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("axbcd\n"));
    doc.releasePlainText();
    doc.undo();
    // The expected text is built from the document's own delta, so the check holds however many of
    // the two edits one undo takes back.
    EXPECT_EQ(doc.toPlainText(), Document::fromDelta(doc.toDelta()).toPlainText());   // the text its content reads
    doc.releasePlainText();
    doc.replace(0, 2, delta(R"([{"insert":"Q"}])"));
    EXPECT_EQ(doc.toPlainText(), Document::fromDelta(doc.toDelta()).toPlainText());
    // The comparison above would also pass if the replace had done nothing; this shows that it
    // took effect.
    EXPECT_TRUE(doc.toPlainText().startsWith(u'Q'));
}

// Each line's content, walked through the tree as views and rules read it.
QList<Delta> linesOf(const Document &doc)
{
    // Reading the first line right after releaseTree() is what makes the tree be built again, so
    // comparing two of these lists compares the rebuilt lines with the ones that were kept.
    QList<Delta> lines;
    for (const Line *line = doc.queryChild(0).line; line != nullptr; line = line->nextLine())
        lines.append(line->toDelta());
    return lines;
}

// A scene far from the view lets its tree of lines go too. Edits through the rules, undo and
// redo on a document that let it go before each step leave it as a twin that never did.
TEST(DocumentRead, ATreeLetGoIsBuiltAgainAsItWas)
{
    const char *stored = R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":2}},)"
                         R"({"insert":"plain "},{"insert":"bold","attributes":{"bold":true}},{"insert":" end\n"},)"
                         R"({"insert":"one"},{"insert":"\n","attributes":{"list":"bullet"}},)"
                         R"({"insert":"two"},{"insert":"\n","attributes":{"list":"bullet"}},)"
                         R"({"insert":"quoted"},{"insert":"\n","attributes":{"blockquote":true}},)"
                         R"({"insert":{"image":"p"}},{"insert":"\nlast\n"}])";
    Document kept = document(stored);
    Document released = document(stored);
    // Each index applies to the text the earlier steps left. After "ly" goes in at 8, the bold
    // word starts at 14, so formatting 12 to 15 covers "n bo" and crosses from plain into bold
    // text. "one" has moved to 23, so the newline at 25 splits it into "on" and "e". Removing 3 to
    // 12 takes the heading's newline at 5 with it.
    const std::vector<std::function<void(Document &)>> steps{
        [](Document &doc) { doc.insert(8, QStringLiteral("ly")); },
        [](Document &doc) { doc.format(12, 4, Attribute::italic()); },
        [](Document &doc) { doc.insert(25, QStringLiteral("\n")); },   // a new item in the list
        [](Document &doc) { doc.remove(3, 10); },                     // across the heading's end
        [](Document &doc) { doc.undo(); },
        [](Document &doc) { doc.undo(); },
        [](Document &doc) { doc.redo(); },
    };
    for (size_t step = 0; step < steps.size(); ++step) {
        // Letting the tree go before the step makes the edit itself start without one. The length
        // has to be right even then, before anything else is read.
        released.releaseTree();
        EXPECT_EQ(released.length(), kept.length()) << "before step " << step << ", unread";
        steps[step](kept);
        steps[step](released);
        EXPECT_EQ(released.toDelta(), kept.toDelta()) << "after step " << step;
        // The step may have built the tree again, so it is let go once more: the reads below then
        // come from a tree made out of the edited content.
        released.releaseTree();
        EXPECT_EQ(linesOf(released), linesOf(kept)) << "after step " << step;
        EXPECT_EQ(released.toPlainText(), kept.toPlainText()) << "after step " << step;
        for (qsizetype offset = 0; offset < kept.length(); ++offset)
            ASSERT_EQ(released.collectStyle(offset, 1), kept.collectStyle(offset, 1)) << "after step " << step << " at " << offset;
    }
}

TEST(DocumentCompose, AnInStepListenerHearsEachChangeBeforeComposeReturns)
{
    Document doc = document(R"([{"insert":"abc\n"}])");
    QStringList seen;   // the text as each change reached the listener
    ChangeStream::Subscription inStep = doc.changes().listenInStep([&](const DocChange &change) {
        // The number behind the text is the count of operations in the change: an insert at 1
        // needs a retain before it and gives 2, an insert at 0 gives 1.
        seen.append(doc.toPlainText() + QString::number(change.change().operations().size()));
    });
    doc.insert(1, QStringLiteral("x"));
    doc.insert(0, QStringLiteral("y"));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("axbc\n2"), QStringLiteral("yaxbc\n1")}));   // the tree already changed
    inStep.cancel();
    // Delivering afterwards as well shows that a cancelled listener gets this insert neither
    // during the step nor later from the event loop.
    doc.insert(0, QStringLiteral("z"));
    deliverChanges();
    EXPECT_EQ(seen.size(), 2);
}

TEST(DocumentCompose, ListenersSeeOnlyChangesMadeAfterTheyListen)
{
    Document doc;
    // This change is still waiting for delivery when the listeners below are added, and they must
    // not get it.
    doc.insert(0, QStringLiteral("a"));
    int late = 0;
    int cancelled = 0;
    const ChangeStream::Subscription lateSubscription = doc.changes().listen([&](const DocChange &) { ++late; });
    ChangeStream::Subscription gone = doc.changes().listen([&](const DocChange &) { ++cancelled; });
    doc.insert(1, QStringLiteral("b"));
    // The insert of "b" was made while this listener was active, but cancelling before delivery is
    // enough to keep it from being called.
    gone.cancel();
    EXPECT_EQ(doc.insert(1, QString()), Delta());   // nothing to broadcast
    deliverChanges();
    EXPECT_EQ(late, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST(DocumentCompose, ANoOpUndoFiresNoChange)
{
    Document doc;
    int changes = 0;
    const ChangeStream::Subscription subscription = doc.changes().listen([&](const DocChange &) { ++changes; });
    doc.undo();
    deliverChanges();
    EXPECT_EQ(changes, 0);
}

TEST(DocumentCompose, EndsAComposedVideosLine)
{
    Document doc = document(R"([{"insert":"ab\n"}])");
    // The returned delta is the change as applied, including the newline added behind the video,
    // so it can differ from the one passed in.
    const Delta change = doc.compose(delta(R"([{"retain":1},{"insert":{"video":"v"}}])"), ChangeSource::Local);
    EXPECT_EQ(change, delta(R"([{"retain":1},{"insert":{"video":"v"}},{"insert":"\n"}])"));
    EXPECT_EQ(doc.toDelta(), delta(R"([{"insert":"a"},{"insert":{"video":"v"}},{"insert":"\nb\n"}])"));
    // treeFault gives an empty string when it finds nothing wrong with the tree.
    EXPECT_EQ(treeFault(doc), "");
}

struct RefusedCase
{
    const char *name;
    const char *change;
};

class DocumentRefuses : public ::testing::TestWithParam<RefusedCase> {};

// The tree and the stored operations would no longer hold the same content.
TEST_P(DocumentRefuses, ChangesThatDoNotFitAndLeavesTheDocumentAlone)
{
    Document doc = document(R"([{"insert":"abc\n"}])");
    // Throwing is not enough: the checks that follow make sure that the content, the tree and the
    // undo history are as they were before the call.
    EXPECT_THROW(doc.compose(delta(GetParam().change), ChangeSource::Local), RangeError);
    EXPECT_EQ(doc.toDelta(), delta(R"([{"insert":"abc\n"}])"));
    EXPECT_EQ(treeFault(doc), "");
    EXPECT_FALSE(doc.hasUndo());
}

// The document has length 4 with its newline at 3. Retaining 5, or retaining 2 and deleting 3,
// reaches past the end. An insert at 4 would leave text behind the final newline, and deleting at
// 3 would remove that newline.
INSTANTIATE_TEST_SUITE_P(Changes, DocumentRefuses, ::testing::Values(
    RefusedCase{"retain_past_the_end", R"([{"retain":5,"attributes":{"bold":true}}])"},
    RefusedCase{"delete_past_the_end", R"([{"retain":2},{"delete":3}])"},
    RefusedCase{"insert_after_the_final_newline", R"([{"retain":4},{"insert":"x"}])"},
    RefusedCase{"delete_of_the_final_newline", R"([{"retain":3},{"delete":1}])"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DocumentClose, EndsTheStreamAndTheHistory)
{
    Document doc;
    doc.insert(0, QStringLiteral("a"));
    // Closing drops the undo steps and makes further edits throw, but the content stays readable.
    doc.close();
    EXPECT_FALSE(doc.hasUndo());
    EXPECT_THROW(doc.insert(0, QStringLiteral("b")), StateError);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("a\n"));
}

TEST(DocumentReplace, TakesAReadyDeltaAsItIs)
{
    Document doc = document(R"([{"insert":"a "},{"insert":"word","attributes":{"link":"https://x.org"}},{"insert":"\n"}])");
    const Delta change = doc.replace(2, 4, delta(R"([{"insert":"new","attributes":{"italic":true}}])"));
    // The insert comes before the delete of the four old letters. The new text carries just the
    // attributes given, so the link of the word it replaces is not handed on.
    EXPECT_EQ(change, delta(R"([{"retain":2},{"insert":"new","attributes":{"italic":true}},{"delete":4}])"));
    EXPECT_EQ(doc.toDelta(), delta(R"([{"insert":"a "},{"insert":"new","attributes":{"italic":true}},{"insert":"\n"}])"));
}

// Plain prose stored as one insert is held in pieces: an address typed anywhere in it, across
// where a piece would end too, is linked whole by the space after it, and undoing every step gives
// the text back.
TEST(DocumentTyping, InOneLongInsertLinksWholeAddressesAndUndoesToTheText)
{
    Delta prose;
    prose.insert(QStringLiteral("The rain kept on against the window while she wrote. ").repeated(400) + QStringLiteral("\n"));
    const QString address = QStringLiteral("https://example.com/long/path");
    // The address has 29 characters, so from 990 it reaches 1'018 and from 1'023 it reaches 1'051.
    // The starts also differ in what stands before them: 1'010 falls directly behind "The", with
    // no space between.
    for (const qsizetype at : {qsizetype(990), qsizetype(1'010), qsizetype(1'020), qsizetype(1'023), qsizetype(9'000)}) {
        Document doc = Document::fromDelta(prose);
        for (qsizetype i = 0; i < address.size(); ++i)
            doc.insert(at + i, QString(address[i]));
        doc.insert(at + address.size(), QStringLiteral(" "));
        ASSERT_EQ(treeFault(doc), "") << "typed at " << at;
        qsizetype linked = 0;
        qsizetype position = 0;
        const Delta typed = doc.toDelta();
        for (const Operation &operation : typed.operations()) {
            if (const Json *link = operation.attributes().find(keys::link)) {
                // Holds only if the link is one single operation that starts at the first typed
                // letter. A second linked piece, or a link that took in the letters before it,
                // would fail here.
                EXPECT_EQ(position, at);
                EXPECT_EQ(*link, toJson(address));
                linked += operation.length();
            }
            position += operation.length();
        }
        // Without this sum a document with no link at all would pass, because the checks inside
        // the loop would not be reached.
        EXPECT_EQ(linked, address.size()) << "typed at " << at;
        while (doc.hasUndo())
            doc.undo();
        // Equality with the original also requires the text to come back as one insert, however it
        // was divided while it was edited.
        EXPECT_EQ(doc.toDelta(), prose) << "typed at " << at;
    }
}

} // namespace
} // namespace richtext_test
