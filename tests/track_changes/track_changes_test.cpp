// tests/track_changes/track_changes_test.cpp: tracked edits made through a controller, one table
// of cases (inserts, deletes, replacements, runs of several formats, embeds, line breaks, halves of
// surrogate pairs), each listed, accepted and rejected, and read back from its stored JSON; the
// change list's grouping, the settling operations and the authors' colours.
#include "app/components/manuscript/change_tracking.h"
#include "richtext/controller/shared_clipboard.h"
#include "richtext/document/stored_format.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace brevadine::app;
using namespace brevadine::richtext;
using namespace Qt::StringLiterals;

// Parses a stored Delta into a document. It takes a C string, so the raw literals below and the
// c_str() of JSON written back by a test both go through the same reading path.
Document documentOf(const char *deltaJson)
{
    return Document::fromJson(brevadine::common::parseJson(deltaJson));
}

const QUuid kScene = QUuid::fromString(u"6f1f7d1e-35c4-4bd6-9a5e-3a3f1d2c0b11");

// A scene with tracking on, as the document editor holds one.
struct TrackedScene
{
    // The hooks capture this, so a TrackedScene must stay where it was built and not be copied or
    // moved. The controller is declared before the tracking and so outlives it; setupScene runs in
    // the body, when both counters already stand at zero.
    explicit TrackedScene(const char *deltaJson, QString penName = QStringLiteral("Mira"))
        : controller(std::make_shared<Document>(documentOf(deltaJson)), std::make_shared<SharedClipboard>()),
          tracking(true, ChangeTracking::Hooks{.penName = [penName] { return penName; },
                                               .settled = [this](const QUuid &) { ++settled; },
                                               .revisionRaised = [this](int) { ++revisions; }})
    {
        tracking.setupScene(kScene, controller);
    }
    // Struck text stays in the document until it is settled, so this includes the deletions still
    // pending.
    [[nodiscard]] QString text() const { return controller.document().toPlainText(); }
    [[nodiscard]] QList<TrackedChange> changes() const { return tracking.getTrackedChanges(kScene); }
    // Unlike text(), this carries attributes, line styles and embeds, so comparing it also catches
    // formatting that was lost.
    [[nodiscard]] Json stored() const { return deltaToJson(controller.document().toDelta()); }

    RichController controller;
    ChangeTracking tracking;
    // One per settling call, not per change settled: an accept-all counts once.
    int settled = 0;
    int revisions = 0;
};

// The part of a change that differs between the cases. The author is Mira in all of them, and
// positions are left to the typing tests.
struct Listed
{
    bool isInsertion;
    QString text;
};

// One edit as passed to replaceText: length units from index give way to data. Both count UTF-16
// units, so an image takes one place and an emoji two.
struct EditCase
{
    const char *name;
    const char *document;
    qsizetype index;
    qsizetype length;
    QString data;
    QString tracked;                 // the plain text once marked
    std::vector<Listed> listed;
    QString accepted;                // after accepting all
};

class TrackedEdit : public ::testing::TestWithParam<EditCase> {};

// Makes the edit, then settles it twice: rejected in the scene itself, where the original must
// return, and accepted in a second scene built from the marked JSON. The second half therefore
// also shows that the stored marks alone are enough to settle by.
TEST_P(TrackedEdit, IsMarkedListedAndSettledBothWays)
{
    const EditCase &edit = GetParam();
    TrackedScene scene(edit.document);
    const Json original = scene.stored();
    scene.controller.replaceText(edit.index, edit.length, edit.data, TextSelection::collapsed(edit.index + edit.data.size()));
    EXPECT_EQ(scene.text(), edit.tracked);

    const QList<TrackedChange> changes = scene.changes();
    // Stops here on a wrong count, as the loop indexes the expected list by the same number.
    ASSERT_EQ(changes.size(), qsizetype(edit.listed.size()));
    for (qsizetype i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].isInsertion, edit.listed[size_t(i)].isInsertion) << i;
        EXPECT_EQ(changes[i].text, edit.listed[size_t(i)].text) << i;
        EXPECT_EQ(changes[i].author, u"Mira"_s) << i;
    }
    // The marks are formatting: the stored text carries them through a reload.
    EXPECT_EQ(trackedChanges(documentOf(brevadine::common::writeJson(scene.stored()).c_str())), changes);

    // Taken before the reject, which removes the marks the replay needs.
    const Json tracked = scene.stored();
    scene.tracking.rejectAllChanges(kScene);
    EXPECT_EQ(scene.stored(), original);   // formatting, embeds and line styles come back as they were
    EXPECT_TRUE(scene.changes().isEmpty());

    TrackedScene replay(brevadine::common::writeJson(tracked).c_str());
    replay.tracking.acceptAllChanges(kScene);
    EXPECT_EQ(replay.text(), edit.accepted);
    EXPECT_TRUE(replay.changes().isEmpty());
}

// The "w" of "world" stands at 6, so striking 5 from there takes the word and leaves the line
// break that ends the document.
const char *const kPlain = R"([{"insert":"Hello world\n"}])";
// "brave" takes 6 to 10. Striking 8 from 4 takes "o brave " through three runs and must still be
// listed as one change.
const char *const kFormatted = R"([{"insert":"Hello "},{"insert":"brave","attributes":{"bold":true}},{"insert":" world\n"}])";
const char *const kImage = R"([{"insert":"a"},{"insert":{"image":"cat.png"}},{"insert":"b\n"}])";
// The break at 5 carries the header style. Striking 4 from 3 takes "le", that break and "B";
// rejecting must bring the header back too.
const char *const kTwoLines = R"([{"insert":"Title"},{"insert":"\n","attributes":{"header":1}},{"insert":"Body\n"}])";
// The high surrogate stands at 2 and the low one at 3, so an edit of one unit at 3 touches half a
// character and has to be widened to both.
const char *const kEmoji = "[{\"insert\":\"I \xF0\x9F\x98\x80 it\\n\"}]";   // U+1F600 between the words

// In a replacement the new text goes in behind the struck text. For replace_across_formats, "ave
// wo" at 8 to 13 stays and "ik" lands at 14: marked "Hello brave woikrld", accepted "Hello
// brikrld".
INSTANTIATE_TEST_SUITE_P(Edits, TrackedEdit, ::testing::Values(
    EditCase{"insert", kPlain, 6, 0, u"big "_s, u"Hello big world\n"_s, {{true, u"big "_s}}, u"Hello big world\n"_s},
    EditCase{"delete", kPlain, 6, 5, u""_s, u"Hello world\n"_s, {{false, u"world"_s}}, u"Hello \n"_s},
    EditCase{"replace", kPlain, 6, 5, u"there"_s, u"Hello worldthere\n"_s, {{false, u"world"_s}, {true, u"there"_s}}, u"Hello there\n"_s},
    EditCase{"delete_across_formats", kFormatted, 4, 8, u""_s, u"Hello brave world\n"_s, {{false, u"o brave "_s}}, u"Hellworld\n"_s},
    EditCase{"replace_across_formats", kFormatted, 8, 6, u"ik"_s, u"Hello brave woikrld\n"_s,
             {{false, u"ave wo"_s}, {true, u"ik"_s}}, u"Hello brikrld\n"_s},
    EditCase{"delete_an_image", kImage, 0, 3, u""_s, u"a\uFFFCb\n"_s, {{false, u"a\uFFFCb"_s}}, u"\n"_s},
    EditCase{"delete_a_line_break", kTwoLines, 3, 4, u""_s, u"Title\nBody\n"_s, {{false, u"le\nB"_s}}, u"Titody\n"_s},
    // A diff of one emoji for another keeps the common high surrogate: the whole pairs are marked.
    EditCase{"replace_half_a_pair", kEmoji, 3, 1, u"\xDE03"_s, u"I \U0001F600\U0001F603 it\n"_s,
             {{false, u"\U0001F600"_s}, {true, u"\U0001F603"_s}}, u"I \U0001F603 it\n"_s},
    EditCase{"delete_half_a_pair", kEmoji, 3, 1, u""_s, u"I \U0001F600 it\n"_s, {{false, u"\U0001F600"_s}}, u"I  it\n"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// The text grows from "abcd" to "xyabcd", which puts the gap between "c" and "d" at 5. "x" and "y"
// touch and share an author, so they join; "z" by Mira cuts Ola's "cd" into two changes that keep
// her name.
TEST(TrackedTyping, OwnTextStaysOneInsertionAnotherAuthorsSplitsInThree)
{
    TrackedScene scene(R"([{"insert":"ab"},{"insert":"cd","attributes":{"tracked-insert":"Ola"}},{"insert":"\n"}])");
    scene.controller.replaceText(0, 0, u"x"_s, TextSelection::collapsed(1));
    scene.controller.replaceText(1, 0, u"y"_s, TextSelection::collapsed(2));
    scene.controller.replaceText(5, 0, u"z"_s, TextSelection::collapsed(6));   // between "c" and "d"
    const QList<TrackedChange> changes = scene.changes();
    ASSERT_EQ(changes.size(), 4);
    EXPECT_EQ(changes[0], (TrackedChange{0, 2, true, u"Mira"_s, u"xy"_s}));
    EXPECT_EQ(changes[1], (TrackedChange{4, 1, true, u"Ola"_s, u"c"_s}));
    EXPECT_EQ(changes[2], (TrackedChange{5, 1, true, u"Mira"_s, u"z"_s}));
    EXPECT_EQ(changes[3], (TrackedChange{6, 1, true, u"Ola"_s, u"d"_s}));
    EXPECT_EQ(scene.revisions, 3);   // once per edit
}

TEST(TrackedTyping, BackspaceStrikesCharacterByCharacterAndDeletingNewTextStrikesIt)
{
    TrackedScene scene(R"([{"insert":"abc\n"}])");
    scene.controller.replaceText(3, 0, u"d"_s, TextSelection::collapsed(4));
    // Text inserted under tracking is not simply taken out again: the "d" stays at 3 and its
    // insertion mark gives way to a deletion mark.
    scene.controller.replaceText(3, 1, u""_s, TextSelection::collapsed(3));   // the new "d"
    // With the caret behind the struck character, the next Backspace would meet the same one again
    // and get no further.
    EXPECT_EQ(scene.controller.selection(), TextSelection::collapsed(3));   // before what was struck
    scene.controller.replaceText(2, 1, u""_s, TextSelection::collapsed(2));
    scene.controller.replaceText(1, 1, u""_s, TextSelection::collapsed(1));
    EXPECT_EQ(scene.text(), u"abcd\n"_s);
    EXPECT_EQ(scene.controller.selection(), TextSelection::collapsed(1));
    // Three separate strikes, made from right to left, touch each other and so are listed as one.
    ASSERT_EQ(scene.changes().size(), 1);
    EXPECT_EQ(scene.changes()[0], (TrackedChange{1, 3, false, u"Mira"_s, u"bcd"_s}));   // the insertion mark is gone
    // Typed where the struck text begins, new text is an insertion, never a deletion.
    scene.controller.replaceText(1, 0, u"Z"_s, TextSelection::collapsed(2));
    // The list runs in document order: "Z" at 1 comes first and the struck "bcd" has moved on to
    // 2.
    EXPECT_EQ(scene.changes()[0], (TrackedChange{1, 1, true, u"Mira"_s, u"Z"_s}));
}

TEST(TrackedTyping, FormattingAddsNoChangeAndSilentEditsAreNotTracked)
{
    TrackedScene scene(R"([{"insert":"abc"},{"insert":"de","attributes":{"tracked-insert":"Mira"}},{"insert":"\n"}])");
    // Covers 2 to 4, "cde", so the bold starts in untracked text and runs on into the insertion.
    scene.controller.formatText(2, 3, Attribute::bold());
    scene.controller.compose(Delta().retain(1).insert(u"q"_s), ChangeSource::Silent);
    const QList<TrackedChange> changes = scene.changes();
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].text, u"de"_s);   // one change across the bold and plain runs
    // The silent "q" moved "d" from 3 to 4, where it carries both bold and its insertion mark.
    EXPECT_EQ(scene.controller.document().collectStyle(4, 1).attributes().size(), 2);
}

TEST(TrackedTyping, AnAuthorWithoutPenNameIsAuthorAndAnUntrackedSceneIsLeftAlone)
{
    TrackedScene scene(R"([{"insert":"\n"}])", QString());
    scene.controller.replaceText(0, 0, u"abc"_s, TextSelection::collapsed(3));
    ASSERT_EQ(scene.changes().size(), 1);
    EXPECT_EQ(scene.changes()[0], (TrackedChange{0, 3, true, u"Author"_s, u"abc"_s}));

    RichController plain(std::make_shared<Document>(), std::make_shared<SharedClipboard>());
    // With tracking off the scene can still be set up; edits simply go in unmarked. An id that was
    // not set up gives an empty list as well.
    ChangeTracking off(false, {});
    off.setupScene(kScene, plain);
    plain.replaceText(0, 0, u"abc"_s, TextSelection::collapsed(3));
    EXPECT_TRUE(off.getTrackedChanges(kScene).isEmpty());
    EXPECT_TRUE(off.getTrackedChanges(QUuid::createUuid()).isEmpty());
}

TEST(SettlingChanges, OneAtATimeAndAllLastFirst)
{
    TrackedScene scene(R"([{"insert":"a"},{"insert":"B","attributes":{"tracked-insert":"Ola"}},{"insert":"c"},)"
                       R"({"insert":"D","attributes":{"tracked-delete":"Ola"}},{"insert":"e"},)"
                       R"({"insert":"F","attributes":{"tracked-insert":"Mira"}},{"insert":"\n"}])");
    QList<TrackedChange> changes = scene.changes();
    ASSERT_EQ(changes.size(), 3);
    // Works by the position and text held in the change, so the list must match the document as it
    // is now. Once "D" has gone "F" moves from 5 to 4, which is why the next step reads the
    // changes again.
    scene.tracking.acceptChange(kScene, changes[1]);   // the deletion goes
    EXPECT_EQ(scene.text(), u"aBceF\n"_s);
    scene.tracking.rejectChange(kScene, scene.changes()[0]);   // so does an insertion
    EXPECT_EQ(scene.text(), u"aceF\n"_s);
    EXPECT_EQ(scene.settled, 2);
    // Only "F" is still marked. Accepting an insertion takes off the mark and leaves the text as
    // it was.
    scene.tracking.acceptAllChanges(kScene);
    EXPECT_EQ(scene.text(), u"aceF\n"_s);
    EXPECT_TRUE(scene.changes().isEmpty());
    EXPECT_EQ(scene.settled, 3);
    scene.tracking.rejectAllChanges(QUuid::createUuid());   // no such scene: still reported
    EXPECT_EQ(scene.settled, 4);
    // The four settling calls raise four revisions in all, the one for an unknown scene included.
    EXPECT_EQ(scene.revisions, 4);
}

// A mark stores just the author's name, so the colour has to come out the same from the name in
// every run. Literal values are compared for that reason: a hash seeded per process would fail
// them.
TEST(AuthorColor, FixedByTheNameAlone)
{
    EXPECT_EQ(authorColor(QString()).rgba(), 0xFF2E7D32u);
    // One-at-a-time hash, low 30 bits, mod 6, worked out by hand for these names.
    EXPECT_EQ(authorColor(u"Mira"_s).rgba(), authorColor(u"Mira"_s).rgba());
    // The same colour as the empty name gets; with so few colours, different names may share one.
    EXPECT_EQ(authorColor(u"a"_s).rgba(), 0xFF2E7D32u);
    EXPECT_EQ(authorColor(u"Mira"_s).rgba(), 0xFF1565C0u);
    EXPECT_EQ(authorColor(u"Ola"_s).rgba(), 0xFF4527A0u);
}

} // namespace
